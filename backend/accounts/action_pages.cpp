/*
 * Serves the web pages behind mailed account links. A GET either applies a verification code or
 * shows a form; the form's POST then carries out the reset or the recovery. Nothing is remembered
 * between the two requests: the mode and the code travel in hidden fields, and the service judges
 * the code again. Refusals arrive from IdentityService as IdentityError and become a page with
 * status 400, and text from requests or errors is escaped before it enters the HTML.
 */
#include "backend/accounts/action_pages.h"

#include <QUrlQuery>

#include "backend/accounts/credential_rules.h"
#include "backend/accounts/identity_error.h"
#include "backend/accounts/identity_service.h"
#include "backend/mail/html_text.h"

namespace oravel::backend {

namespace {

// Turns an error code into a sentence for the reader; codes without a sentence of their own are
// shown as they are.
QString explanation(const IdentityError& e) {
  if (e.code() == QLatin1String("EXPIRED_OOB_CODE")) return QStringLiteral("This link has expired.");
  if (e.code() == QLatin1String("INVALID_OOB_CODE"))
    return QStringLiteral("This link is not valid: it may be malformed, or it has already been used.");
  // Takes what follows the first separator: "WEAK_PASSWORD : Too short" gives "Too short". A
  // message without the separator would give an empty text.
  if (e.code() == QLatin1String("WEAK_PASSWORD")) return e.message().section(QStringLiteral(" : "), 1);
  return e.code();
}

// The raw code goes into data-code beside the readable sentence. Passing the texts to one arg()
// call fills the placeholders in a single pass, so a "%1" inside a text is not replaced in turn.
HtmlPage failurePage(const QString& title, const IdentityError& e) {
  return HtmlText::page(title,
                        QStringLiteral("<h1>%1</h1><p id=\"result\" class=\"error\" data-outcome=\"failed\" "
                                       "data-code=\"%2\">%3</p>")
                            .arg(HtmlText::escape(title), HtmlText::escape(e.code()), HtmlText::escape(explanation(e))),
                        400);
}

// Form encoding writes a space as "+", which QUrlQuery leaves alone. The replacement has to come
// before the percent-decoding, so that a typed plus survives: "a%2Bb+c" becomes "a+b c".
QUrlQuery formOf(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  text.replace(u'+', u' ');
  return QUrlQuery(text);
}

}  // namespace

bool ActionPages::serves(const QString& path) { return path == QLatin1String(kPath); }

HtmlPage ActionPages::handle(const HttpRequest& request) {
  if (request.method == QLatin1String("POST")) {
    const QUrlQuery form = formOf(request.body);
    // FullyDecoded matters for the values used below: the default form keeps some sequences
    // encoded, such as "%25", which would alter a password with a percent sign. The mode is only
    // compared with plain words.
    if (form.queryItemValue(QStringLiteral("mode")) == QLatin1String("recoverEmail"))
      return recover(form.queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded));
    if (form.queryItemValue(QStringLiteral("mode")) == QLatin1String("resetPassword"))
      return reset(form.queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded),
                   form.queryItemValue(QStringLiteral("newPassword"), QUrl::FullyDecoded));
  } else if (request.method == QLatin1String("GET")) {
    const QString mode = request.query.value(QStringLiteral("mode"));
    const QString code = request.query.value(QStringLiteral("oobCode"));
    if (mode == QLatin1String("verifyEmail")) return verifyEmail(code);
    if (mode == QLatin1String("resetPassword")) return resetForm(code);
    if (mode == QLatin1String("recoverEmail")) return recoverForm(code);
  }
  // Reached by an unknown mode, by another HTTP method, and by a mode sent with the wrong one,
  // such as a POST of verifyEmail.
  return HtmlText::page(QStringLiteral("Unknown action"),
                        QStringLiteral("<h1>Unknown action</h1><p id=\"result\" class=\"error\">This link is not "
                                       "one this server knows.</p>"),
                        404);
}

HtmlPage ActionPages::verifyEmail(const QString& code) {
  try {
    const QString email = service_.applyVerificationCode(code);
    return HtmlText::page(QStringLiteral("Your email has been verified"),
                          QStringLiteral("<h1>Your email has been verified</h1><p id=\"result\" class=\"ok\" "
                                         "data-outcome=\"verified\">You can now sign in with <b>%1</b>.</p>")
                              .arg(HtmlText::escape(email)));
  } catch (const IdentityError& e) {
    return failurePage(QStringLiteral("Try verifying your email again"), e);
  }
}

