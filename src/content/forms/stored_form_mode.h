#pragma once

#include "content/forms/form_mode.h"

#include <QPointer>
#include <QString>

namespace oravel {

class PreferenceStore;

// The mode a post form was left in, kept per form kind and post under
// "<prefix><post id or null>": "reviewing" reopens it reviewing, any other
// value or none reopens it focusing. Focusing is stored as "writing".
class StoredFormMode {
public:
    static inline const QString reviewingValue = QStringLiteral("reviewing");
    static inline const QString writingValue = QStringLiteral("writing");

    // With no store nothing is kept and every form opens focusing.
    StoredFormMode(PreferenceStore* store, QString key);

    const QString& key() const { return key_; }
    FormMode read() const;
    void write(FormMode mode);
    void remove();

    static FormMode fromStored(const QString& value);

private:
    QPointer<PreferenceStore> store_;
    QString key_;
};

}  // namespace oravel
