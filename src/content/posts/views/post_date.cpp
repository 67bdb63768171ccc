/*
 * Shows one moment as a label with the date under it and, on request, the time of day. The
 * constructor creates the parts empty and lets retranslate fill them from the stored key and
 * moment, so a language change can redo the texts without help from the caller.
 */
#include "content/posts/views/post_date.h"

#include "constants/date_patterns.h"
#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "helpers/date_formatter.h"
#include "platform/l10n/localization.h"

#include <QEvent>
#include <QVBoxLayout>

namespace oravel {

PostDate::PostDate(TextKey labelKey, const QDateTime& dateTime, bool showTime, QWidget* parent)
    : QWidget(parent)
    , labelKey_(labelKey)
    , dateTime_(dateTime)
    , label_(new MetadataLabel(QString(), this))
    , date_(new MetadataValue(QString(), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(label_);
    column->addWidget(date_);
    // Without showTime, time_ stays null and no line is added; retranslate checks for that.
    if (showTime) {
        time_ = new MetadataValue(QString(), this);
        column->addWidget(time_);
    }
    retranslate();
}

void PostDate::retranslate()
{
    // Month names follow the interface language.
    label_->setText(i18n(labelKey_));
    // The date and the time are two patterns applied to the same stored moment.
    date_->setValue(formatDate(dateTime_, datePatterns::fs));
    if (time_)
        time_->setValue(formatDate(dateTime_, datePatterns::t));
}

void PostDate::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace oravel
