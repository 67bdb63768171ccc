#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <semaphore>

namespace oravel::backend {

// Argon2id password hashes in the self-describing encoded form, so a hash
// made with other parameters still verifies. At most a few hashes run at
// once, so a burst of sign-ins cannot claim the memory of every worker.
class PasswordHasher {
 public:
  PasswordHasher(std::uint64_t opsLimit, std::size_t memLimitBytes);

  QString hash(const QString& password) const;
  bool verify(const QString& encodedHash, const QString& password) const;
  // Spends the time of one verification, so an unknown address answers as
  // slowly as a known one.
  void verifyDummy(const QString& password) const;

  // An encoded hash with these parameters that no password is known to
  // match: what verifyDummy verifies against.
  static QString standIn(std::uint64_t opsLimit, std::size_t memLimitBytes);

  static constexpr int kConcurrentHashes = 4;

 private:
  std::uint64_t opsLimit_;
  std::size_t memLimit_;
  QString dummyHash_;
  std::unique_ptr<std::counting_semaphore<kConcurrentHashes>> slots_;
};

}  // namespace oravel::backend
