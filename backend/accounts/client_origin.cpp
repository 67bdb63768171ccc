/*
 * Works out which address a request counts against, by reducing the peer, the named proxies and
 * the forwarded hops to one canonical spelling so that they can be compared as text.
 */
#include "backend/accounts/client_origin.h"

#include <arpa/inet.h>

#include <cstring>

namespace oravel::backend {

ClientOrigin::ClientOrigin(const QStringList& trustedProxies) {
  for (const QString& proxy : trustedProxies) {
    const QString address = canonical(proxy.trimmed());
    // A name that is not an IP address is dropped, so a host name here has no effect.
    if (!address.isEmpty()) proxies_.insert(address);
  }
}

QString ClientOrigin::canonical(const QString& address) {
  const QByteArray text = address.toLatin1();
  char out[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (inet_pton(AF_INET, text.constData(), &v4) == 1) return QString::fromLatin1(inet_ntop(AF_INET, &v4, out, sizeof out));
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.constData(), &v6) != 1) return QString();
  static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  // An IPv4 address mapped into IPv6 keeps its four bytes after this 12-byte prefix.
  if (std::memcmp(v6.s6_addr, kMappedPrefix, sizeof kMappedPrefix) == 0) {
    std::memcpy(&v4, v6.s6_addr + 12, 4);
    return QString::fromLatin1(inet_ntop(AF_INET, &v4, out, sizeof out));
  }
  return QString::fromLatin1(inet_ntop(AF_INET6, &v6, out, sizeof out));
}

QString ClientOrigin::of(const QString& peerAddress, const QString& forwardedFor) const {
  const QString peer = canonical(peerAddress);
  if (peer.isEmpty() || !proxies_.contains(peer)) return peer.isEmpty() ? peerAddress : peer;
  // Each proxy appends the address it received from: read from the right.
  const QStringList hops = forwardedFor.split(u',');
  for (auto hop = hops.crbegin(); hop != hops.crend(); ++hop) {
    const QString address = canonical(hop->trimmed());
    if (address.isEmpty()) break;
    if (!proxies_.contains(address)) return address;
  }
  return peer;
}

}  // namespace oravel::backend
