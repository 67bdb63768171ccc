#pragma once

#include "platform/l10n/text_key.h"

#include <QLabel>

namespace oravel {

// What a list shows after its query failed: what was being loaded (a
// translation key such as posts.posts) and the error's text, centred.
class QueryError : public QLabel {
    Q_OBJECT
public:
    QueryError(TextKey subjectKey, QString errorText, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TextKey subjectKey_;
    QString errorText_;
};

}  // namespace oravel
