#pragma once

#include <QLabel>

namespace oravel {

// A text in the large body style; it has no tap handling of its own, the
// caller supplies it (e.g. a surrounding row or an event filter).
class Clickable : public QLabel {
    Q_OBJECT
public:
    explicit Clickable(const QString& text, QWidget* parent = nullptr);
};

}  // namespace oravel
