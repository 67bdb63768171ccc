/*
 * Checks the registry through which platform services are found. The generated registration fills
 * it with a fixed list of names, services are then looked up by their type, and a repeated name or
 * a required type that is absent ends in an exception. A last test looks at the version data the
 * build supplies.
 */
#include "generated_plugin_registrant.h"

#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"

#include <gtest/gtest.h>

using namespace oravel;

namespace {

TEST(PluginRegistration, RegistersEveryPlatformServiceInItsFixedOrder)
{
    PluginRegistry registry;
    registerGeneratedPlugins(registry);
    // Comparing lists checks order as well as content, so adding, dropping or moving a
    // registration means changing this list too.
    EXPECT_EQ(registry.names(),
              (QStringList{"document_store", "document_store_changes", "server_functions", "connectivity",
                           "internet_reachability", "app_check", "account_service", "account_session", "backend_core",
                           "package_info", "preference_store", "url_opener"}));
    EXPECT_NE(registry.find<DocumentStoreService>(), nullptr);
    EXPECT_NE(registry.find<AccountService>(), nullptr);
    EXPECT_NE(registry.find<PackageInfo>(), nullptr);
    EXPECT_NE(registry.find<PreferenceStore>(), nullptr);
    EXPECT_NE(registry.find<UrlOpener>(), nullptr);
}

TEST(PluginRegistration, TwiceUnderOneNameOrMissingIsRefused)
{
    PluginRegistry registry;
    registry.add(QStringLiteral("url_opener"), std::make_shared<UrlOpener>());
    EXPECT_THROW(registry.add(QStringLiteral("url_opener"), std::make_shared<UrlOpener>()), std::logic_error);
    // Only a UrlOpener was added, so requiring another type throws.
    EXPECT_THROW(registry.require<PackageInfo>(), PluginRegistry::Missing);
}

TEST(PackageInfo, CarriesTheBuildsVersionAndNumber)
{
    PackageInfo info;
    EXPECT_FALSE(info.version().isEmpty());
    EXPECT_FALSE(info.buildNumber().isEmpty());
    // Only the shape is checked, so a new version number needs no change here.
    EXPECT_TRUE(info.version().contains(QLatin1Char('.')));
}

}  // namespace
