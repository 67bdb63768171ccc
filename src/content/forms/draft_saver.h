#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QTimer;

namespace oravel {

class PreferenceStore;

// Keeps one form field's draft in the preference store: a change is stored
// once the member has paused for half a second, so a burst of typing is one
// write. Text still waiting when the form closes is stored then, so leaving
// right after a keystroke loses nothing; forget() drops it instead (after
// the form's content was sent and its draft removed).
class DraftSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int delayMs = 500;

    // With no store nothing is kept.
    DraftSaver(PreferenceStore* store, QString key, QObject* parent = nullptr);
    ~DraftSaver() override;

    QString key() const { return key_; }
    // The stored draft, empty when there is none.
    QString stored() const;

    // Stores this text after the pause, replacing any text still waiting.
    void schedule(const QString& text);
    bool isPending() const { return pending_.has_value(); }
    // Stores the waiting text now.
    void flush();
    // Drops the waiting text and removes the stored draft.
    void forget();

private:
    QPointer<PreferenceStore> store_;
    QString key_;
    QTimer* timer_;
    std::optional<QString> pending_;
};

}  // namespace oravel
