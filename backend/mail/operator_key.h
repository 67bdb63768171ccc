#pragma once

#include <QString>

namespace oravel::backend {

// The secret that opens the operator's pages (mailbox, reports): kept in a
// file of the data folder that only the owner can read, made on first use.
class OperatorKey {
 public:
  // Reads or creates the key file; throws Error(INTERNAL) when it cannot.
  static OperatorKey fromFile(const QString& path);

  QString value() const { return key_; }
  // Constant-time comparison with what a request presented.
  bool matches(const QString& presented) const;

 private:
  explicit OperatorKey(QString key) : key_(std::move(key)) {}
  QString key_;
};

}  // namespace oravel::backend
