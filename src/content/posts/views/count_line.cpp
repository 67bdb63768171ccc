#include "content/posts/views/count_line.h"

#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "platform/l10n/localization.h"

#include <QEvent>
#include <QHBoxLayout>

namespace oravel {

CountLine::CountLine(qint64 count, const char* labelKey, QWidget* parent)
    : QWidget(parent)
    , count_(count)
    , labelKey_(labelKey)
    , value_(new MetadataValue(QString::number(count) + QLatin1Char(' '), this))
    , label_(new MetadataLabel(QString(), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Rich text drops the value's trailing blank when drawn; the spacing draws it.
    row->setSpacing(value_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    row->addWidget(value_, 0, Qt::AlignTop);
    row->addWidget(label_, 1, Qt::AlignTop);
    // The value's extra line height goes below its text, so both tops set
    // the label's text on the value's baseline once they share an ascent.
    label_->ensurePolished();
    label_->setContentsMargins(0, qMax(0, value_->fontMetrics().ascent() - label_->fontMetrics().ascent()), 0, 0);
    retranslate();
}

void CountLine::retranslate()
{
    // Plural keys choose their form from the count; others ignore it.
    label_->setText(i18n(labelKey_, count_));
}

void CountLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace oravel
