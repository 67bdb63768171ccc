#include "content/views/metadata_value.h"

#include "theme/fonts.h"
#include "theme/style_roles.h"

#include <QEvent>
#include "theme/scaled_font.h"

namespace oravel {

MetadataValue::MetadataValue(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextRole(this, TextRole::MetadataValue);
    TextStyle style;
    style.size = 14;
    setFont(Fonts::font(style, Fonts::montserrat));
    ScaledFont::apply(this, style.size);
    setTextFormat(Qt::RichText);
    setValue(text);
}

void MetadataValue::setValue(const QString& text)
{
    value_ = text;
    // Rich text only to carry the line height; the value itself is escaped.
    // The paragraph runs in the page's direction: a time of digits alone
    // would otherwise read as left to right and stand apart from the
    // right-to-left date above it.
    const QString direction = layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    setText(QStringLiteral("<div dir=\"%1\" style=\"line-height:150%\">%2</div>").arg(direction, text.toHtmlEscaped()));
}

void MetadataValue::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        setValue(value_);
}

}  // namespace oravel
