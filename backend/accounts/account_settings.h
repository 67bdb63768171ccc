#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace oravel::backend {

// Tunables of the account service. Defaults suit a real server; tests
// choose a cheaper password hash and shorter waits through the same fields.
struct AccountSettings {
  QString projectId = QStringLiteral("oravel");
  // Argon2id cost of one password hash: 2 passes over 64 MiB.
  std::uint64_t argonOpsLimit = 2;
  std::size_t argonMemLimitBytes = std::size_t{64} << 20;
  // Sign-in failures answer alike whether the address exists or not, and a
  // reset request for an unknown address looks like a sent one.
  bool enumerationProtection = true;
  int idTokenSeconds = 3600;
  int recentSignInSeconds = 300;   // e-mail or password changes need a sign-in this recent
  int verifyCodeSeconds = 3 * 24 * 3600;
  int resetCodeSeconds = 3600;
  // Failed sign-ins per address and client origin within the window:
  // slowed after the first few, refused after more.
  int throttleSlowAfter = 3;
  int throttleLockAfter = 10;
  int throttleWindowSeconds = 15 * 60;
  int throttleBaseDelayMs = 250;
  int throttleMaxDelayMs = 2000;
  // Sign-up attempts per client origin and hour (answered or not: probing
  // which addresses exist counts too), and new accounts per hour in all.
  int signUpAttemptsPerOriginPerHour = 20;
  int signUpsPerHour = 200;
  // Account mail (verification, reset, change notices) to one address and
  // hour, whichever accounts ask for it.
  int accountMailsPerRecipientPerHour = 10;
  // Reverse proxies in front of the server whose X-Forwarded-For is
  // believed for the client's address (ClientOrigin); none by default.
  QStringList trustedProxies;
  // Where the action pages are reached, for the links in mails,
  // e.g. "http://127.0.0.1:8080". Set by the server once it listens.
  QString publicBaseUrl;
};

}  // namespace oravel::backend
