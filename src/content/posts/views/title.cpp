/*
 * Shows a post's title or its translation and turns clicks and keys into tapped(). Construction,
 * setTranslate() and a language change all go through retranslate(), which rebuilds the text from
 * copies taken from the post.
 */
#include "content/posts/views/title.h"

#include "app/keyboard_shortcuts.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace oravel {

Title::Title(const Post& post, bool translate, QWidget* parent)
    : QLabel(parent)
    , title_(post.title)
    , titleTranslated_(post.titleTranslated)
    , translate_(translate)
{
    setObjectName(QStringLiteral("Title"));
    setTextRole(this, TextRole::HeadlineSmall);
    // Left to detect the format itself, QLabel would render a title that looks like HTML as rich
    // text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    retranslate();
}

QString Title::textFor(const QString& title, const std::optional<Translated>& translated, bool translate)
{
    // A missing translation gives a notice, not the original title.
    if (translate)
        return translated ? getTranslation(*translated) : i18n("content.noTranslationAvailable");
    return title.isEmpty() ? i18n("content.noTitleFound") : title;
}

void Title::setTranslate(bool translate)
{
    translate_ = translate;
    retranslate();
}

void Title::retranslate()
{
    setText(textFor(title_, titleTranslated_, translate_));
}

void Title::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

void Title::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label before release is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace oravel

namespace oravel {

void Title::keyPressEvent(QKeyEvent* event)
{
    const QKeySequence pressed(event->keyCombination());
    if (event->key() == Qt::Key_Space || KeyboardShortcuts::openPost().contains(pressed)) {
        emit tapped();
        // Skipping the base class leaves the event accepted, so the key does not go on to the
        // parent.
        return;
    }
    QLabel::keyPressEvent(event);
}

}  // namespace oravel
