#pragma once

#include "views/page_scaffold.h"

#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;

namespace oravel {

class AuthActionButton;
class ValidatedField;

// Where a signed-in member picks their unique username and the display name
// others see: the name is checked as they type and looked up; only the
// answer for the text now in the field counts. The display name follows the
// username until the member edits it. A free name is claimed together with
// the display name in one all-or-nothing commit, and the member moves on to
// their profile. A name taken meanwhile by someone else shows as taken, with
// a message saying so.
class ChooseUsernamePage : public PageScaffold {
    Q_OBJECT
public:
    // Answers whether a name is free (the store's lookup by default).
    using Lookup = std::function<QCoro::Task<bool>(QString)>;

    explicit ChooseUsernamePage(QWidget* parent = nullptr);
    ChooseUsernamePage(Lookup lookup, QWidget* parent = nullptr);

    ValidatedField* field() const { return field_; }
    ValidatedField* displayNameField() const { return displayName_; }
    QLabel* statusLine() const { return status_; }
    AuthActionButton* selectButton() const { return select_; }
    // Whether the name now in the field was found free.
    bool isAvailable() const { return available_; }
    // A lookup for the current text is on its way.
    bool isChecking() const { return !pendingFor_.isEmpty(); }

    QCoro::Task<> select();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildBody();
    void availabilityChecker();
    void onDisplayNameEdited();
    QCoro::Task<> checkAvailability(QString text);
    QCoro::Task<> recheckAfterFailedClaim(QString text);
    void redraw();

    Lookup lookup_;
    ValidatedField* field_ = nullptr;
    ValidatedField* displayName_ = nullptr;
    bool displayNameEdited_ = false;  // the member typed their own
    QLabel* status_ = nullptr;
    AuthActionButton* select_ = nullptr;
    bool available_ = false;
    bool selecting_ = false;
    QString pendingFor_;   // the text whose answer is awaited
    QString answeredFor_;  // the text `available_` describes
};

}  // namespace oravel