// Shows the form for a first GET and again after reset was refused a password, then with the
// problem text. The code is checked both times, so a link that expired in between leads to the
// failure page instead of a form that cannot succeed.
HtmlPage ActionPages::resetForm(const QString& code, const QString& problem) {
  QString email;
  try {
    email = service_.checkResetCode(code);
  } catch (const IdentityError& e) {
    return failurePage(QStringLiteral("Try resetting your password again"), e);
  }
  // Finished markup, inserted below without another escape; the problem text inside it is escaped
  // here.
  const QString error =
      problem.isEmpty() ? QString()
                        : QStringLiteral("<p id=\"problem\" class=\"error\">%1</p>").arg(HtmlText::escape(problem));
  // The browser's length limits come from CredentialRules, but the sentence under the form spells
  // out 8 and 64 and has to be changed along with them. A form shown again after a refused
  // password answers 400, a first one 200.
  return HtmlText::page(
      QStringLiteral("Reset your password"),
      QStringLiteral("<h1>Reset your password</h1><p>for <b>%1</b></p>%2"
                     "<form method=\"post\" action=\"%3\"><input type=\"hidden\" name=\"mode\" value=\"resetPassword\">"
                     "<input type=\"hidden\" name=\"oobCode\" value=\"%4\">"
                     "<label>New password <input id=\"newPassword\" type=\"password\" name=\"newPassword\" "
                     "autocomplete=\"new-password\" required minlength=\"%5\" maxlength=\"%6\"></label> "
                     "<button type=\"submit\">Save</button></form>"
                     "<p>8 to 64 characters: letters, digits, punctuation and a few symbols.</p>")
          .arg(HtmlText::escape(email), error, QLatin1String(kPath), HtmlText::escape(code),
               QString::number(CredentialRules::kMinPasswordLength), QString::number(CredentialRules::kMaxPasswordLength)),
      problem.isEmpty() ? 200 : 400);
}

HtmlPage ActionPages::reset(const QString& code, const QString& newPassword) {
  try {
    service_.applyPasswordReset(code, newPassword);
  } catch (const IdentityError& e) {
    // Only a fault in the password leads back to the form, where the reader can try again with the
    // same code; other refusals end on the failure page. MISSING_PASSWORD gets its text here
    // because explanation would return the bare code.
    if (e.code() == QLatin1String("WEAK_PASSWORD") || e.code() == QLatin1String("MISSING_PASSWORD"))
      return resetForm(code, e.code() == QLatin1String("MISSING_PASSWORD") ? QStringLiteral("Enter a new password.")
                                                                            : explanation(e));
    return failurePage(QStringLiteral("Try resetting your password again"), e);
  }
  return HtmlText::page(QStringLiteral("Password changed"),
                        QStringLiteral("<h1>Password changed</h1><p id=\"result\" class=\"ok\" "
                                       "data-outcome=\"reset\">You can now sign in with your new password.</p>"));
}

HtmlPage ActionPages::recoverForm(const QString& code) {
  QString email;
  try {
    // Only looks the code up, to name the address that would come back; the change itself waits
    // for the POST handled by recover.
    email = service_.checkRecoveryCode(code);
  } catch (const IdentityError& e) {
    return failurePage(QStringLiteral("Try changing your email back again"), e);
  }
  return HtmlText::page(
      QStringLiteral("Change your sign-in email back"),
      QStringLiteral("<h1>Change your sign-in email back</h1><p>Your account will sign in with <b>%1</b> again, and "
                     "every device signed in to it will be signed out.</p>"
                     "<form method=\"post\" action=\"%2\"><input type=\"hidden\" name=\"mode\" value=\"recoverEmail\">"
                     "<input type=\"hidden\" name=\"oobCode\" value=\"%3\">"
                     "<button type=\"submit\">Change it back</button></form>")
          .arg(HtmlText::escape(email), QLatin1String(kPath), HtmlText::escape(code)));
}

HtmlPage ActionPages::recover(const QString& code) {
  QString email;
  try {
    // An accepted form does not guarantee success: the code may have become void since recoverForm
    // checked it, and the refusal then shows as a failure page.
    email = service_.applyRecoveryCode(code);
  } catch (const IdentityError& e) {
    return failurePage(QStringLiteral("Try changing your email back again"), e);
  }
  return HtmlText::page(QStringLiteral("Your sign-in email was changed back"),
                        QStringLiteral("<h1>Your sign-in email was changed back</h1><p id=\"result\" class=\"ok\" "
                                       "data-outcome=\"recovered\">Sign in with <b>%1</b>; every other session was "
                                       "signed out. Change your password if you think someone else knows it.</p>")
                            .arg(HtmlText::escape(email)));
}

}  // namespace oravel::backend
