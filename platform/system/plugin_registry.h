#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace oravel {

// The platform services the runner registers, in its fixed order, and the app
// looks up. One registry lives for the whole process.
class PluginRegistry {
public:
    struct Missing : std::logic_error {
        using std::logic_error::logic_error;
    };

    static PluginRegistry& global();

    void add(const QString& name, std::shared_ptr<QObject> plugin);
    QStringList names() const;
    QObject* get(const QString& name) const;
    void clear();

    // The first registered plug-in of that type, or nullptr.
    template <class T>
    T* find() const
    {
        for (const auto& entry : entries_)
            if (auto* typed = qobject_cast<T*>(entry.plugin.get()))
                return typed;
        return nullptr;
    }

    // Like find, but a missing plug-in is a programming error.
    template <class T>
    T& require() const
    {
        if (T* typed = find<T>())
            return *typed;
        throw Missing(std::string("No plug-in registered for ") + T::staticMetaObject.className());
    }

private:
    struct Entry {
        QString name;
        std::shared_ptr<QObject> plugin;
    };
    std::vector<Entry> entries_;
};

}  // namespace oravel
