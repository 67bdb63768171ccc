#include "content/views/metadata_label.h"

namespace oravel {

MetadataLabel::MetadataLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setProperty("textRole", QStringLiteral("labelSmall"));
    setTextFormat(Qt::PlainText);
}

}  // namespace oravel
