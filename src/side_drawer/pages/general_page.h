#pragma once

#include "side_drawer/pages/support_mail_page.h"

namespace oravel {

// Mails the support mailbox with the subject "[General] " and the title.
class GeneralPage : public SupportMailPage {
    Q_OBJECT
public:
    explicit GeneralPage(QWidget* parent = nullptr);
};

}  // namespace oravel
