#pragma once

#include <QObject>

namespace oravel {

// Whether the desktop asks for a dark or a light look, and when that changes.
// Qt 6.5 reports the colour scheme directly; on 6.4 it is read from the
// platform's own palette, re-read whenever the platform theme changes.
class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    explicit SystemColorScheme(QObject* parent = nullptr);

    bool isDark() const { return dark_; }

signals:
    void changed(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool probe() const;
    void refresh();

    bool dark_ = false;
};

}  // namespace oravel
