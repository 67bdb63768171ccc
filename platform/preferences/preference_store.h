#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace oravel {

// The local key-value store of texts and flags (drafts, form modes, theme,
// language, the map preference and the signed-in member's profile copy).
// Backed by an INI file; every write is flushed at once.
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    // The file under ORAVEL_CONFIG_DIR when set (tests and parallel runs use
    // their own folder), otherwise under the user's config location.
    static QString defaultFilePath();

    explicit PreferenceStore(const QString& filePath = defaultFilePath(), QObject* parent = nullptr);
    ~PreferenceStore() override;

    QString filePath() const;

    bool contains(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    QStringList keys() const;

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void remove(const QString& key);
    void clear();

signals:
    void changed(const QString& key);
    void cleared();

private:
    void flush();

    std::unique_ptr<QSettings> settings_;
};

}  // namespace oravel
