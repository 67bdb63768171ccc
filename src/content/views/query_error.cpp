/*
 * Shows a failed load as one wrapped, centred sentence, put together again from a stored key and
 * error text whenever the interface language changes.
 */
#include "content/views/query_error.h"

#include "platform/l10n/localization.h"

#include <QEvent>

namespace oravel {

QueryError::QueryError(TextKey subjectKey, QString errorText, QWidget* parent)
    : QLabel(parent)
    , subjectKey_(std::move(subjectKey))
    , errorText_(std::move(errorText))
{
    setObjectName(QStringLiteral("QueryError"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // As plain text, markup characters in the error are shown as written instead of being
    // interpreted.
    setTextFormat(Qt::PlainText);
    retranslate();
}

void QueryError::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

void QueryError::retranslate()
{
    const QString subject = i18n(subjectKey_);
    setText(i18n("general.somethingWentWrongWhileLoading", subject, errorText_));
}

}  // namespace oravel
