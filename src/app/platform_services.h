#pragma once

namespace oravel {

class AccountService;
class ChangeFeed;
class DocumentStoreService;
class FunctionsService;
class PreferenceStore;

// The platform services the runner registered, for records and screens.
// Each is a programming error to ask for before registration.
DocumentStoreService& documentStore();
ChangeFeed& documentChanges();
AccountService& accountService();
FunctionsService& serverFunctions();
PreferenceStore& preferenceStore();

}  // namespace oravel
