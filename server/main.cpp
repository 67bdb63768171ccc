/*
 * Creates the Qt core application and returns the exit code of ServerCommand.
 */
#include <QCoreApplication>

#include "server/server_command.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("oravel-server"));
  return oravel::server::ServerCommand::run(QCoreApplication::arguments());
}
