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

// sodium_init returns 1 when the library is already running, so just a negative result is a
// failure and repeated calls do no harm.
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
  dummyHash_ = standIn(opsLimit_, memLimit_);
}

// Verifying costs the same for any salt and digest under the parameters the
// string names, so random ones serve; hashing a password for it would spend
// one whole hash each time the server starts.
QString PasswordHasher::standIn(std::uint64_t opsLimit, std::size_t memLimitBytes) {
  // Being static, standIn can run before a PasswordHasher exists, so it starts the library itself.
  requireSodium();
  unsigned char salt[crypto_pwhash_SALTBYTES];
  unsigned char digest[32];
  randombytes_buf(salt, sizeof(salt));
  randombytes_buf(digest, sizeof(digest));
  const auto base64 = [](const unsigned char* bytes, size_t size) {
    const int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    // The length counts the closing NUL: 16 salt bytes give 22 characters plus one. fromLatin1
    // below stops at that NUL.
    QByteArray text(static_cast<qsizetype>(sodium_base64_ENCODED_LEN(size, variant)), '\0');
    sodium_bin2base64(text.data(), static_cast<size_t>(text.size()), bytes, size, variant);
    return QString::fromLatin1(text.constData());
  };
  // The m field is in KiB, so 67108864 bytes become m=65536.
  return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
      .arg(memLimitBytes / 1024)
      .arg(opsLimit)
      .arg(base64(salt, sizeof(salt)), base64(digest, sizeof(digest)));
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
  // A malformed stored string also gives a nonzero result, so it reads as a wrong password, not as
  // an error.
  return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
         0;
}

void PasswordHasher::verifyDummy(const QString& password) const { (void)verify(dummyHash_, password); }

}  // namespace oravel::backend
