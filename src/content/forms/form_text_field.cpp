/*
 * Combines a label, an editor, a helper line and a validation message into one field. Setup
 * decides whether the editor is a QLineEdit or a QPlainTextEdit, and the other pointer stays null,
 * which the methods use to tell the two apart. Both editors report changes to onEdited(), which
 * refits a multi-line field and, for changes not made through setText(), validates before emitting
 * edited(). The editor's accessible description follows the outcome, giving either the helper text
 * or the message.
 */
#include "content/forms/form_text_field.h"
#include "content/forms/spell_check.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "views/icon_view.h"
#include "views/keyed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace oravel {

namespace {

constexpr int helperPx = 13;
constexpr int minimumLines = 3;
constexpr int tallestLines = 15;  // beyond this the field scrolls
constexpr int lineFieldHeight = 44;

}  // namespace

FormTextField::FormTextField(const Setup& setup, QWidget* parent)
    : QWidget(parent)
    , setup_(setup)
    , label_(new KeyedLabel(setup.label, this))
    , helper_(new KeyedLabel(setup.helper, this))
    , messageLabel_(new KeyedLabel(setup.label, this))
{
    setTextRole(label_, TextRole::LabelLarge);
    auto* row = new QHBoxLayout;
    row->setSpacing(Spacing::sm);
    if (!setup.iconName.isEmpty())
        row->addWidget(new IconView(setup.iconName, &ThemeTokens::onSurface, 24, this), 0, Qt::AlignTop);
    if (setup.lines == Lines::One) {
        line_ = new QLineEdit(this);
        line_->setMinimumHeight(lineFieldHeight);
        line_->setPlaceholderText(setup.hint);
        connect(line_, &QLineEdit::textChanged, this, &FormTextField::onEdited);
    } else {
        block_ = new QPlainTextEdit(this);
        block_->setPlaceholderText(setup.hint);
        block_->setTabChangesFocus(true);  // Tab leaves the field, as in every other field
        SpellCheck::attach(block_);
        connect(block_, &QPlainTextEdit::textChanged, this, &FormTextField::onEdited);
        // No change signal has arrived yet, so the empty field gets its first height here.
        fitHeight();
    }
    QWidget* edit = editor();
    edit->setAccessibleName(i18n(setup.label));
    edit->setAccessibleDescription(i18n(setup.helper));
    edit->setFocusPolicy(Qt::StrongFocus);
    label_->setBuddy(edit);
    row->addWidget(edit, 1);

    helper_->setWordWrap(true);
    helper_->setObjectName(QStringLiteral("fieldHelper"));
    setTextRole(helper_, TextRole::BodySmall);
    QFont small = helper_->font();
    small.setPixelSize(DisplayPreferences::px(helperPx));
    helper_->setFont(small);
    ScaledFont::apply(helper_, helperPx);
    // Caps the helper at the allowed number of lines in the scaled font: with a line spacing of 16
    // and the default 2 lines, that is 34 pixels.
    helper_->setMaximumHeight(QFontMetrics(small).lineSpacing() * setup.helperMaxLines + 2);

    setTextRole(messageLabel_, TextRole::BodySmall);
    messageLabel_->setWordWrap(true);
    messageLabel_->setObjectName(QStringLiteral("validationMessage"));
    messageLabel_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(label_);
    column->addLayout(row);
    column->addWidget(helper_);
    column->addWidget(messageLabel_);

    connect(&Theme::instance(), &Theme::changed, this, &FormTextField::restyleMessage);
    restyleMessage();
}

QString FormTextField::text() const
{
    return line_ ? line_->text() : block_->toPlainText();
}

void FormTextField::setText(const QString& text)
{
    // The editor emits textChanged during the call below, so onEdited() sees this flag and neither
    // marks the field as interacted with, nor validates, nor emits edited().
    settingText_ = true;
    if (line_)
        line_->setText(text);
    else
        block_->setPlainText(text);
    settingText_ = false;
    if (block_)
        fitHeight();
}

QWidget* FormTextField::editor() const
{
    // The casts give both branches a common type, which the two unrelated pointer types lack.
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(block_);
}

bool FormTextField::validate()
{
    message_ = setup_.rule.check(text());
    if (message_) {
        messageLabel_->setKey(*message_);
        messageLabel_->show();
        // Screen readers then hear the reason for the failure in place of the helper text.
        editor()->setAccessibleDescription(messageLabel_->text());
    } else {
        messageLabel_->hide();
        editor()->setAccessibleDescription(helper_->text());
    }
    return !message_;
}

QString FormTextField::messageText() const
{
    return message_ ? messageLabel_->text() : QString();
}

void FormTextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        editor()->setAccessibleName(label_->text());
        // message_ keeps a key rather than finished text, so a failure can be translated again
        // without running the rule.
        editor()->setAccessibleDescription(message_ ? i18n(*message_) : i18n(setup_.helper));
    }
    QWidget::changeEvent(event);
}

void FormTextField::onEdited()
{
    // Comes before the settingText_ check, because text set from code changes the height too.
    if (block_)
        fitHeight();
    if (settingText_)
        return;
    interacted_ = true;
    // Runs before the signal, so a listener that asks for message() gets the result for the new
    // text.
    validate();
    emit edited(text());
}

void FormTextField::fitHeight()
{
    // At least three lines, growing with the text up to a height where it scrolls.
    const int line = block_->fontMetrics().lineSpacing();
    // The layout of a QPlainTextEdit measures its document height in lines, not pixels, so the
    // value can be clamped directly: 1 becomes 3, 8 stays 8 and 20 becomes 15.
    const int lines = std::clamp(int(block_->document()->size().height()), minimumLines, tallestLines);
    // Frame and document margin count on both top and bottom. With a frame of 1, a margin of 4 and
    // 5 lines of 18 pixels, the height is 90 + 10 = 100.
    const int frame = 2 * block_->frameWidth() + int(2 * block_->document()->documentMargin());
    block_->setFixedHeight(lines * line + frame);
}

void FormTextField::restyleMessage()
{
    messageLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::tokens().error.name()));
}

}  // namespace oravel
