#include "generated_plugin_registrant.h"

#include "platform/preferences/preference_store.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"

#include <memory>

namespace oravel {

void registerGeneratedPlugins(PluginRegistry& registry)
{
    registry.add(QStringLiteral("package_info"), std::make_shared<PackageInfo>());
    registry.add(QStringLiteral("preference_store"), std::make_shared<PreferenceStore>());
    registry.add(QStringLiteral("url_opener"), std::make_shared<UrlOpener>());
}

}  // namespace oravel
