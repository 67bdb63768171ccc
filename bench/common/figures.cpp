#include "common/figures.h"

#include <algorithm>

namespace oravel::bench {

double Figures::at(double share) const
{
    if (values_.isEmpty())
        return -1.0;
    QList<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    return sorted.at(qsizetype(share * double(sorted.size() - 1)));
}

}  // namespace oravel::bench
