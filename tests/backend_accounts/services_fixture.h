#pragma once

#include <functional>

#include "backend/document_store.h"
#include "backend/functions/functions_api.h"
#include "backend/rules/security_rules.h"
#include "core/error.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {

// The account service plus a document store guarded by the access rules
// and the server functions, all on one temporary data folder. Members
// Ann and Bob are signed up; Ann has a profile with the username Ann.Lee.
class ServicesFixture : public IdentityFixture {
 protected:
  struct Member {
    QString uid;
    QString idToken;
    QString refreshToken;
  };

  void SetUp() override;
  FunctionSettings functionSettings() const;
  void startFunctions(const FunctionSettings& settings);

  Member member(const QString& email);
  Caller as(const Member& m) const { return Caller{m.idToken}; }
  static Caller signedOut() { return Caller{}; }

  static core::ResourcePath path(const QString& p) { return core::ResourcePath::parse(p); }
  static core::FieldPath field(const char* f) { return core::FieldPath::parse(QString::fromUtf8(f)); }
  static core::FieldPath field(const QString& f) { return core::FieldPath::parse(f); }
  // A document path from its segments: doc({kUserProfiles, uid}).
  static core::ResourcePath doc(const QStringList& segments) { return core::ResourcePath::fromSegments(segments); }
  static core::ResourcePath profilePath(const Member& m);
  static core::Value text(const QString& s) { return core::Value::string(s); }
  static core::ValueMap author(const Member& m, const QString& username);
  // The author snippet the app writes: the member's id, username and display name.
  core::ValueMap snippetOf(const Member& m) const;
  // New content as the app writes it now, by `m`.
  core::ValueMap post(const Member& m) const;
  core::ValueMap comment(const Member& m, const QString& postId, const QString& responseId = QString()) const;
  core::ValueMap profile() const;

  // The status a call ends with, Ok when it succeeds.
  static core::StatusCode statusOf(const std::function<void()>& fn);
  // Every stored document, as text, for "nothing changed" checks.
  QString snapshot();

  // One callable function through its protocol handler.
  QJsonObject callFunction(const QString& name, const QJsonValue& data, const QString& idToken, int* status = nullptr);
  static QString statusName(const QJsonObject& answer) {
    return answer.value("error").toObject().value("status").toString();
  }

  std::unique_ptr<DocumentStore> documents_;
  std::shared_ptr<SecurityRules> rules_;
  std::unique_ptr<MemberLookup> lookup_;
  std::unique_ptr<RepliesCleanup> replies_;
  std::unique_ptr<AccountDeletion> deletion_;
  std::unique_ptr<ContactMail> mail_;
  std::unique_ptr<IssueReports> reports_;
  std::unique_ptr<FunctionsApi> functions_;
  Member ann_, bob_;
};

}  // namespace oravel::backend::testing
