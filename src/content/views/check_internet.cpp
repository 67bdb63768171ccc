/*
 * Shows a fixed notice and logs the connection state it was built with. Both constructor arguments
 * go only to the debug log: they are not kept and do not alter the text.
 */
#include "content/views/check_internet.h"

#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

#include <QEvent>

namespace oravel {

CheckInternet::CheckInternet(bool connected, ConnectivityMonitor::Kind connectivity, QWidget* parent)
    : QLabel(parent)
{
    auto& logger = NamedLogger::get(QStringLiteral("CheckInternetView"));
    logger.debug(QStringLiteral("Internet isConnected: ") + (connected ? QStringLiteral("true") : QStringLiteral("false")));
    logger.debug(QStringLiteral("Internet connectivityResult: ") + ConnectivityMonitor::kindName(connectivity));
    setObjectName(QStringLiteral("CheckInternet"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(24, 96, 24, 96);
    setText(i18n("general.checkInternet"));
}

void CheckInternet::changeEvent(QEvent* event)
{
    // The label holds an already translated string, so it has to be looked up again in the new
    // language.
    if (event->type() == QEvent::LanguageChange)
        setText(i18n("general.checkInternet"));
    QLabel::changeEvent(event);
}

}  // namespace oravel
