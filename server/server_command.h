#pragma once

#include <QStringList>

namespace oravel::server {

// The command line of oravel-server: `serve` runs the backend until SIGINT
// or SIGTERM, `seed` fills a data folder with generated content.
class ServerCommand {
 public:
  // Returns the process exit code.
  static int run(const QStringList& arguments);

 private:
  static int serve(const QStringList& arguments);
  static int seed(const QStringList& arguments);
  static int usage(const QString& problem);
  static QString usageText();
};

}  // namespace oravel::server
