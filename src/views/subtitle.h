#pragma once

#include <QLabel>

namespace oravel {

// A subtitle: Montserrat, size 14, letter spacing 1.5, in the colour of the
// small-label text role.
class Subtitle : public QLabel {
    Q_OBJECT
public:
    explicit Subtitle(const QString& text, QWidget* parent = nullptr);
};

}  // namespace oravel
