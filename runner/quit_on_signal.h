#pragma once

#include <QObject>

class QSocketNotifier;

namespace oravel {

// Turns SIGTERM and SIGINT (the session ending, a service manager, Ctrl+C in
// a terminal) into an orderly QCoreApplication::quit(), so pending drafts and
// preferences are written and the embedded backend closes its store instead
// of the process being cut off. The signal handler only writes to a socket;
// the quit happens on the event loop.
class QuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    void quit();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace oravel
