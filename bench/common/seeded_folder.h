#pragma once

#include <QString>

#include <functional>

namespace oravel::backend {
class DocumentStore;
}

namespace oravel::bench {

// A data folder of the embedded backend holding `posts` generated posts
// (without responses), seeded once and reused while the marker file in it
// says it holds that many. `more` writes a bench's own documents into the
// same store before the marker is written.
class SeededFolder {
public:
    using Writer = std::function<void(backend::DocumentStore&)>;

    static void ensure(const QString& dir, qint64 posts, const Writer& more = {});
    // The folder a bench uses unless told otherwise: beside its binary,
    // named after the bench and the number of posts.
    static QString defaultFor(const QString& bench, qint64 posts);
};

}  // namespace oravel::bench
