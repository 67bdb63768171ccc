#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace oravel {

class PreferenceStore;

// The member's display settings besides the theme: the text size, as a
// share of the design's sizes on top of the desktop's own scale, and reduced
// motion, which turns the drawer, panel and theme animations into instant
// changes (the desktop can ask for that too). Stored under "textSize" and
// "reduceMotion"; read before the first frame is painted.
class DisplayPreferences : public QObject {
    Q_OBJECT
public:
    static inline const QString textSizeKey = QStringLiteral("textSize");
    static inline const QString reduceMotionKey = QStringLiteral("reduceMotion");
    static constexpr int smallestTextSize = 90;
    static constexpr int largestTextSize = 150;

    static DisplayPreferences& instance();
    // The text sizes offered, in percent.
    static QList<int> textSizes();

    // Reads both settings from the store (the registered one without a store).
    void load(PreferenceStore* store = nullptr);

    int textSize() const { return textSize_; }
    bool reduceMotionChosen() const { return reduceMotion_; }

    // Saves and applies a text size (clamped to the offered range): the
    // application's fonts and sheet change at once.
    void setTextSize(int percent, PreferenceStore* store = nullptr);
    void setReduceMotion(bool reduce, PreferenceStore* store = nullptr);

    // A design size in pixels at the text size in force.
    static int px(double designSize);
    // Whether anything should move: the member's choice or the desktop's.
    static bool motionReduced();
    // How long an animation of `ms` runs now (no time when motion is reduced).
    static int animationMs(int ms);

signals:
    void changed();

private:
    DisplayPreferences() = default;
    static PreferenceStore* storeOr(PreferenceStore* store);

    int textSize_ = 100;
    bool reduceMotion_ = false;
};

}  // namespace oravel
