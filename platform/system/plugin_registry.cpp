/*
 * Holds named QObject services in registration order. add() uses get() to refuse a second entry of
 * the same name.
 */
#include "platform/system/plugin_registry.h"

namespace oravel {

PluginRegistry& PluginRegistry::global()
{
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::add(const QString& name, std::shared_ptr<QObject> plugin)
{
    // With null refused here, a nullptr from get() means that the name is unknown.
    if (!plugin)
        throw std::invalid_argument("A plug-in must not be null");
    if (get(name))
        throw std::logic_error("Plug-in registered twice: " + name.toStdString());
    entries_.push_back({name, std::move(plugin)});
}

QStringList PluginRegistry::names() const
{
    QStringList result;
    for (const auto& entry : entries_)
        result << entry.name;
    return result;
}

QObject* PluginRegistry::get(const QString& name) const
{
    for (const auto& entry : entries_)
        if (entry.name == name)
            return entry.plugin.get();
    return nullptr;
}

void PluginRegistry::clear()
{
    // A plug-in nobody else holds is destroyed here, so pointers from get() may dangle afterwards.
    entries_.clear();
}

}  // namespace oravel
