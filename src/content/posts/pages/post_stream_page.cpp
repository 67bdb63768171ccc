#include "content/posts/pages/post_stream_page.h"

namespace oravel {

PostStreamPage::PostStreamPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PostStreamPage"));
}

}  // namespace oravel
