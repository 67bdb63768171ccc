/*
 * Turns an exception that no caller will see into one warning in the "Work" log. The error must
 * not be null, as it is rethrown to read its text.
 */
#include "helpers/fire_and_forget.h"

#include "platform/log/named_logger.h"

namespace oravel::detail {

void logUnawaitedFailure(const QObject* owner, std::exception_ptr error)
{
    // Stays as it is when the thrown object does not derive from std::exception.
    QString what = QStringLiteral("an exception of unknown type");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        what = QString::fromUtf8(exception.what());
    } catch (...) {
    }
    const QString who = owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("a closed view");
    NamedLogger::get(QStringLiteral("Work")).warning(QStringLiteral("Work started by ") + who +
                                                     QStringLiteral(" failed: ") + what);
}

}  // namespace oravel::detail
