#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "backend/access_policy.h"
#include "core/document.h"
#include "core/write.h"

namespace oravel::backend {

// Everything one rule decision looks at: the request, who is asking (no uid:
// signed out), the other writes of the same commit, and a reader for
// documents the rule consults (a comment's post, say).
struct RuleContext {
  using DocumentReader = std::function<std::optional<core::Document>(const core::ResourcePath&)>;

  const AccessRequest& request;
  std::optional<QString> uid;
  const QList<core::Write>* commit = nullptr;
  const DocumentReader& reader;
  qint64 nowMs = 0;  // the server's time, milliseconds since the epoch

  bool signedIn() const { return uid.has_value(); }
  const QStringList& segments() const { return request.path.segments(); }
  const core::ValueMap& before() const;
  const core::ValueMap& after() const;
  // Top-level fields whose value differs between the stored and the new state.
  QSet<QString> changedFields() const;

  [[noreturn]] static void deny(const QString& why = QString());
  static void require(bool condition, const QString& why = QString()) {
    if (!condition) deny(why);
  }
  // The text at `key` of a map, or none when it is absent or not text.
  static std::optional<QString> text(const core::ValueMap& fields, const QString& key);
  // What a write of the commit sets a top-level field to: none when the
  // write does not touch it, null when it removes it.
  static std::optional<core::Value> writtenField(const core::Write& write, const QString& field);
};

}  // namespace oravel::backend
