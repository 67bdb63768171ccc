/*
 * Builds the account, mail, rules and functions services on one data folder and connects them to a
 * document store and an HTTP server. The constructor creates the parts in dependency order,
 * installs the access rules in the store and starts a thread that purges expired accounts. attach
 * then maps URL paths to the APIs and pages, and serverStarted supplies the address for links once
 * the port is known. The route handlers point back into this object, so it must outlive the
 * serving of requests.
 */
#include "backend/backend_services.h"

#include <algorithm>

#include <QDir>
#include <QLoggingCategory>

#include "backend/accounts/account_store.h"
#include "backend/accounts/action_pages.h"
#include "backend/accounts/identity_api.h"
#include "backend/accounts/identity_service.h"
#include "backend/backend_server.h"
#include "backend/document_store.h"
#include "backend/functions/functions_api.h"
#include "backend/mail/html_text.h"
#include "backend/mail/mailbox_page.h"
#include "backend/mail/operator_key.h"
#include "backend/mail/outbox.h"
#include "backend/rules/security_rules.h"
#include "backend/work_queue.h"

Q_LOGGING_CATEGORY(lcBackendServices, "BackendServices")

namespace oravel::backend {

namespace {

// One core is left to the request workers: a sign-in burst then takes at
// most the others.
int hashingThreads() {
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 1. With 3
  // cores the result is 2, with 8 it is 4, since more threads would just wait for a hashing slot.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, PasswordHasher::kConcurrentHashes);
}

// Pages hold one-time codes in their address and mail in their body:
// no framing, no scripts, no referrer, no caching.
HttpResponse fromPage(const HtmlPage& page) {
  HttpResponse response;
  response.status = page.status;
  response.body = page.html;
  response.contentType = "text/html; charset=UTF-8";
  response.headers = {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'"},
                      {"X-Frame-Options", "DENY"},
                      {"Referrer-Policy", "no-referrer"},
                      {"Cache-Control", "no-store"},
                      {"X-Content-Type-Options", "nosniff"}};
  return response;
}

constexpr auto kPurgeInterval = std::chrono::hours(1);

}  // namespace

BackendServices::BackendServices(const QString& dataDirectory, DocumentStore& store, BackendSettings settings)
    : settings_(std::move(settings)), store_(store) {
  const QDir data(dataDirectory);
  // The folder has to exist first: the signing key is created with a plain open, which makes a
  // file but no missing folders.
  QDir().mkpath(dataDirectory);
  accounts_ = std::make_unique<AccountStore>(dataDirectory);
  outbox_ = std::make_unique<Outbox>(data.filePath(QStringLiteral("outbox")), settings_.mailFrom, settings_.smtp);
  const QString keyFile =
      settings_.signingKeyFile.isEmpty() ? data.filePath(QStringLiteral("signing.key")) : settings_.signingKeyFile;
  identity_ = std::make_unique<IdentityService>(*accounts_, TokenSigner::fromKeyFile(keyFile), *outbox_, settings_.accounts);
  // The rules' callbacks capture plain pointers to the store and the identity service, so both
  // must live as long as the rules can be asked.
  DocumentStore* documents = &store_;
  IdentityService* identity = identity_.get();
  rules_ = std::make_shared<SecurityRules>(
      *identity_, [documents](const core::ResourcePath& p) { return documents->get(p); }, settings_.emulator,
      [identity] { return identity->nowMs(); }, settings_.rules);
  lookup_ = std::make_unique<MemberLookup>(store_, settings_.functions.lookupsPerMinute);
  replies_ = std::make_unique<RepliesCleanup>(store_);
  deletion_ = std::make_unique<AccountDeletion>(store_, *identity_, settings_.functions);
  mail_ = std::make_unique<ContactMail>(*outbox_, *identity_, settings_.functions);
  reports_ = std::make_unique<IssueReports>(data.filePath(QStringLiteral("reports")), *outbox_, *identity_, settings_.functions);
  functions_ = std::make_unique<FunctionsApi>(*identity_, FunctionsApi::Functions{*lookup_, *replies_, *deletion_, *mail_, *reports_});
  passwordWork_ = std::make_unique<WorkQueue>(QStringLiteral("Passwords"), hashingThreads(),
                                              std::max(0, settings_.passwordQueue));
  identityApi_ = std::make_unique<IdentityApi>(*identity_, passwordWork_.get());
  actionPages_ = std::make_unique<ActionPages>(*identity_);
  operatorKey_ = std::make_unique<OperatorKey>(OperatorKey::fromFile(data.filePath(QStringLiteral("operator.key"))));
  // Replaces the store's access policy, so requests are judged by these rules from here on.
  store_.setAccessPolicy(rules_);
  // Started last, because the loop uses deletion_ at once. It also matters for failures: if an
  // earlier step throws, the destructor does not run, and a thread still joinable at that point
  // would end the process.
  purger_ = std::thread([this] { purgeLoop(); });
}

BackendServices::~BackendServices() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the loop's test of
    // stopping_ and its wait, which would delay the join by up to an hour.
    std::lock_guard lock(purgeMutex_);
    stopping_ = true;
  }
  purgeWake_.notify_all();
  // The join comes before the members are destroyed, since a purge under way still uses them.
  purger_.join();
}

