#include "content/posts/models/news.h"

namespace oravel {

News News::fromJson(const QString& id, const core::ValueMap& map)
{
    News news;
    news.readPost(id, map);
    return news;
}

QStringList News::updatedFields()
{
    return {QStringLiteral("category"), QStringLiteral("title"), QStringLiteral("body"),
            QStringLiteral("dateModified"), QStringLiteral("status"), QStringLiteral("statusContext"),
            QStringLiteral("attribution")};
}

}  // namespace oravel
