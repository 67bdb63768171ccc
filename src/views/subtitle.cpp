/*
 * Dresses a QLabel in the subtitle text role and font with wrapping, and fills it from an optional
 * text.
 */
#include "views/subtitle.h"

#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/scaled_font.h"

namespace oravel {

Subtitle::Subtitle(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextRole(this, TextRole::Subtitle);
    setWordWrap(true);
    QFont font = Fonts::font({14, 400, 0, {}}, Fonts::montserrat);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    setFont(font);
    ScaledFont::apply(this, 14);
}

void Subtitle::setTextOrHide(const std::optional<QString>& text)
{
    // The default format would let a QLabel render tags in the text as markup.
    setTextFormat(Qt::PlainText);
    setText(text.value_or(QString()));
    if (!text || text->isEmpty())
        hide();
}

}  // namespace oravel
