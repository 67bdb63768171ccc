#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace oravel::backend {

// Where a request comes from, for limits per client: the connection's peer
// address, or, when the peer is a reverse proxy the operator named, the
// client address that proxy forwarded (the last one in X-Forwarded-For
// that is not itself a named proxy). A forwarded address from any other
// peer is ignored: every client can write that header.
class ClientOrigin {
 public:
  explicit ClientOrigin(const QStringList& trustedProxies = {});
  QString of(const QString& peerAddress, const QString& forwardedFor) const;
  // Whether the peer is one of the named proxies.
  bool trusts(const QString& peerAddress) const { return proxies_.contains(canonical(peerAddress)); }
  static bool isAddress(const QString& text) { return !canonical(text).isEmpty(); }

 private:
  // The canonical text of an IP address ("::ffff:10.0.0.1" is "10.0.0.1"), empty when it is none.
  static QString canonical(const QString& address);

  QSet<QString> proxies_;
};

}  // namespace oravel::backend
