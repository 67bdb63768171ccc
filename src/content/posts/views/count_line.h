#pragma once

#include "platform/l10n/text_key.h"

#include <QWidget>

namespace oravel {

class MetadataLabel;
class MetadataValue;

// A count and what it counts: a MetadataValue with the number and one blank,
// then a MetadataLabel with the word (a plural key takes the count). The
// common shape of ViewCount, ResponseCount and RelevanceScore.
class CountLine : public QWidget {
    Q_OBJECT
public:
    qint64 count() const { return count_; }
    MetadataValue* value() const { return value_; }
    MetadataLabel* label() const { return label_; }

protected:
    CountLine(qint64 count, TextKey labelKey, QWidget* parent);
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void alignBaselines();

    qint64 count_;
    TextKey labelKey_;
    MetadataValue* value_;
    MetadataLabel* label_;
};

}  // namespace oravel
