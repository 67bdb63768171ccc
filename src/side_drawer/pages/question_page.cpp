/*
 * Supplies the labels, draft keys and subject prefix for asking a question, with no agreement to
 * accept first.
 */
#include "side_drawer/pages/question_page.h"

namespace oravel {

// The prefix ends in a space because the title is appended directly: "Login" becomes "[Question]
// Login".
QuestionPage::QuestionPage(QWidget* parent)
    : SupportMailPage({QStringLiteral("QuestionPage"),
                       {i18nKey("sideDrawer.askQuestion"), i18nKey("sideDrawer.question"), i18nKey("sideDrawer.questionHelper"),
                        i18nKey("sideDrawer.clarification"), i18nKey("sideDrawer.clarifyQuestionHelper")},
                       QStringLiteral("draftQuestionTitle"),
                       QStringLiteral("draftQuestionBody"),
                       QStringLiteral("[Question] "),
                       /*withAgreement=*/false},
                      parent)
{
}

}  // namespace oravel
