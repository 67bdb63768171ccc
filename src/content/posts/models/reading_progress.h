#pragma once

#include <QObject>

#include <array>
#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class NamedLogger;

// How far a signed-in reader got in one post, kept in their profile's
// `progress` map (post id → 0.2 … 1.0) for the cards' progress bars. An
// opening marks 0.2 unless the post already has an entry; scrolling past
// each milestone writes it once per opening. Progress only moves forward: a
// milestone at or below what is stored is not written, and milestones passed
// before the opening's read of the stored entry has answered wait for it, so
// a late answer never brings an earlier value back. Each write merges one
// entry, so other posts' entries stay. Failures are only logged. Nobody
// signed in when it is made: it writes nothing.
class ReadingProgress : public QObject {
    Q_OBJECT
public:
    static constexpr double opened = 0.2;
    static constexpr std::array<double, 4> milestones{0.4, 0.6, 0.8, 1.0};

    ReadingProgress(QString postId, NamedLogger& logger, QObject* parent = nullptr);

    bool isTracking() const { return uid_.has_value(); }
    // Marks the opening; not awaited by the page.
    void markOpened();
    // The reader's position as offset / maximum scroll extent.
    void scrolledTo(double fraction);
    // How many milestones this opening has written.
    int milestonesReached() const;

private:
    QCoro::Task<> markOpenedIfNew();
    // Writes the value when it moves the stored progress forward.
    void advanceTo(double progress);
    static QCoro::Task<> write(QString uid, QString postId, double progress, NamedLogger& logger);

    QString postId_;
    NamedLogger& logger_;
    std::optional<QString> uid_;
    std::array<bool, milestones.size()> reached_{};
    bool storedKnown_ = false;  // the opening's read has answered
    double stored_ = 0;         // the highest progress stored or written
    double waiting_ = 0;        // the highest milestone passed before the read answered
};

}  // namespace oravel
