/*
 * Centres a progress indicator: equal stretches above and below share the spare height, and the
 * alignment centres it across the width.
 */
#include "content/views/is_fetching.h"

#include "views/circular_progress.h"

#include <QVBoxLayout>

namespace oravel {

IsFetching::IsFetching(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IsFetching"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new CircularProgress(diameter, this), 0, Qt::AlignCenter);
    layout->addStretch();
}

}  // namespace oravel
