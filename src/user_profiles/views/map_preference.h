#pragma once

#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace oravel {

// Which map service a coordinate in a text opens: two options in one group,
// kept on this device. A choice takes effect for the next coordinate at once.
class MapPreference : public QWidget {
    Q_OBJECT
public:
    explicit MapPreference(QWidget* parent = nullptr);

    QRadioButton* option(const QString& value) const;
    QString selected() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(const QString& value);
    void syncFromPreference();

    QButtonGroup* group_;
    QList<QRadioButton*> options_;
};

}  // namespace oravel