// Purges once right at the start, then hourly. The mutex guards stopping_ and is held around the
// test and the wait, not during the purge.
void BackendServices::purgeLoop() {
  std::unique_lock lock(purgeMutex_);
  while (!stopping_) {
    // With the lock released, the destructor can set stopping_ while a long purge runs.
    lock.unlock();
    try {
      // An exception leaving a thread's function would end the process, so a failed purge is
      // logged and tried again after the next interval.
      if (const int purged = deletion_->purgeExpired()) qCInfo(lcBackendServices) << "Purged" << purged << "deleted account(s)";
    } catch (const std::exception& e) {
      qCWarning(lcBackendServices) << "Purging deleted accounts failed:" << e.what();
    }
    lock.lock();
    purgeWake_.wait_for(lock, kPurgeInterval, [this] { return stopping_; });
  }
}

// Call before the server starts: route throws once it is running. Prefix routes are tried longest
// first, so their order here does not matter; the functions matcher is asked after them.
void BackendServices::attach(BackendServer& server) {
  server.setTrustedProxies(settings_.accounts.trustedProxies);
  const auto identity = [this](const HttpRequest& r) { return identityApi_->handle(r); };
  server.route(QStringLiteral("/identitytoolkit.googleapis.com/"), identity);
  server.route(QStringLiteral("/securetoken.googleapis.com/"), identity);
  server.route(QLatin1String(ActionPages::kPath), [this](const HttpRequest& r) { return fromPage(actionPages_->handle(r)); });
  server.route(QStringLiteral("/mailbox"), [this](const HttpRequest& r) { return operatorPage(r, true); });
  server.route(QStringLiteral("/reports"), [this](const HttpRequest& r) { return operatorPage(r, false); });
  server.route([](const QString& path) { return FunctionsApi::serves(path); },
               [this](const HttpRequest& r) { return functions_->handle(r); });
}

// Serves both operator pages. A wrong method and a wrong or missing key get the same 403 answer,
// and nothing is read from the outbox or reports before that test passes.
HttpResponse BackendServices::operatorPage(const HttpRequest& request, bool mailbox) const {
  if (request.method != QLatin1String("GET") || !operatorKey_->matches(request.query.value(QStringLiteral("key"))))
    return fromPage(HtmlText::page(QStringLiteral("Not allowed"),
                                   QStringLiteral("<h1>Not allowed</h1><p>This page needs the operator key kept in the "
                                                  "data folder's file operator.key.</p>"),
                                   403));
  if (mailbox) return fromPage(MailboxPage::render(outbox_->list(), QUrl(identity_->actionBaseUrl() + QLatin1String(ActionPages::kPath))));
  // A missing or non-numeric page parameter becomes 0.
  const int number = request.query.value(QStringLiteral("page")).toInt();
  // reportsPath already ends in ?key= and its value, so page links append &page=2 and stay
  // authorised.
  return fromPage(reports_->page(number, [this](int other) { return reportsPath() + QStringLiteral("&page=%1").arg(other); }));
}

// Call after start with the port it returned, as port 0 lets the system choose one. A configured
// public address takes precedence, and then nothing changes here.
void BackendServices::serverStarted(const QString& host, int port) {
  if (!settings_.accounts.publicBaseUrl.isEmpty()) return;
  // A server on every interface is reached by name; loopback is what the app uses.
  const bool anyAddress = host == QLatin1String("0.0.0.0") || host == QLatin1String("::");
  const QString shown = anyAddress ? QStringLiteral("127.0.0.1") : host.contains(u':') ? u'[' + host + u']' : host;
  identity_->setPublicBaseUrl(QStringLiteral("http://%1:%2").arg(shown).arg(port));
}

// The returned path contains the operator key, so treat it as a secret, for instance in logs.
QString BackendServices::mailboxPath() const { return QStringLiteral("/mailbox?key=") + operatorKey_->value(); }

QString BackendServices::reportsPath() const { return QStringLiteral("/reports?key=") + operatorKey_->value(); }

}  // namespace oravel::backend
