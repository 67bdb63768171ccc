/*
 * Gives the rules a uniform view of a request: the fields before and after it, the difference
 * between them, and what another write of the commit does to a field. A refusal leaves as a
 * PermissionDenied error.
 */
#include "backend/rules/rule_context.h"

#include "core/error.h"

namespace oravel::backend {

namespace {
// Lets `before` and `after` return a reference when the request has no stored or incoming fields.
const core::ValueMap kEmpty;
}

const core::ValueMap& RuleContext::before() const { return request.existing ? request.existing->fields : kEmpty; }

const core::ValueMap& RuleContext::after() const { return request.incoming ? *request.incoming : kEmpty; }

QSet<QString> RuleContext::changedFields() const {
  QSet<QString> changed;
  const core::ValueMap& a = before();
  const core::ValueMap& b = after();
  for (auto it = a.cbegin(); it != a.cend(); ++it) {
    // `contains` is asked as well, because `value` gives a default for a missing key and a removed
    // null could look unchanged.
    if (!b.contains(it.key()) || !(b.value(it.key()) == it.value())) changed.insert(it.key());
  }
  for (auto it = b.cbegin(); it != b.cend(); ++it) {
    if (!a.contains(it.key())) changed.insert(it.key());
  }
  return changed;
}

void RuleContext::deny(const QString& why) {
  throw core::Error(core::StatusCode::PermissionDenied,
                    why.isEmpty() ? QStringLiteral("Missing or insufficient permissions.")
                                  : QStringLiteral("Missing or insufficient permissions: ") + why);
}

std::optional<QString> RuleContext::text(const core::ValueMap& fields, const QString& key) {
  const auto it = fields.constFind(key);
  if (it == fields.cend() || it->kind() != core::Value::Kind::String) return std::nullopt;
  return it->toString();
}

std::optional<core::Value> RuleContext::writtenField(const core::Write& write, const QString& field) {
  if (write.kind != core::Write::Kind::Update) return std::nullopt;
  if (write.updateMask) {
    bool masked = false;
    // Only a path of exactly this one segment counts; a mask on something nested inside the field
    // does not.
    for (const auto& path : *write.updateMask) masked = masked || path.segments() == QStringList{field};
    if (!masked) return std::nullopt;
  }
  return write.fields.value(field);
}

}  // namespace oravel::backend
