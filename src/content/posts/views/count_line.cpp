#include "content/posts/views/count_line.h"

#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "helpers/number_formatter.h"
#include "platform/l10n/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTextLayout>

namespace oravel {

CountLine::CountLine(qint64 count, TextKey labelKey, QWidget* parent)
    : QWidget(parent)
    , count_(count)
    , labelKey_(labelKey)
    , value_(new MetadataValue(QString(), this))
    , label_(new MetadataLabel(QString(), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Rich text drops the value's trailing blank when drawn; the spacing draws it.
    row->setSpacing(value_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    row->addWidget(value_, 0, Qt::AlignTop);
    row->addWidget(label_, 1, Qt::AlignTop);
    retranslate();
}

namespace {

// Where the first line's baseline lies below the top of a text set in a
// font, with the fonts the text really falls back to (Arabic letters and
// digits come from another family, with a taller ascent).
qreal firstBaseline(const QString& text, const QFont& font)
{
    QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.ascent() : 0;
}

}  // namespace

void CountLine::retranslate()
{
    // The count in the language's digits; plural keys choose their form
    // from it, others ignore it.
    value_->setValue(formatCount(count_) + QLatin1Char(' '));
    label_->setText(i18n(labelKey_, count_));
    alignBaselines();
}

void CountLine::alignBaselines()
{
    // Both tops are aligned; the one whose baseline lies higher moves down,
    // so value and word share one baseline in every script. The value's
    // extra line height goes below its text.
    value_->ensurePolished();
    label_->ensurePolished();
    const qreal value = firstBaseline(value_->value(), value_->font());
    const qreal label = firstBaseline(label_->text(), label_->font());
    value_->setContentsMargins(0, qMax(0, qRound(label - value)), 0, 0);
    label_->setContentsMargins(0, qMax(0, qRound(value - label)), 0, 0);
}

void CountLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        alignBaselines();
    QWidget::changeEvent(event);
}

}  // namespace oravel
