#include "helpers/message_bar.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravel {

MessageBar::MessageBar(const QString& text, QWidget* parent)
    : QFrame(parent)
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
}

void MessageBar::setAction(const QString& label, std::function<void()> action)
{
    action_ = std::move(action);
    actionButton_ = new QPushButton(label, this);
    actionButton_->setObjectName(QStringLiteral("messageBarAction"));
    setButtonRole(actionButton_, ButtonRole::MessageBarAction);
    actionButton_->setCursor(Qt::PointingHandCursor);
    static_cast<QHBoxLayout*>(layout())->addWidget(actionButton_, 0, Qt::AlignVCenter);
    connect(actionButton_, &QPushButton::clicked, this, [this] {
        const auto action = action_;
        emit actionUsed();  // the bar goes first, then the action runs
        if (action)
            action();
    });
}

void MessageBar::setSuccess()
{
    const ThemeTokens& tokens = Theme::tokens();
    setProperty("tone", QStringLiteral("success"));
    setStyleSheet(QStringLiteral("QFrame#MessageBar { background: %1; } QLabel { color: %2; background: transparent; }")
                      .arg(tokens.successBarBackground.name(), tokens.successBarText.name()));
}

QString MessageBar::text() const
{
    return label_->text();
}

}  // namespace oravel
