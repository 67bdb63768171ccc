#pragma once

#include <chrono>

#include "backend/http_exchange.h"

namespace oravel::backend {

class IdentityService;
class WorkQueue;

// The HTTP face of the account service: the Identity Toolkit calls at
// /identitytoolkit.googleapis.com/v1/accounts:<method> and token refresh at
// /securetoken.googleapis.com/v1/token, with the protocol's error bodies.
//
// Served by the HTTP server (a request that may be deferred), calls that
// hash passwords run on `passwordWork` and a failed sign-in's delay passes
// without a thread, so no worker waits for either; a full queue is
// answered 503 with Retry-After. Password-reset requests are answered a
// fixed time after they arrive, whether the address is known or not.
class IdentityApi {
 public:
  explicit IdentityApi(IdentityService& service, WorkQueue* passwordWork = nullptr)
      : service_(service), passwordWork_(passwordWork) {}

  static bool serves(const QString& path);
  HttpResponse handle(const HttpRequest& request);

  // How long after its arrival a reset request is answered.
  static constexpr std::chrono::milliseconds kResetAnswerTime{60};

 private:
  // The answer now, on this thread; a failed sign-in's delay in `delayMs`.
  HttpResponse respond(const HttpRequest& request, int* delayMs);
  HttpResponse accounts(const HttpRequest& request, const QString& method, int* delayMs);
  HttpResponse token(const HttpRequest& request);
  HttpResponse onPasswordWork(const HttpRequest& request);

  IdentityService& service_;
  WorkQueue* passwordWork_;
};

}  // namespace oravel::backend
