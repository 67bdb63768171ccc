#pragma once

#include "side_drawer/pages/support_mail_page.h"

namespace oravel {

// Mails the support mailbox with the subject "[Feedback] " and the title.
class FeedbackPage : public SupportMailPage {
    Q_OBJECT
public:
    explicit FeedbackPage(QWidget* parent = nullptr);
};

}  // namespace oravel
