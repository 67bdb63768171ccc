/*
 * Carries Unix signals into Qt's event loop through a socket pair. The handler writes a byte to
 * the first socket, the notifier sees the second become readable, and quit() ends the application.
 * The pair is global because a signal handler receives no object, so the code allows for one
 * instance at a time.
 */
#include "quit_on_signal.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace oravel {
namespace {

int signalSockets[2] = {-1, -1};

void onSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    // write() may be called inside a signal handler; most Qt functions may not.
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;  // without the pair the default actions stay: still a way to stop
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::quit);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    // No notifier means that no handlers were installed. Otherwise they are reset first, before
    // their sockets close.
    if (!notifier_)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void QuitOnSignal::quit()
{
    char byte = 0;
    // An unread byte would make the notifier fire again.
    [[maybe_unused]] const auto read = ::read(signalSockets[1], &byte, 1);
    QCoreApplication::quit();
}

}  // namespace oravel
