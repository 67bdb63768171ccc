#pragma once

#include "content/forms/form_text_field.h"
#include "platform/l10n/text_key.h"
#include "views/page_scaffold.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravel {

class DraftSaver;
class PreferenceStore;
class SubmitButton;

// What the contact forms share: text fields whose drafts are kept as the
// member types, the rules checked on submit, the sign-in gate (whether a
// member was signed in when the form opened), the submit button with its
// progress, and the outcome: closing with the selector's success value, or a
// bar saying the message did not go out, with nothing lost.
class ContactFormPage : public PageScaffold {
    Q_OBJECT
public:
    struct Field {
        FormTextField::Setup setup;
        QString draftKey;
        QString name;  // object name, for the accessibility tree and tests
    };
    // How the form reports on its sending, in its log and to the member.
    struct Outcome {
        QString logger;
        QString sentLog;
        QString failedLog;  // followed by the failure
        TextKey failedMessage;
    };

    ContactFormPage(const QString& name, TextKey title, const QList<Field>& fields, const Outcome& outcome,
                    QWidget* parent = nullptr);

    QList<FormTextField*> fields() const { return fields_; }
    SubmitButton* submitButton() const { return submit_; }
    bool isSubmitting() const { return submitting_; }
    bool wasSignedIn() const { return signedIn_; }

    QCoro::Task<> submit();

protected:
    // Who sends: the member's address and the name of the kept profile.
    struct Sender {
        QString email;
        QString displayName;
        // "name | address", or the address alone when no profile is kept.
        QString signature() const;
    };

    // A further check after the fields and before the sign-in gate; a form
    // that refuses says why itself.
    virtual bool readyToSend() { return true; }
    // Whether the reply goes to the member's address, which the service takes
    // only once it is verified.
    virtual bool repliesToMember() const { return false; }
    virtual QCoro::Task<> send(Sender sender) = 0;
    // Other keys the form keeps, removed with the drafts once it has sent.
    virtual QStringList extraKeys() const { return {}; }

    void hideEvent(QHideEvent* event) override;

    FormTextField* field(qsizetype index) const { return fields_.at(index); }
    PreferenceStore* preferences() const;
    // Adds a row under the fields, above the submit button.
    void addRow(QWidget* row);

private:
    void setSubmitting(bool submitting);
    void askToVerify();
    void askToSignIn();

    Outcome outcome_;
    QPointer<PreferenceStore> store_;
    QList<FormTextField*> fields_;
    QList<DraftSaver*> drafts_;
    QVBoxLayout* column_;
    SubmitButton* submit_;
    bool submitting_ = false;
    bool signedIn_;
};

}  // namespace oravel
