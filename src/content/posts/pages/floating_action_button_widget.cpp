/*
 * Provides a button that runs its action for a signed-in member and shows a notice to anyone else.
 * The sign-in state is taken once, at construction, and decides every later press. Label and
 * notice are kept as text keys, so they can be translated again after a language change.
 */
#include "content/posts/pages/floating_action_button_widget.h"

#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"

#include <QEvent>

namespace oravel {

namespace {

bool someoneSignedIn()
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    // A missing account service counts as nobody signed in.
    return accounts && accounts->currentUser().has_value();
}

}  // namespace

FloatingActionButtonWidget::FloatingActionButtonWidget(const QString& name, TextKey label, TextKey signInNotice,
                                                       std::function<void()> action, QWidget* parent)
    : ExtendedFab(QStringLiteral("add"), i18n(label), parent)
    , name_(name)
    , label_(label)
    , notice_(signInNotice)
    , action_(std::move(action))
    , signedIn_(someoneSignedIn())
{
    setObjectName(QStringLiteral("fabFor") + name);
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setWeight(QFont::ExtraBold);
    setFont(bold);
    setAccessibleName(text());
    connect(this, &QPushButton::clicked, this, &FloatingActionButtonWidget::onPressed);
}

void FloatingActionButtonWidget::onPressed()
{
    if (signedIn_) {
        // Calling an empty std::function would throw, so a button without an action just does
        // nothing.
        if (action_)
            action_();
        return;
    }
    // Translated at the press, so the notice needs no handling in changeEvent().
    MessageBars::of(this).showPlain(i18n(notice_));
}

void FloatingActionButtonWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setText(i18n(label_));
        // Read back from the button, so it has to follow setText() or the old language would stay
        // for screen readers.
        setAccessibleName(text());
    }
    ExtendedFab::changeEvent(event);
}

}  // namespace oravel
