#pragma once

#include <QList>

namespace oravel::bench {

// A set of measurements and its median, percentiles and longest.
class Figures {
public:
    void add(double value) { values_.append(value); }
    qsizetype size() const { return values_.size(); }
    bool isEmpty() const { return values_.isEmpty(); }
    // The value at this share of the sorted set (0.5: median, 1: longest);
    // -1 when there is none.
    double at(double share) const;
    // How many values are above the limit.
    qsizetype countAbove(double limit) const;

private:
    QList<double> values_;
};

}  // namespace oravel::bench
