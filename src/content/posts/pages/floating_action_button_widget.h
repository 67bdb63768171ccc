#pragma once

#include "platform/l10n/text_key.h"
#include "views/extended_fab.h"

#include <functional>

namespace oravel {

// A floating button of the member's own posts page ("Story" or "News"): a
// plus and its label in extra-bold type. Whether someone is signed in is
// taken when it is built; a press then runs its action, or else shows the
// sign-in notice in a message bar.
class FloatingActionButtonWidget : public ExtendedFab {
    Q_OBJECT
public:
    FloatingActionButtonWidget(const QString& name, TextKey label, TextKey signInNotice, std::function<void()> action,
                               QWidget* parent = nullptr);

    QString name() const { return name_; }
    bool signedIn() const { return signedIn_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onPressed();

    QString name_;
    TextKey label_;
    TextKey notice_;
    std::function<void()> action_;
    bool signedIn_;
};

}  // namespace oravel
