/*
 * Answers questions about collected measurements without reordering them.
 */
#include "common/figures.h"

#include <algorithm>

namespace oravel::bench {

double Figures::at(double share) const
{
    if (values_.isEmpty())
        return -1.0;
    QList<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    // The index is truncated: for 15 values, share 0.95 gives 13.3, so index 13.
    return sorted.at(qsizetype(share * double(sorted.size() - 1)));
}

qsizetype Figures::countAbove(double limit) const
{
    return std::count_if(values_.cbegin(), values_.cend(), [limit](double value) { return value > limit; });
}

}  // namespace oravel::bench
