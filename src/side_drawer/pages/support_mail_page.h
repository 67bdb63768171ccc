#pragma once

#include "side_drawer/pages/contact_form_page.h"

namespace oravel {

class ContributorAgreementRow;

// A contact form that mails the support mailbox: a title, which becomes the
// subject after the form's prefix, and a message; replies go to the member.
// A form may ask the member to accept the contributor agreement first.
class SupportMailPage : public ContactFormPage {
    Q_OBJECT
public:
    struct Texts {
        TextKey pageTitle;
        TextKey titleLabel;
        TextKey titleHelper;
        TextKey messageLabel;
        TextKey messageHelper;
    };
    struct Setup {
        QString name;  // also its logger's
        Texts texts;
        QString titleDraftKey;
        QString messageDraftKey;
        QString subjectPrefix;
        bool withAgreement = false;
    };

    explicit SupportMailPage(const Setup& setup, QWidget* parent = nullptr);

    FormTextField* titleField() const { return field(0); }
    FormTextField* messageField() const { return field(1); }
    // None on forms without the agreement.
    ContributorAgreementRow* agreement() const { return agreement_; }

protected:
    bool readyToSend() override;
    bool repliesToMember() const override { return true; }
    QCoro::Task<> send(Sender sender) override;
    QStringList extraKeys() const override;

private:
    QString body(const Sender& sender) const;

    QString subjectPrefix_;
    ContributorAgreementRow* agreement_ = nullptr;
};

}  // namespace oravel
