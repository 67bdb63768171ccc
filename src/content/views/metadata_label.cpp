/*
 * Applies the small label style and plain text, so markup in the text shows literally.
 */
#include "content/views/metadata_label.h"
#include "theme/style_roles.h"

namespace oravel {

MetadataLabel::MetadataLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextRole(this, TextRole::LabelSmall);
    setTextFormat(Qt::PlainText);
}

}  // namespace oravel
