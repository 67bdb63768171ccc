#pragma once

#include <QObject>

class QWidget;

namespace oravel {

// Keeps a widget's own font at a design size as the member changes the text
// size: a font set once from DisplayPreferences::px stays at the size of
// that moment (dates and counts at 150 % after going back to 100 %). The
// widget's other font choices (family, weight, spacing) are kept.
class ScaledFont : public QObject {
    Q_OBJECT
public:
    // Sets the widget's font to `designSize` at the text size in force, now
    // and after every change of it.
    static void apply(QWidget* widget, double designSize);

private:
    ScaledFont(QWidget* widget, double designSize);
    void rescale();

    QWidget* widget_;
    double designSize_;
};

}  // namespace oravel
