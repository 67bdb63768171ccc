/*
 * Sets up the support mail form whose mail also carries the contributor agreement text and which
 * will not send until that agreement is ticked.
 */
#include "side_drawer/pages/feedback_page.h"

namespace oravel {

// The values fill Setup by position, so they must follow the order in which its members are
// declared.
FeedbackPage::FeedbackPage(QWidget* parent)
    : SupportMailPage({QStringLiteral("FeedbackPage"),
                       {i18nKey("sideDrawer.giveFeedback"), i18nKey("sideDrawer.opinion"), i18nKey("sideDrawer.opinionHelper"),
                        i18nKey("sideDrawer.clarification"), i18nKey("sideDrawer.clarifyOpinionHelper")},
                       QStringLiteral("draftFeedbackTitle"),
                       QStringLiteral("draftFeedbackBody"),
                       QStringLiteral("[Feedback] "),
                       /*withAgreement=*/true},
                      parent)
{
}

}  // namespace oravel
