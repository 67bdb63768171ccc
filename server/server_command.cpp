/*
 * Runs the server program's two commands, serve and seed. run() picks the command and passes the
 * remaining arguments on; each command declares its options, lets parse() deal with help and
 * common mistakes, and checks its numbers before it sets up a store. serve() then waits for a stop
 * signal, while seed() fills the store and prints a summary. Exit codes are 0 for success or help,
 * 1 for a core::Error and 2 for wrong usage.
 */
#include "server/server_command.h"

#include <csignal>
#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>

#include "backend/backend_server.h"
#include "backend/backend_settings.h"
#include "backend/content_seeder.h"
#include "backend/local_backend.h"
#include "backend/document_store.h"
#include "core/error.h"

namespace oravel::server {
namespace {

void print(const QString& line, FILE* to = stdout) {
  std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
  // Output to a pipe is buffered in blocks, so without the flush a program waiting for the address
  // that serve() prints might not see it while the server runs.
  std::fflush(to);
}

QCommandLineOption dataOption() {
  return {QStringLiteral("data"), QStringLiteral("Folder of the store (created when missing)."), QStringLiteral("DIR")};
}

// Parses `arguments` (command name first). Returns the exit code when the
// command is finished already: 0 after printing help, 2 after a problem.
std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments) {
  parser.addHelpOption();
  // parse() reports a problem back, where QCommandLineParser::process() would print it and end the
  // program itself.
  if (!parser.parse(arguments)) {
    print(parser.errorText(), stderr);
    return 2;
  }
  // Comes before the check for --data, so that "serve --help" works on its own.
  if (parser.isSet(QStringLiteral("help"))) {
    print(parser.helpText());
    return 0;
  }
  // An option left out and one given without text both read as empty, so one test covers them.
  if (parser.value(QStringLiteral("data")).isEmpty()) {
    print(QStringLiteral("--data DIR is required"), stderr);
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    print(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()), stderr);
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int ServerCommand::run(const QStringList& arguments) {
  // value(1) gives an empty string when there is no command, where at(1) would read past the end.
  const QString command = arguments.value(1);
  // Drops the command word but keeps the program name, which the parser expects first:
  // "oravel-server seed --posts 5" becomes "oravel-server --posts 5".
  const QStringList rest = QStringList{arguments.value(0)} + arguments.mid(2);
  if (command == u"--help" || command == u"-h" || command == u"help") {
    print(usageText());
    return 0;
  }
  if (command == u"--version" || command == u"-v") {
    print(QStringLiteral("oravel-server %1").arg(QStringLiteral(ORAVEL_VERSION)));
    return 0;
  }
  // A core::Error from either command becomes one line on stderr and exit code 1; other exception
  // types pass through.
  try {
    if (command == u"serve") return serve(rest);
    if (command == u"seed") return seed(rest);
  } catch (const core::Error& e) {
    print(QStringLiteral("oravel-server: %1").arg(e.message()), stderr);
    return 1;
  }
  // Reached when neither command matched, which includes an empty command line.
  return usage(command.isEmpty() ? QStringLiteral("no command given") : QStringLiteral("unknown command \"%1\"").arg(command));
}

QString ServerCommand::usageText() {
  return QStringLiteral(
      "usage: oravel-server serve --data DIR [--host 127.0.0.1] [--port N] [--emulator]\n"
      "                           [--settings FILE] [--public-url URL] [--smtp-host HOST]\n"
      "                           [--smtp-port N] [--smtp-user NAME] [--support-address ADDRESS]\n"
      "                           [--github-repository OWNER/NAME]\n"
      "       oravel-server seed --data DIR --posts N [--responses-per-post X]\n"
      "                          [--replies-per-response X] [--members N] [--seed N]\n"
      "       oravel-server --help | --version\n"
      "`oravel-server serve --help` and `oravel-server seed --help` describe each option.");
}

int ServerCommand::usage(const QString& problem) {
  // Both texts go into one arg() call, so a "%2" typed by the user inside the problem text is not
  // taken for a marker.
  print(QStringLiteral("oravel-server: %1\n%2").arg(problem, usageText()), stderr);
  return 2;
}

int ServerCommand::serve(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addOption(dataOption());
  parser.addOption({QStringLiteral("host"), QStringLiteral("Address to listen on (default: loopback only)."),
                    QStringLiteral("HOST"), QStringLiteral("127.0.0.1")});
  parser.addOption({QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one and prints it."), QStringLiteral("N"),
                    QStringLiteral("8080")});
  parser.addOption({QStringLiteral("emulator"),
                    QStringLiteral("Act as an emulator: honour the administrative bearer \"owner\" of official server libraries.")});
  parser.addOption({QStringLiteral("settings"), QStringLiteral("Settings file (default: DIR/settings.ini)."), QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("public-url"), QStringLiteral("Address of this server in account mail links."), QStringLiteral("URL")});
  parser.addOption({QStringLiteral("smtp-host"), QStringLiteral("Also deliver mail through this SMTP server."), QStringLiteral("HOST")});
  parser.addOption({QStringLiteral("smtp-port"), QStringLiteral("SMTP port (default 25)."), QStringLiteral("N")});
  parser.addOption({QStringLiteral("smtp-user"),
                    QStringLiteral("SMTP user; the password comes from ORAVEL_SMTP_PASSWORD or the settings file."),
                    QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("support-address"), QStringLiteral("The support mailbox."), QStringLiteral("ADDRESS")});
  parser.addOption({QStringLiteral("github-repository"),
                    QStringLiteral("File bug reports here; the token comes from ORAVEL_GITHUB_TOKEN or the settings file."),
                    QStringLiteral("OWNER/NAME")});
  if (const auto done = parse(parser, arguments)) return *done;
  bool ok = false;
  const int port = parser.value(QStringLiteral("port")).toInt(&ok);
  // toInt() returns 0 for text such as "80a", and 0 is a valid port here, so the flag has to be
  // tested as well as the range.
  if (!ok || port < 0 || port > 65535) return usage(QStringLiteral("--port must be a number from 0 to 65535"));
  const QString data = parser.value(QStringLiteral("data"));
  // The stored settings are loaded first and the options laid over them, so the command line wins.
  backend::BackendSettings settings = backend::BackendSettings::load(data, parser.value(QStringLiteral("settings")));
  // Assigned even when the option is absent, so emulator mode depends on the command line alone.
  settings.emulator = parser.isSet(QStringLiteral("emulator"));
  const auto override = [&parser](const char* name, QString& target) {
    // An option left out keeps the loaded value, while one given as empty text replaces it with
    // empty text.
    if (parser.isSet(QLatin1String(name))) target = parser.value(QLatin1String(name));
  };
  override("public-url", settings.accounts.publicBaseUrl);
  override("smtp-host", settings.smtp.host);
  override("smtp-user", settings.smtp.user);
  override("support-address", settings.functions.supportAddress);
  override("github-repository", settings.functions.githubRepository);
  if (parser.isSet(QStringLiteral("smtp-port"))) {
    settings.smtp.port = parser.value(QStringLiteral("smtp-port")).toInt(&ok);
    // Unlike --port, 0 is refused: this is a port to connect to, not one to listen on.
    if (!ok || settings.smtp.port <= 0 || settings.smtp.port > 65535) return usage(QStringLiteral("--smtp-port must be a port number"));
  }

  // Signals are taken by sigwait below, so they must be blocked before any
  // server thread starts (threads inherit the mask).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  backend::LocalBackend server(backend::DocumentStore::Options{data}, settings);
  const QString host = parser.value(QStringLiteral("host"));
  const int bound = server.start(host, port);
  // Prints the port start() returned and not the requested one; the two differ with --port 0.
  print(QStringLiteral("oravel-server listening on http://%1:%2/v1/").arg(host).arg(bound));
  print(QStringLiteral("Mailbox and bug reports: http://%1:%2/mailbox?key=KEY and /reports?key=KEY, KEY being in %3")
            .arg(host).arg(bound).arg(QDir(data).filePath(QStringLiteral("operator.key"))));
  if (settings.emulator) print(QStringLiteral("Acting as an emulator: the bearer \"owner\" passes every access rule."));
  int received = 0;
  // The signals have been blocked since before the start, so one that arrived in the meantime is
  // still pending and ends this wait at once.
  sigwait(&stopSignals, &received);
  // The set holds just two signals, so whatever is not SIGINT is SIGTERM.
  print(QStringLiteral("oravel-server stopping (%1)").arg(received == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
  server.stop();
  return 0;
}

int ServerCommand::seed(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addOption(dataOption());
  parser.addOption({QStringLiteral("posts"), QStringLiteral("Number of posts."), QStringLiteral("N")});
  parser.addOption({QStringLiteral("responses-per-post"), QStringLiteral("Average responses per post."), QStringLiteral("X"),
                    QStringLiteral("3")});
  parser.addOption({QStringLiteral("replies-per-response"), QStringLiteral("Average replies per response."),
                    QStringLiteral("X"), QStringLiteral("0.5")});
  parser.addOption({QStringLiteral("members"), QStringLiteral("Number of members (default: posts / 10)."), QStringLiteral("N"),
                    QStringLiteral("0")});
  parser.addOption({QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("N"), QStringLiteral("1")});
  if (const auto done = parse(parser, arguments)) return *done;
  // Each conversion overwrites the flag it is given, so a shared one would tell only about the
  // last number.
  bool okPosts = false, okResponses = false, okReplies = false, okMembers = false, okSeed = false;
  backend::ContentSeeder::Options options;
  options.posts = parser.value(QStringLiteral("posts")).toLongLong(&okPosts);
  options.responsesPerPost = parser.value(QStringLiteral("responses-per-post")).toDouble(&okResponses);
  options.repliesPerResponse = parser.value(QStringLiteral("replies-per-response")).toDouble(&okReplies);
  options.members = parser.value(QStringLiteral("members")).toLongLong(&okMembers);
  // toULongLong() itself fails on a negative number, so the check below needs no comparison with
  // zero for the seed.
  options.seed = parser.value(QStringLiteral("seed")).toULongLong(&okSeed);
  // --posts has no default, so leaving it out makes the conversion of empty text fail. 0 is
  // accepted.
  if (!okPosts || options.posts < 0) return usage(QStringLiteral("--posts N is required and must be a whole number"));
  if (!okResponses || !okReplies || options.responsesPerPost < 0 || options.repliesPerResponse < 0 || !okMembers ||
      options.members < 0 || !okSeed)
    return usage(QStringLiteral("averages, --members and --seed must be non-negative numbers"));
  QElapsedTimer timer;
  // Started before the store is opened, so the time printed at the end includes the opening.
  timer.start();
  // For 25000 posts, the counts 10000, 20000 and 25000 print a line. The callback refers to the
  // local options, so it must not outlive this method.
  options.progress = [&](qint64 done) {
    if (done % 10000 == 0 || done == options.posts) print(QStringLiteral("  %1 of %2 posts").arg(done).arg(options.posts));
  };
  backend::DocumentStore store({parser.value(QStringLiteral("data"))});
  const auto summary = backend::ContentSeeder::seed(store, options);
  // elapsed() is in milliseconds, and dividing by 1000.0 keeps the fraction: 2340 prints as 2.3.
  print(QStringLiteral("Seeded %1 members, %2 posts, %3 responses, %4 replies, %5 counter shards in %6 s")
            .arg(summary.members)
            .arg(summary.posts)
            .arg(summary.responses)
            .arg(summary.replies)
            .arg(summary.shards)
            .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
  return 0;
}

}  // namespace oravel::server
