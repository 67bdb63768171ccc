/*
 * Builds a labelled line edit and runs a caller-supplied check over its text, with the resulting
 * message shown below. A change of text reaches the textChanged handler, which validates first
 * when that is switched on and then emits edited; a change made through setText stops at that
 * handler. The result of the last check is held in message_, and validate and clearMessage keep
 * the visible label and the accessible description in step with it.
 */
#include "user_profiles/views/validated_field.h"

#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "views/icon_view.h"
#include "views/keyed_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace oravel {

ValidatedField::ValidatedField(TextKey label, Check check, const QString& iconName, QWidget* parent)
    : QWidget(parent)
    , label_(new KeyedLabel(label, this))
    , edit_(new QLineEdit(this))
    , messageLabel_(new KeyedLabel(i18nKey("general.loading"), this))
    , check_(std::move(check))
{
    setTextRole(label_, TextRole::LabelMedium);
    label_->setBuddy(edit_);
    edit_->setAccessibleName(label_->text());
    edit_->setMinimumHeight(40);
    messageLabel_->setObjectName(QStringLiteral("fieldMessage"));
    messageLabel_->setWordWrap(true);
    setTextRole(messageLabel_, TextRole::BodySmall);
    messageLabel_->setProperty("error", true);
    // The key given at construction only fills the label; validate sets the real one before it
    // shows the label.
    messageLabel_->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    if (!iconName.isEmpty())
        row->addWidget(new IconView(iconName, &ThemeTokens::onSurface, 24, this));
    row->addWidget(edit_, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(label_);
    column->addLayout(row);
    column->addWidget(messageLabel_);
    setFocusProxy(edit_);

    // Typing, pasting and text written by assistive technology (dictation,
    // a screen reader's edit) are edits; the app's own setText is not.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (settingText_)
            return;
        // Validation comes before the signal, so a slot connected to edited already finds the
        // message for the new text.
        if (validateOnEdit_)
            validate();
        emit edited(text);
    });
    connect(edit_, &QLineEdit::returnPressed, this, &ValidatedField::submitted);
}

QString ValidatedField::text() const
{
    return edit_->text();
}

void ValidatedField::setText(const QString& text)
{
    // QLineEdit emits textChanged inside setText, while this guard still holds the flag true; the
    // flag gets its old value back on leaving the scope. Since the handler returns early, a
    // message already on show stays until the next validate or clearMessage.
    const QScopedValueRollback setting(settingText_, true);
    edit_->setText(text);
}

void ValidatedField::setLabel(TextKey label)
{
    label_->setKey(label);
    // The accessible name is a copy of the label's text, so it has to be set again after the key
    // changes.
    edit_->setAccessibleName(label_->text());
}

void ValidatedField::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
    if (readOnly)
        clearMessage();
}

bool ValidatedField::validate()
{
    // A field built without a check counts as valid, and so does a check that returns no key.
    message_ = check_ ? check_(edit_->text()) : std::nullopt;
    if (message_) {
        messageLabel_->setKey(*message_);
        messageLabel_->show();
        edit_->setAccessibleDescription(messageLabel_->text());
    } else {
        clearMessage();
    }
    return !message_;
}

QString ValidatedField::messageText() const
{
    return message_ ? i18n(*message_) : QString();
}

void ValidatedField::clearMessage()
{
    message_.reset();
    messageLabel_->hide();
    edit_->setAccessibleDescription(QString());
}

}  // namespace oravel
