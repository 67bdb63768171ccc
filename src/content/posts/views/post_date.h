#pragma once

#include "platform/l10n/text_key.h"

#include <QDateTime>
#include <QWidget>

namespace oravel {

class MetadataLabel;
class MetadataValue;

// A labelled date of a post: the label, the date as "yyyy MMM dd" and, when
// asked, the time of day as "hh:mm" below it. Takes an equal share of its row.
// The common shape of DatePublished and DateModified.
class PostDate : public QWidget {
    Q_OBJECT
public:
    MetadataLabel* label() const { return label_; }
    MetadataValue* date() const { return date_; }
    MetadataValue* time() const { return time_; }  // null without showTime

protected:
    PostDate(TextKey labelKey, const QDateTime& dateTime, bool showTime, QWidget* parent);
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TextKey labelKey_;
    QDateTime dateTime_;
    MetadataLabel* label_;
    MetadataValue* date_;
    MetadataValue* time_ = nullptr;
};

}  // namespace oravel
