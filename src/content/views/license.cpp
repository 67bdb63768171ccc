#include "content/views/license.h"

#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"

#include <QEvent>

namespace oravel {

License::License(const QDateTime& datePublished, QWidget* parent)
    : QLabel(parent)
    , datePublished_(datePublished)
{
    setTextRole(this, TextRole::LabelSmall);
    setWordWrap(true);
    refresh();
}

void License::setDatePublished(const QDateTime& datePublished)
{
    datePublished_ = datePublished;
    refresh();
}

QString License::licenseText(const QDateTime& published, const QDateTime& now, const QString& language)
{
    // Whole hours, not calendar days: a daylight-saving change does not move the end.
    if (published < now.addSecs(-reservedSeconds))
        return QStringLiteral("CC BY 4.0");
    // The licence's name stays as it is; the sentence is the reader's language.
    return i18n("content.allRightsReservedUntil", formatDate(published.addSecs(reservedSeconds), datePatterns::fs, language));
}

void License::showEvent(QShowEvent* event)
{
    refresh();
    QLabel::showEvent(event);
}

void License::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QLabel::changeEvent(event);
}

void License::refresh()
{
    setText(licenseText(datePublished_, QDateTime::currentDateTime()));
}

}  // namespace oravel
