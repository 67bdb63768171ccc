/*
 * Holds one table of text keys for responses and one for replies, so shared comment code can take
 * a CommentTexts reference and need not ask which kind it shows. Each table is built on its first
 * use and lives until the program ends.
 */
#include "content/comments/models/comment_texts.h"

namespace oravel {

const CommentTexts& CommentTexts::response()
{
    // The values are matched to the fields by position, and all fields have the same type, so a
    // swapped pair would compile and show the wrong text.
    static const CommentTexts texts{
        i18nKey("responses.response"),         i18nKey("responses.reportResponse?"),
        i18nKey("responses.collapseResponse?"), i18nKey("responses.showResponse"),
        i18nKey("responses.readHiddenResponse"), i18nKey("responses.showResponse?"),     i18nKey("responses.deleteResponse?"),
        i18nKey("responses.deleteResponseWarning"), i18nKey("responses.responseCollapsedFor"),
        i18nKey("responses.pleaseSignInToRespond"),
    };
    return texts;
}

const CommentTexts& CommentTexts::reply()
{
    static const CommentTexts texts{
        i18nKey("replies.reply"),          i18nKey("replies.reportReply?"),
        i18nKey("replies.collapseReply?"), i18nKey("replies.showReply"),
        i18nKey("replies.readHiddenReply"), i18nKey("replies.showReply?"),     i18nKey("replies.deleteReply?"),
        i18nKey("general.actionCannotBeUndone"), i18nKey("replies.replyCollapsedFor"),
        i18nKey("replies.pleaseSignInToReply"),
    };
    return texts;
}

}  // namespace oravel
