#pragma once

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/backend_settings.h"

namespace oravel::backend {

class AccountStore;
class ActionPages;
class AccountDeletion;
class BackendServer;
class ContactMail;
class DocumentStore;
class FunctionsApi;
class IdentityApi;
class IdentityService;
class IssueReports;
class MemberLookup;
class OperatorKey;
class Outbox;
class RepliesCleanup;
class SecurityRules;
class WorkQueue;
struct HttpRequest;
struct HttpResponse;

// The backend's services beyond the documents: accounts and tokens, the
// access rules, the server functions, outgoing mail, and the web pages
// (mailbox, reports, account actions). `attach` puts the rules in front of
// the store and the routes on the server; purging of long-deleted accounts
// runs hourly on its own thread.
class BackendServices {
 public:
  BackendServices(const QString& dataDirectory, DocumentStore& store, BackendSettings settings);
  ~BackendServices();

  void attach(BackendServer& server);
  // Tells the account mails where the action pages are, once the server
  // listens (unless an address was configured).
  void serverStarted(const QString& host, int port);
  // The mailbox and reports pages' address with the operator key.
  QString mailboxPath() const;
  QString reportsPath() const;

  IdentityService& identity() { return *identity_; }
  Outbox& outbox() { return *outbox_; }
  AccountDeletion& deletion() { return *deletion_; }
  IssueReports& reports() { return *reports_; }

 private:
  HttpResponse operatorPage(const HttpRequest& request, bool mailbox) const;
  void purgeLoop();

  BackendSettings settings_;
  DocumentStore& store_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<Outbox> outbox_;
  std::unique_ptr<IdentityService> identity_;
  std::shared_ptr<SecurityRules> rules_;
  std::unique_ptr<MemberLookup> lookup_;
  std::unique_ptr<RepliesCleanup> replies_;
  std::unique_ptr<AccountDeletion> deletion_;
  std::unique_ptr<ContactMail> mail_;
  std::unique_ptr<IssueReports> reports_;
  std::unique_ptr<FunctionsApi> functions_;
  std::unique_ptr<IdentityApi> identityApi_;
  std::unique_ptr<ActionPages> actionPages_;
  std::unique_ptr<OperatorKey> operatorKey_;
  // Last, so it is gone (its work done) before what that work uses.
  std::unique_ptr<WorkQueue> passwordWork_;
  std::mutex purgeMutex_;
  std::condition_variable purgeWake_;
  bool stopping_ = false;
  std::thread purger_;
};

}  // namespace oravel::backend
