/*
 * Wraps a growing editor with a label, an optional information button and a message line. Edits by
 * the member arrive through textEdited and are passed on as edited(), whereas setText() uses the
 * editor's quiet path. The first check has to come from a caller of validate(); after a failure,
 * message_ is non-empty and each further edit checks again until the text passes. An empty
 * message_ thus stands for both a passed check and one not yet run.
 */
#include "content/forms/labelled_text_field.h"

#include "content/forms/growing_text_edit.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/icons.h"
#include "views/keyed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace oravel {

// The parameter is moved into setup_ first, so everything after it has to read setup_ and not
// setup.
LabelledTextField::LabelledTextField(Setup setup, QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , label_(new KeyedLabel(setup_.label, this))
    , editor_(new GrowingTextEdit(setup_.minLines, setup_.maxLines, setup_.maxLength, this))
    , messageView_(new QLabel(this))
{
    setTextRole(label_, TextRole::LabelLarge);
    label_->setBuddy(editor_);
    editor_->setObjectName(setup_.name);
    connect(editor_, &GrowingTextEdit::textEdited, this, [this](const QString& text) {
        // A message already shown follows the text as the member corrects it.
        if (!message_.isEmpty())
            validate();
        emit edited(text);
    });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    row->addWidget(editor_, 1);
    // Without an info key no button is made and info_ stays null, which retranslate() and
    // recolor() check for.
    if (setup_.info) {
        info_ = new QToolButton(this);
        info_->setObjectName(setup_.name + QStringLiteral("Info"));
        setButtonRole(info_, ButtonRole::Icon);
        info_->setFocusPolicy(Qt::StrongFocus);
        info_->setIconSize({20, 20});
        // Pressing it shows the explanation at once, not only on hover.
        connect(info_, &QToolButton::clicked, this, [this] {
            // The point (0, height) is the button's lower left corner, so the tooltip opens just
            // beneath it.
            QToolTip::showText(info_->mapToGlobal(QPoint(0, info_->height())), info_->toolTip(), info_);
        });
        row->addWidget(info_, 0, Qt::AlignTop);
    }

    QLabel* message = messageView_;
    message->setObjectName(QStringLiteral("validationMessage"));
    message->setWordWrap(true);
    setTextRole(message, TextRole::BodySmall);
    message->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(label_);
    column->addLayout(row);
    column->addWidget(message);

    connect(&Theme::instance(), &Theme::changed, this, &LabelledTextField::recolor);
    recolor();
    retranslate();
}

QString LabelledTextField::text() const
{
    return editor_->text();
}

void LabelledTextField::setText(const QString& text)
{
    // No textEdited follows, so a message already shown stays until validate() or clearMessage()
    // is called.
    editor_->setTextQuietly(text);
}

bool LabelledTextField::validate()
{
    // A field without a validator accepts every text.
    const std::optional<QString> failure = setup_.validator ? setup_.validator(text()) : std::nullopt;
    // Failure is judged by the message being non-empty, so a validator has to return some text for
    // a failure to count.
    message_ = failure.value_or(QString());
    QLabel* message = messageView_;
    message->setText(message_);
    message->setVisible(!message_.isEmpty());
    editor_->setAccessibleDescription(message_);
    return message_.isEmpty();
}

void LabelledTextField::clearMessage()
{
    // Hides the message without running the validator; later edits then go unchecked until
    // validate() is called again.
    message_.clear();
    messageView_->hide();
    editor_->setAccessibleDescription(QString());
}

void LabelledTextField::retranslate()
{
    editor_->setAccessibleName(i18n(setup_.label));
    if (info_) {
        info_->setToolTip(i18n(*setup_.info));
        info_->setAccessibleName(i18n(*setup_.info));
    }
    // The validator returns text that is already translated, so running it again is how the
    // message gets its new wording.
    if (!message_.isEmpty())
        validate();
}

void LabelledTextField::recolor()
{
    if (info_)
        info_->setIcon(Icons::icon(QStringLiteral("info"), Theme::tokens().primary, 20));
    // Applied even while the message is hidden, so it has the right colour when it appears.
    messageView_->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::tokens().error.name()));
}

void LabelledTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace oravel
