#pragma once

#include <QWidget>

namespace oravel {
class ThemeChangeNotifier;
}

namespace oravel::gallery {

// Every control of the kit, laid out in three columns: type scale and text
// views; buttons, chips, cards, pickers and indicators; and a small page with
// tabs, a floating button and a sliding panel.
class GalleryPage : public QWidget {
    Q_OBJECT
public:
    GalleryPage(ThemeChangeNotifier& notifier, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* typeColumn();
    QWidget* controlsColumn();
    QWidget* pageColumn();
    void placeFab();

    ThemeChangeNotifier& notifier_;
    QWidget* phone_ = nullptr;
    QWidget* fab_ = nullptr;
    QWidget* panel_ = nullptr;
};

}  // namespace oravel::gallery
