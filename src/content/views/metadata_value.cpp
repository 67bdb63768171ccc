#include "content/views/metadata_value.h"

#include "theme/fonts.h"
#include "theme/style_roles.h"

namespace oravel {

MetadataValue::MetadataValue(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextRole(this, TextRole::MetadataValue);
    TextStyle style;
    style.size = 14;
    setFont(Fonts::font(style, Fonts::montserrat));
    setTextFormat(Qt::RichText);
    setValue(text);
}

void MetadataValue::setValue(const QString& text)
{
    value_ = text;
    // Rich text only to carry the line height; the value itself is escaped.
    setText(QStringLiteral("<div style=\"line-height:150%\">%1</div>").arg(text.toHtmlEscaped()));
}

}  // namespace oravel
