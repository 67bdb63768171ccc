# Outside headers (Qt, QCoro, GoogleTest, the standard library) that most
# sources of the app and of the test suites include. Parsing them is most of
# what compiling one of those sources costs, so each target parses them once
# instead of once per source. The project's own headers stay out: they change
# often, and a change to a precompiled header rebuilds its whole target.
option(ORAVEL_PRECOMPILE_HEADERS "Parse the common outside headers once per target" ON)

set(ORAVEL_COMMON_HEADERS
  <QHash> <QList> <QObject> <QPointer> <QString> <QTimer>
  <QJsonArray> <QJsonDocument> <QJsonObject>
  <functional> <memory> <optional>)
# For targets that see Qt Widgets and QCoro (the app and its suites).
set(ORAVEL_WIDGET_HEADERS
  <qcoro/qcorotask.h>
  <QApplication> <QEvent> <QHBoxLayout> <QLabel> <QLineEdit> <QPainter>
  <QPushButton> <QScrollArea> <QToolButton> <QVBoxLayout> <QWidget>)

# Precompiles the common headers, and the further ones named, for a target.
function(oravel_precompile_headers target)
  if(ORAVEL_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ORAVEL_COMMON_HEADERS} ${ARGN})
  endif()
endfunction()
