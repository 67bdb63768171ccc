#pragma once

#include "platform/system/connectivity_monitor.h"

#include <QLabel>

namespace oravel {

// What a list shows when nothing is loaded and the network is down: the
// translated "check your internet" notice, centred with room around it.
class CheckInternet : public QLabel {
    Q_OBJECT
public:
    CheckInternet(bool connected, ConnectivityMonitor::Kind connectivity, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace oravel
