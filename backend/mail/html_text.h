#pragma once

#include <QString>

#include "backend/mail/html_page.h"

namespace oravel::backend {

// Building blocks of the server's plain web pages. Every text from outside
// goes through escape() before it becomes markup.
class HtmlText {
 public:
  static QString escape(const QString& text);
  // Escapes the text and turns its http(s) links into anchors.
  static QString linkified(const QString& text);
  // A whole document with the shared style around `body`.
  static HtmlPage page(const QString& title, const QString& body, int status = 200);
};

}  // namespace oravel::backend
