/*
 * Lays out one message and an optional action button in a row, coloured by kind. Information bars
 * keep the theme's look, while the other kinds carry their own style sheet, rewritten at every
 * theme change. The bar does not close itself: a click emits actionUsed() and leaves the hiding to
 * whoever listens.
 */
#include "helpers/message_bar.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravel {

MessageBar::MessageBar(const QString& text, Kind kind, QWidget* parent)
    : QFrame(parent)
    , kind_(kind)
    , label_(new QLabel(text, this))
{
    setObjectName(QStringLiteral("MessageBar"));
    setSurfaceRole(this, SurfaceRole::MessageBar);
    setAttribute(Qt::WA_StyledBackground);
    label_->setWordWrap(true);
    label_->setObjectName(QStringLiteral("messageBarText"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(8);
    layout->addWidget(label_, 1);
    if (kind_ != Kind::Information) {
        connect(&Theme::instance(), &Theme::changed, this, &MessageBar::restyle);
        restyle();
    }
}

// A success or failure bar has colours of its own, over the information
// bar's that the theme gives every bar.
void MessageBar::restyle()
{
    const ThemeTokens& t = Theme::tokens();
    // Information bars never get here, so anything but Success means Failure.
    const MessageBarColours& colours = kind_ == Kind::Success ? t.successBar : t.failureBar;
    // The selectors match the object name set in the constructor; under another name the bar would
    // lose these colours.
    setStyleSheet(QStringLiteral("QFrame#MessageBar { background: %1; border-radius: 4px; } "
                                 "QFrame#MessageBar QLabel, QFrame#MessageBar QPushButton { color: %2; }")
                      .arg(colours.background.name(), colours.text.name()));
}

void MessageBar::setAction(const QString& label, std::function<void()> action)
{
    action_ = std::move(action);
    actionButton_ = new QPushButton(label, this);
    actionButton_->setObjectName(QStringLiteral("messageBarAction"));
    setButtonRole(actionButton_, ButtonRole::MessageBarAction);
    actionButton_->setCursor(Qt::PointingHandCursor);
    // The cast holds because the constructor installs a QHBoxLayout.
    static_cast<QHBoxLayout*>(layout())->addWidget(actionButton_, 0, Qt::AlignVCenter);
    connect(actionButton_, &QPushButton::clicked, this, [this] {
        // The local copy keeps the function alive whatever the listeners of actionUsed() do to the
        // bar.
        const auto action = action_;
        emit actionUsed();  // the bar goes first, then the action runs
        if (action)
            action();
    });
}

QString MessageBar::text() const
{
    return label_->text();
}

}  // namespace oravel
