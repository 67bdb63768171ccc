#pragma once

#include "core/value.h"

#include <QObject>
#include <QSharedPointer>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

// The signed-in member's reading progress by post id, read once and shared by
// every card of a list's content. ready() fires once when the read has ended,
// whether it found a map or not.
class ProgressLookup : public QObject {
    Q_OBJECT
public:
    // Begins the read at once; with nobody signed in it is done at once.
    static QSharedPointer<ProgressLookup> start();
    // A lookup that already holds its answer (a page that read it itself).
    static QSharedPointer<ProgressLookup> finished(std::optional<core::ValueMap> value);

    bool isDone() const { return done_; }
    // None while waiting, when the read failed, or when the profile has no map.
    const std::optional<core::ValueMap>& value() const { return value_; }

    // How far the post has been read: its entry when that is a floating-point
    // number, else 0 (also while waiting).
    double progressOf(const QString& postId) const;

signals:
    void ready();

private:
    ProgressLookup() = default;
    QCoro::Task<> read();
    void finish(std::optional<core::ValueMap> value);

    bool done_ = false;
    std::optional<core::ValueMap> value_;
};

}  // namespace oravel
