/*
 * Builds the SQL text that adds sort-key columns and composite indexes to the documents table.
 * Column and index names both come from one hash, so the same fields give the same names on each
 * run. The columns must be added before the statement from createSql is run, as that statement
 * names them.
 */
#include "backend/field_index.h"

#include <QCryptographicHash>
#include <QStringList>

#include "core/schema.h"

namespace oravel::backend {

namespace {

// Sixteen hex digits are 64 bits of the digest; being only 0-9 and a-f after a letter prefix, they
// need no quoting as an SQL name.
QString hashOf(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

}  // namespace

QString FieldIndex::keyExpression(const core::FieldPath& field) { return QStringLiteral("key_") + hashOf(field.toString()); }

QString FieldIndex::addColumnSql(const core::FieldPath& field) {
  return QStringLiteral("ALTER TABLE documents ADD COLUMN %1 BLOB").arg(keyExpression(field));
}

QString FieldIndex::name() const {
  QStringList parts;
  for (const auto& f : fields) parts.append(f.toString());
  return QStringLiteral("field_index_") + hashOf(parts.join(u'\n'));
}

QString FieldIndex::createSql() const {
  QStringList columns{QStringLiteral("parent")};
  for (const auto& f : fields) columns.append(keyExpression(f));
  columns.append(QStringLiteral("id"));
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON documents(%2)").arg(name(), columns.join(u','));
}

QList<FieldIndex> FieldIndex::defaults() {
  using core::FieldPath;
  namespace c = schema::content;
  return {
      {{FieldPath::parse(c::kStatus), FieldPath::parse(c::kDatePublished)}},
      {{FieldPath::parse(c::kAuthorIdPath), FieldPath::parse(c::kStatus), FieldPath::parse(c::kDatePublished)}},
      {{FieldPath::parse(c::kDatePublished)}},
  };
}

}  // namespace oravel::backend
