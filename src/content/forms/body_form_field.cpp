#include "content/forms/body_form_field.h"

#include "content/forms/spell_check.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/keyed_label.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace oravel {

namespace {

// Where two texts start to differ, and how long their common end is: what
// lies between in the new text is what was just inserted.
std::pair<qsizetype, qsizetype> insertedSpan(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, after.size() - tail};
}

}  // namespace

BodyFormField::BodyFormField(Setup setup, QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , editor_(new QPlainTextEdit(this))
    , messageLabel_(new QLabel(this))
{
    setup_.maxLines = std::max(1, setup_.maxLines);
    setup_.maxLength = std::max(0, setup_.maxLength);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    if (setup_.label) {
        label_ = new KeyedLabel(*setup_.label, this);
        setTextRole(label_, TextRole::LabelLarge);
        label_->setBuddy(editor_);
        column->addWidget(label_);
    }
    editor_->setObjectName(QStringLiteral("bodyEditor"));
    SpellCheck::attach(editor_);
    editor_->setTabChangesFocus(true);  // Tab leaves the field, as in every other field
    editor_->setFocusPolicy(Qt::StrongFocus);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTextRole(editor_, setup_.textRole);
    editor_->document()->setDocumentMargin(std::max(0, setup_.padding));
    editor_->installEventFilter(this);
    column->addWidget(editor_);

    messageLabel_->setObjectName(QStringLiteral("validationMessage"));
    messageLabel_->setWordWrap(true);
    setTextRole(messageLabel_, TextRole::BodySmall);
    messageLabel_->hide();
    column->addWidget(messageLabel_);

    connect(editor_->document(), &QTextDocument::contentsChanged, this, &BodyFormField::onContentsChanged);
    connect(&Theme::instance(), &Theme::changed, this, &BodyFormField::restyle);
    setFocusProxy(editor_);
    retext();
    restyle();
    fitHeight();
}

QString BodyFormField::text() const
{
    return text_;
}

void BodyFormField::setText(const QString& text)
{
    quiet_ = true;
    editor_->setPlainText(text);
    text_ = editor_->toPlainText();
    enforceLimit(text_.size(), text_.size());
    quiet_ = false;
    editor_->moveCursor(QTextCursor::End);
    if (message_)
        validate();
    fitHeight();
}

bool BodyFormField::validate()
{
    message_ = setup_.validator ? setup_.validator(text()) : std::nullopt;
    messageLabel_->setText(message_ ? i18n(*message_) : QString());
    messageLabel_->setVisible(message_.has_value());
    editor_->setAccessibleDescription(messageLabel_->text());
    return !message_;
}

QString BodyFormField::messageText() const
{
    return message_ ? messageLabel_->text() : QString();
}

bool BodyFormField::eventFilter(QObject* watched, QEvent* event)
{
    // A key that would only be cut off again is not taken at all: a full
    // field then costs no insertion and removal (two layouts of the text).
    if (watched == editor_ && event->type() == QEvent::KeyPress && !composing_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (printable && !editor_->textCursor().hasSelection() && text_.size() + typed.size() > setup_.maxLength)
            return true;
    }
    // A new font or style changes the height of a line; measured once the editor took it.
    if (watched == editor_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        QTimer::singleShot(0, this, [this] {
            shownLines_ = 0;
            fitHeight();
        });
    }
    if (watched == editor_ && event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        const bool wasComposing = composing_;
        // Set before the editor takes the event: the text it commits while a
        // composition goes on must not be cut yet.
        composing_ = !input->preeditString().isEmpty();
        if (wasComposing && !composing_) {
            // The composition ended; what it left is measured once the editor has it.
            QTimer::singleShot(0, this, &BodyFormField::settleComposition);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BodyFormField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retext();
        if (message_)
            validate();
    }
    QWidget::changeEvent(event);
}

void BodyFormField::onContentsChanged()
{
    if (quiet_)
        return;
    QString now = editor_->toPlainText();
    // A composition changes how the text looks, not the text: nothing to report.
    if (now == text_) {
        fitHeight();
        return;
    }
    const auto [from, to] = insertedSpan(text_, now);
    text_ = std::move(now);
    if (!composing_) {
        quiet_ = true;
        enforceLimit(from, to);
        quiet_ = false;
    }
    fitHeight();
    if (message_)
        validate();
    emit edited(text_);
}

void BodyFormField::settleComposition()
{
    if (composing_)
        return;
    onContentsChanged();
    if (text_.size() <= setup_.maxLength)
        return;
    // What was composed ends at the cursor.
    quiet_ = true;
    enforceLimit(0, editor_->textCursor().position());
    quiet_ = false;
    fitHeight();
    emit edited(text_);
}

void BodyFormField::enforceLimit(qsizetype insertedFrom, qsizetype insertedTo)
{
    qsizetype excess = text_.size() - setup_.maxLength;
    if (excess <= 0)
        return;
    const auto cut = [this](qsizetype from, qsizetype to) {
        // Never split a character made of two code units.
        if (from > 0 && from < text_.size() && text_[from].isLowSurrogate() && text_[from - 1].isHighSurrogate())
            --from;
        QTextCursor cursor(editor_->document());
        cursor.setPosition(int(from));
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        text_ = editor_->toPlainText();
    };
    const qsizetype fromInserted = std::min(excess, std::max<qsizetype>(0, insertedTo - insertedFrom));
    if (fromInserted > 0)
        cut(insertedTo - fromInserted, insertedTo);
    excess = text_.size() - setup_.maxLength;
    if (excess > 0)
        cut(text_.size() - excess, text_.size());
}

void BodyFormField::fitHeight()
{
    // Qt's plain-text layout measures the document in lines.
    const int lines = std::clamp(int(editor_->document()->size().height()), 1, setup_.maxLines);
    if (lines == shownLines_ && editor_->height() > 0 && editor_->maximumHeight() < QWIDGETSIZE_MAX)
        return;
    shownLines_ = lines;
    // Measured with the style's font and padding, which polishing applies.
    editor_->ensurePolished();
    const QMargins padding = editor_->contentsMargins();
    const int line = QFontMetrics(editor_->document()->defaultFont()).lineSpacing() + 1;
    const int frame = 2 * editor_->frameWidth() + padding.top() + padding.bottom() +
                      2 * int(editor_->document()->documentMargin());
    editor_->setFixedHeight(lines * line + frame);
}

void BodyFormField::retext()
{
    editor_->setPlaceholderText(setup_.hint ? setup_.hint() : QString());
    const QString name = label_ ? label_->text() : setup_.accessibleName;
    editor_->setAccessibleName(name.isEmpty() ? editor_->placeholderText() : name);
}

void BodyFormField::restyle()
{
    messageLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::tokens().error.name()));
}

}  // namespace oravel
