/*
 * Prepares a bench's data folder, where a marker file holding the post count decides between reuse
 * and a full rebuild. A rebuild empties the folder, fills it through a document store and then
 * marks it.
 */
#include "common/seeded_folder.h"

#include "common/bench_report.h"

#include "backend/content_seeder.h"
#include "backend/document_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace oravel::bench {

void SeededFolder::ensure(const QString& dir, qint64 posts, const Writer& more)
{
    QFile marker(dir + QStringLiteral("/seeded-posts"));
    // Only the count is compared, so changing what `more` writes does not cause a new seeding.
    if (marker.open(QIODevice::ReadOnly) && marker.readAll().trimmed().toLongLong() == posts) {
        BenchReport::line(QStringLiteral("using the %1 posts already seeded in %2").arg(posts).arg(dir));
        return;
    }
    marker.close();
    // Everything in the folder goes, including files that seeding did not create.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QElapsedTimer timer;
    timer.start();
    {
        // The inner scope destroys the store before the marker is written.
        backend::DocumentStore store(backend::DocumentStore::Options{dir});
        backend::ContentSeeder::Options options;
        options.posts = posts;
        options.responsesPerPost = 0;
        options.repliesPerResponse = 0;
        backend::ContentSeeder::seed(store, options);
        if (more)
            more(store);
    }
    // Written last: a seeding cut short is done again on the next run.
    marker.open(QIODevice::WriteOnly);
    marker.write(QByteArray::number(posts));
    BenchReport::line(QStringLiteral("seeded %1 posts in %2 s").arg(posts).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
}

QString SeededFolder::defaultFor(const QString& bench, qint64 posts)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/%1-data-%2").arg(bench).arg(posts);
}

}  // namespace oravel::bench
