#pragma once

#include <QLabel>

#include <optional>

namespace oravel {

// A subtitle: Montserrat, size 14, letter spacing 1.5, in the colour of the
// small-label text role.
class Subtitle : public QLabel {
    Q_OBJECT
public:
    explicit Subtitle(const QString& text, QWidget* parent = nullptr);

    // Shows a member's text literally; a line without text is hidden (for
    // lines filled once, when built).
    void setTextOrHide(const std::optional<QString>& text);
};

}  // namespace oravel
