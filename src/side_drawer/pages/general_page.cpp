/*
 * Supplies the labels, draft keys and subject prefix of the general contact form and leaves the
 * mailing itself to SupportMailPage.
 */
#include "side_drawer/pages/general_page.h"

namespace oravel {

// With no agreement asked for, agreement() stays null and readyToSend() returns true at once.
GeneralPage::GeneralPage(QWidget* parent)
    : SupportMailPage({QStringLiteral("GeneralPage"),
                       {i18nKey("sideDrawer.generalContact"), i18nKey("sideDrawer.title"), i18nKey("sideDrawer.titleHelper"),
                        i18nKey("sideDrawer.message"), i18nKey("sideDrawer.messageHelper")},
                       QStringLiteral("draftGeneralTitle"),
                       QStringLiteral("draftGeneralBody"),
                       QStringLiteral("[General] "),
                       /*withAgreement=*/false},
                      parent)
{
}

}  // namespace oravel
