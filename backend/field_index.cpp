#include "backend/field_index.h"

#include <QCryptographicHash>
#include <QStringList>

#include "core/schema.h"

namespace oravel::backend {

QString FieldIndex::keyExpression(const core::FieldPath& field) {
  QString literal = field.toString();
  literal.replace(u'\'', QStringLiteral("''"));
  return QStringLiteral("okey(fields,'%1')").arg(literal);
}

QString FieldIndex::name() const {
  QStringList parts;
  for (const auto& f : fields) parts.append(f.toString());
  const QByteArray hash = QCryptographicHash::hash(parts.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("field_index_") + QString::fromLatin1(hash.left(16));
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
