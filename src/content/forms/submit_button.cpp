/*
 * Builds a push button whose face is made of child widgets instead of the button's own text.
 * setBusy swaps icon and label for the progress indicator and disables the button; that change of
 * state comes back through changeEvent, which restyles the face. Theme changes reach restyle
 * directly, and a language change renews the label.
 */
#include "content/forms/submit_button.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/circular_progress.h"
#include "views/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace oravel {

namespace {

constexpr int buttonHeight = 50;
constexpr int iconPx = 24;
constexpr int progressPx = 28;

}  // namespace

SubmitButton::SubmitButton(QWidget* parent)
    : QPushButton(parent)
    , icon_(new QLabel(this))
    , text_(new QLabel(this))
    , progress_(new CircularProgress(progressPx, this))
{
    setObjectName(QStringLiteral("submitButton"));
    setButtonRole(this, ButtonRole::Fab);
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The children cover the button's face; this passes mouse events over them on to the button.
    for (QWidget* part : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(text_), static_cast<QWidget*>(progress_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::lg, 0, Spacing::lg, 0);
    row->setSpacing(Spacing::sm);
    row->addStretch(1);
    row->addWidget(icon_);
    row->addWidget(text_);
    row->addWidget(progress_);
    row->addStretch(1);
    connect(&Theme::instance(), &Theme::changed, this, &SubmitButton::restyle);
    text_->setText(i18n("buttons.submit"));
    // The button's own text stays empty, so assistive tools need the name set here and again after
    // a language change.
    setAccessibleName(text_->text());
    restyle();
}

void SubmitButton::setBusy(bool busy)
{
    // Must be set before setEnabled, which delivers EnabledChange at once: restyle then reads this
    // flag to choose the ink.
    busy_ = busy;
    icon_->setVisible(!busy);
    text_->setVisible(!busy);
    progress_->setVisible(busy);
    setEnabled(!busy);
}

QString SubmitButton::label() const
{
    return text_->text();
}

void SubmitButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        text_->setText(i18n("buttons.submit"));
        setAccessibleName(text_->text());
    } else if (event->type() == QEvent::EnabledChange) {
        restyle();
    }
    QPushButton::changeEvent(event);
}

void SubmitButton::restyle()
{
    QColor ink = Theme::tokens().onPrimary;
    // Only a button disabled for some other reason is dimmed, to an alpha of 150 out of 255; a
    // busy one keeps the full ink.
    if (!isEnabled() && !busy_)
        ink.setAlpha(150);
    icon_->setPixmap(Icons::pixmap(QStringLiteral("send"), ink, iconPx, devicePixelRatioF()));
    // HexArgb carries the alpha into the style sheet; the default colour name would drop it.
    text_->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;").arg(ink.name(QColor::HexArgb)).arg(DisplayPreferences::px(20)));
}

}  // namespace oravel
