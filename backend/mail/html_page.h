#pragma once

#include <QByteArray>

namespace oravel::backend {

// A web page the server answers with (mailbox, reports, account actions).
struct HtmlPage {
  int status = 200;
  QByteArray html;  // UTF-8
};

}  // namespace oravel::backend
