#pragma once

#include <QWidget>

namespace oravel {

// What a list shows while its first page loads: a 75 by 75 circular
// progress indicator, centred.
class IsFetching : public QWidget {
    Q_OBJECT
public:
    explicit IsFetching(QWidget* parent = nullptr);
    static constexpr int diameter = 75;
};

}  // namespace oravel
