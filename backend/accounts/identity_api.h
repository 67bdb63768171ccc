#pragma once

#include "backend/http_exchange.h"

namespace oravel::backend {

class IdentityService;

// The HTTP face of the account service: the Identity Toolkit calls at
// /identitytoolkit.googleapis.com/v1/accounts:<method> and token refresh at
// /securetoken.googleapis.com/v1/token, with the protocol's error bodies.
class IdentityApi {
 public:
  explicit IdentityApi(IdentityService& service) : service_(service) {}

  static bool serves(const QString& path);
  HttpResponse handle(const HttpRequest& request);

 private:
  HttpResponse accounts(const HttpRequest& request, const QString& method);
  HttpResponse token(const HttpRequest& request);

  IdentityService& service_;
};

}  // namespace oravel::backend
