#pragma once

#include "side_drawer/pages/contact_form_page.h"

namespace oravel {

// Files a bug report with the site's issue tracker: title, steps to
// reproduce, expected and actual result, and the device, signed with the
// reporting member's name and address.
class BugReportPage : public ContactFormPage {
    Q_OBJECT
public:
    explicit BugReportPage(QWidget* parent = nullptr);

    FormTextField* titleField() const { return field(0); }
    FormTextField* stepsField() const { return field(1); }
    FormTextField* expectedField() const { return field(2); }
    FormTextField* actualField() const { return field(3); }
    FormTextField* deviceField() const { return field(4); }

protected:
    QCoro::Task<> send(Sender sender) override;

private:
    QString description(const Sender& sender) const;
};

}  // namespace oravel
