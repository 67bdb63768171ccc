#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "core/document.h"
#include "core/query.h"
#include "core/write.h"

namespace oravel::core {

// The database part of a resource name: projects/{project}/databases/{database}.
struct DatabaseName {
  QString project = QStringLiteral("oravel");
  QString database = QStringLiteral("(default)");
  // "projects/p/databases/d/documents"
  QString documentsRoot() const;
};

// The JSON form of the document store's REST protocol, both directions:
// values, documents, resource names, structured queries and writes. Enums
// are read as names or numbers and written as names. Every decoder throws
// Error(INVALID_ARGUMENT) with a message naming the offending part.
class RestCodec {
 public:
  static constexpr int kMaxDepth = 20;  // nested maps and arrays in one value

  static QJsonObject encodeValue(const Value& value);
  static Value decodeValue(const QJsonValue& json);
  static QJsonObject encodeFields(const ValueMap& fields);
  static ValueMap decodeFields(const QJsonValue& json);

  // "projects/p/databases/d/documents/posts/abc" <-> path "posts/abc".
  static QString encodeName(const DatabaseName& db, const ResourcePath& path);
  static ResourcePath decodeName(const QString& name, DatabaseName* db = nullptr);

  static QJsonObject encodeDocument(const DatabaseName& db, const Document& doc);
  static Document decodeDocument(const QJsonObject& json);

  // `parent` is the root or a document path; the query's own parent is set from it.
  static Query decodeStructuredQuery(const QJsonValue& json, const ResourcePath& parent);
  static QJsonObject encodeStructuredQuery(const Query& query);

  static Write decodeWrite(const QJsonValue& json);
  static QJsonObject encodeWrite(const DatabaseName& db, const Write& write);

  static QList<FieldPath> decodeFieldPaths(const QJsonValue& json);
};

}  // namespace oravel::core
