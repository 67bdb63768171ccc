#pragma once

#include "backend/http_exchange.h"
#include "backend/mail/html_page.h"

namespace oravel::backend {

class IdentityService;

// The pages the links in account mails lead to, at /__/auth/action:
// verifying an address applies its code at once; resetting a password asks
// for the new one (with the app's password rules) and then applies it.
class ActionPages {
 public:
  explicit ActionPages(IdentityService& service) : service_(service) {}

  static bool serves(const QString& path);
  HtmlPage handle(const HttpRequest& request);

  static constexpr const char* kPath = "/__/auth/action";

 private:
  HtmlPage verifyEmail(const QString& code);
  HtmlPage resetForm(const QString& code, const QString& problem = QString());
  HtmlPage reset(const QString& code, const QString& newPassword);
  // Undoing an e-mail change asks first (a mail scanner's GET must not undo
  // it), then restores the address and signs the account out everywhere.
  HtmlPage recoverForm(const QString& code);
  HtmlPage recover(const QString& code);

  IdentityService& service_;
};

}  // namespace oravel::backend
