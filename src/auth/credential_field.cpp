/*
 * Ties one line edit to its check and to the message under it. What the member types or pastes
 * goes through filterWhitespace(), and a change of text lets clearMessageOnceValid() take back a
 * message that no longer applies, while a new message comes only from validate(). The shared state
 * is message_: it holds the key of the message on display and is empty when there is none.
 */
#include "auth/credential_field.h"

#include "constants/regular_expressions.h"
#include "platform/l10n/localization.h"
#include "theme/theme_tokens.h"
#include "theme/theme.h"
#include "theme/style_roles.h"
#include "views/icon_view.h"
#include "views/keyed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravel {

// The message label needs some key from the start, so it borrows the field's own; it stays hidden
// until validate() gives it a real message.
CredentialField::CredentialField(TextKey label, const QString& iconName, Check check, QWidget* parent)
    : QWidget(parent)
    , label_(new KeyedLabel(label, this))
    , row_(new QHBoxLayout)
    , edit_(new QLineEdit(this))
    , messageLabel_(new KeyedLabel(label, this))
    , check_(std::move(check))
{
    setTextRole(label_, TextRole::LabelLarge);
    label_->setBuddy(edit_);
    edit_->setAccessibleName(i18n(label));
    edit_->setMinimumHeight(44);
    if (!iconName.isEmpty()) {
        icon_ = new IconView(iconName, &ThemeTokens::onSurface, 24, this);
        row_->addWidget(icon_);
    }
    row_->addWidget(edit_, 1);
    row_->setSpacing(Spacing::sm);

    setTextRole(messageLabel_, TextRole::BodySmall);
    messageLabel_->setWordWrap(true);
    messageLabel_->setObjectName(QStringLiteral("validationMessage"));
    messageLabel_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(label_);
    column->addLayout(row_);
    column->addWidget(messageLabel_);

    // textEdited fires for the user's edits but not for setText(), so the filter does not call
    // itself when it writes back. textChanged fires for both, so a text set by code can clear a
    // message too.
    connect(edit_, &QLineEdit::textEdited, this, &CredentialField::filterWhitespace);
    connect(edit_, &QLineEdit::textChanged, this, &CredentialField::clearMessageOnceValid);
    connect(&Theme::instance(), &Theme::changed, this, &CredentialField::restyleMessage);
    restyleMessage();
}

QString CredentialField::text() const
{
    return edit_->text();
}

void CredentialField::setText(const QString& text)
{
    edit_->setText(text);
    // Text set by code does not emit textEdited, so the filter has to be run by hand here.
    filterWhitespace();
}

bool CredentialField::validate()
{
    message_ = check_(text());
    if (message_) {
        messageLabel_->setKey(*message_);
        messageLabel_->show();
        edit_->setAccessibleDescription(messageLabel_->text());
    } else {
        messageLabel_->hide();
        edit_->setAccessibleDescription({});
    }
    return !message_;
}

QString CredentialField::messageText() const
{
    return message_ ? messageLabel_->text() : QString();
}

void CredentialField::changeEvent(QEvent* event)
{
    // The accessible name and description are plain strings on the edit, so a new language reaches
    // them only when they are set again.
    if (event->type() == QEvent::LanguageChange) {
        edit_->setAccessibleName(label_->text());
        if (message_)
            edit_->setAccessibleDescription(i18n(*message_));
    }
    QWidget::changeEvent(event);
}

void CredentialField::filterWhitespace()
{
    const QString typed = edit_->text();
    const QString filtered = RegularExpressions::withoutWhitespace(typed);
    if (filtered == typed)
        return;
    // Keep the caret where it was, less the characters removed before it.
    const int cursor = edit_->cursorPosition();
    // Filtering just the part left of the caret tells how many characters it loses. If "ab " with
    // the caret at 3 is filtered to "ab", one character went and the caret lands at 2.
    const int removedBefore =
        int(typed.left(cursor).size() - RegularExpressions::withoutWhitespace(typed.left(cursor)).size());
    // Setting the text moves the caret to the end, so it must be put back afterwards.
    edit_->setText(filtered);
    edit_->setCursorPosition(std::max(0, cursor - removedBefore));
}

void CredentialField::clearMessageOnceValid()
{
    // validate() is reached only when the check passes, so it can only hide the message here. A
    // text that now breaks a different rule keeps the old message until the next validate().
    if (message_ && !check_(text()))
        validate();
}

void CredentialField::restyleMessage()
{
    messageLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::tokens().error.name()));
}

}  // namespace oravel
