/*
 * Measures the texts of a post or comment and refuses the document at the first one over its
 * limit. check() measures top-level fields by their whole content through textSize(), then looks
 * into the experience map for two descriptions with tighter limits of their own.
 */
#include "backend/rules/content_limits.h"

#include "backend/rules/rule_context.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

using K = core::Value::Kind;
namespace content = schema::content;

// Characters of every key and text in a value.
qint64 textSize(const core::Value& value) {
  // Sizes are UTF-16 units, as QString counts them. The map {a: "xyz", n: null} gives 1 + 3 + 1 +
  // 8 = 13.
  switch (value.kind()) {
    case K::String: return value.toString().size();
    case K::Array: {
      qint64 total = 0;
      // One extra per element makes an array of empty texts count too: three of them give 3.
      for (const auto& v : value.toArray()) total += 1 + textSize(v);
      return total;
    }
    case K::Map: {
      qint64 total = 0;
      const core::ValueMap map = value.toMap();
      for (auto it = map.cbegin(); it != map.cend(); ++it) total += it.key().size() + textSize(it.value());
      return total;
    }
    default: return 8;
  }
}

void requireAtMost(const core::ValueMap& fields, const QString& field, qint64 limit) {
  const auto it = fields.constFind(field);
  // An absent field passes; whether it is required is decided in ContentRules.
  if (it == fields.cend()) return;
  RuleContext::require(textSize(*it) <= limit, QStringLiteral("%1 is longer than %2 characters").arg(field).arg(limit));
}

std::optional<QString> nestedText(const core::ValueMap& fields, const QString& outer, const QString& inner) {
  const auto map = fields.constFind(outer);
  if (map == fields.cend() || map->kind() != K::Map) return std::nullopt;
  return RuleContext::text(map->toMap(), inner);
}

}  // namespace

void ContentLimits::check(const core::ValueMap& fields, Kind kind) {
  requireAtMost(fields, content::kBody, kind == Kind::Post ? kPostBody : kCommentBody);
  requireAtMost(fields, content::kAttribution, kAttribution);
  requireAtMost(fields, content::kStatusContext, kStatusContext);
  requireAtMost(fields, content::kStatus, kShortText);
  requireAtMost(fields, schema::post::kTitle, kTitle);
  requireAtMost(fields, schema::post::kCategory, kShortText);
  const auto experience = fields.constFind(schema::post::kExperience);
  // Null or another kind has no parts to measure; ContentRules::requireFieldKinds() judges the
  // kind.
  if (experience == fields.cend() || experience->kind() != K::Map) return;
  requireAtMost(fields, schema::post::kExperience, kExperience);
  const core::ValueMap parts = experience->toMap();
  const auto where = nestedText(parts, schema::experience::kPlaceAddress, schema::placeAddress::kDescription);
  // These characters also count towards kExperience, so both limits apply to them.
  RuleContext::require(!where || where->size() <= kWhere,
                       QStringLiteral("the place description is longer than %1 characters").arg(kWhere));
  const auto when = nestedText(parts, schema::experience::kDateTime, schema::dateTime::kDescription);
  RuleContext::require(!when || when->size() <= kWhen,
                       QStringLiteral("the time description is longer than %1 characters").arg(kWhen));
}

}  // namespace oravel::backend
