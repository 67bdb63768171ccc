#include "backend/accounts/password_hasher.h"

#include <sodium.h>

#include "core/error.h"

namespace oravel::backend {

namespace {

// Holds one of the hashing slots for a scope.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<PasswordHasher::kConcurrentHashes>& s) : s_(s) { s_.acquire(); }
  ~Slot() { s_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<PasswordHasher::kConcurrentHashes>& s_;
};

void requireSodium() {
  if (sodium_init() < 0) throw core::Error(core::StatusCode::Internal, QStringLiteral("libsodium cannot start"));
}

}  // namespace

PasswordHasher::PasswordHasher(std::uint64_t opsLimit, std::size_t memLimitBytes)
    : opsLimit_(opsLimit),
      memLimit_(memLimitBytes),
      slots_(std::make_unique<std::counting_semaphore<kConcurrentHashes>>(kConcurrentHashes)) {
  requireSodium();
  if (opsLimit_ < crypto_pwhash_OPSLIMIT_MIN || memLimit_ < crypto_pwhash_MEMLIMIT_MIN)
    throw core::Error(core::StatusCode::InvalidArgument, QStringLiteral("Argon2id parameters below the minimum"));
  dummyHash_ = hash(QStringLiteral("not a password of anyone"));
}

QString PasswordHasher::hash(const QString& password) const {
  const QByteArray utf8 = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  const Slot slot(*slots_);
  if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw core::Error(core::StatusCode::ResourceExhausted, QStringLiteral("Not enough memory to hash a password"));
  return QString::fromLatin1(out);
}

bool PasswordHasher::verify(const QString& encodedHash, const QString& password) const {
  const QByteArray stored = encodedHash.toLatin1();
  const QByteArray utf8 = password.toUtf8();
  const Slot slot(*slots_);
  return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
         0;
}

void PasswordHasher::verifyDummy(const QString& password) const { (void)verify(dummyHash_, password); }

}  // namespace oravel::backend
