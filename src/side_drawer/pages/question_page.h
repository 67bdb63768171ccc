#pragma once

#include "side_drawer/pages/support_mail_page.h"

namespace oravel {

// Mails the support mailbox with the subject "[Question] " and the title.
class QuestionPage : public SupportMailPage {
    Q_OBJECT
public:
    explicit QuestionPage(QWidget* parent = nullptr);
};

}  // namespace oravel
