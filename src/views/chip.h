#pragma once

#include <QAbstractButton>

namespace oravel {

// A compact rounded label with an optional leading icon; checkable chips show
// their selected state in the primary colour.
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text, const QString& icon = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
};

}  // namespace oravel
