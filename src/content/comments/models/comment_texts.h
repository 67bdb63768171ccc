#pragma once

#include "platform/l10n/text_key.h"

namespace oravel {

// The texts that differ between a response and a reply in their menus,
// dialogs, detail views and forms; everything else is said alike.
struct CommentTexts {
    TextKey noun;            // "Response" / "Reply", the argument of the reported message
    TextKey reportTitle;
    TextKey collapseTitle;
    TextKey showEntry;       // the show-again entry and the dialog's confirming button (for everyone)
    TextKey readHidden;      // the link that shows a hidden comment to this reader only
    TextKey showTitle;
    TextKey deleteTitle;
    TextKey deleteText;
    TextKey collapsedFor;
    TextKey pleaseSignIn;

    static const CommentTexts& response();
    static const CommentTexts& reply();
};

}  // namespace oravel
