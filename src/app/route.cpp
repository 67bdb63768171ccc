#include "app/route.h"

#include <QStringList>
#include <QUrl>

namespace oravel {

std::optional<QHash<QString, QString>> Route::match(const QString& location) const
{
    // Segments are split before they are decoded: an encoded "/" inside a
    // parameter stays part of it.
    const QString path = QUrl(location).path(QUrl::FullyEncoded);
    const QStringList want = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList have = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (want.size() != have.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QString segment = QUrl::fromPercentEncoding(have[i].toUtf8());
        if (want[i].startsWith(QLatin1Char(':')))
            params.insert(want[i].mid(1), segment);
        else if (want[i] != segment)
            return std::nullopt;
    }
    return params;
}

}  // namespace oravel
