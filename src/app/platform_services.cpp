/*
 * Resolves each platform service by its interface type in the global plugin registry. The lookup
 * runs on every call and nothing is cached here, so callers get what the registry holds at that
 * moment.
 */
#include "app/platform_services.h"

#include "platform/backend/account_service.h"
#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/functions_service.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"

namespace oravel {

DocumentStoreService& documentStore()
{
    return PluginRegistry::global().require<DocumentStoreService>();
}

ChangeFeed& documentChanges()
{
    return PluginRegistry::global().require<ChangeFeed>();
}

AccountService& accountService()
{
    return PluginRegistry::global().require<AccountService>();
}

FunctionsService& serverFunctions()
{
    return PluginRegistry::global().require<FunctionsService>();
}

PreferenceStore& preferenceStore()
{
    return PluginRegistry::global().require<PreferenceStore>();
}

}  // namespace oravel
