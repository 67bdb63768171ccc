#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

namespace oravel {

// The environment file (.env) of the app's assets, parsed once at start-up and
// read-only afterwards. Lines are name=value; blank lines, "#" comments,
// "export " prefixes and surrounding quotes are understood.
class DotEnv {
public:
    // Raised when the map is read before start-up has loaded it.
    struct NotInitialized : std::logic_error {
        NotInitialized() : std::logic_error("The environment map is not initialised yet") {}
    };
    // Raised when the file exists but holds no entries at all.
    struct EmptyFile : std::runtime_error {
        EmptyFile() : std::runtime_error("The environment file .env is empty") {}
    };

    static DotEnv& instance();

    // Parses file contents; malformed lines are skipped (their numbers are
    // reported through `skippedLines`, never their contents).
    static QHash<QString, QString> parse(const QString& text, QList<int>* skippedLines = nullptr);

    // Clears the map, reads the file and marks the map initialised. A missing
    // file leaves the map empty; an existing but empty file throws EmptyFile.
    void load(const QString& path);

    bool isInitialized() const { return initialized_; }
    QString value(const QString& name) const;  // empty when absent
    bool contains(const QString& name) const;

    // Forgets everything; used by tests that run start-up more than once.
    void reset();

private:
    const QHash<QString, QString>& checkedValues() const;

    QHash<QString, QString> values_;
    bool initialized_ = false;
};

}  // namespace oravel
