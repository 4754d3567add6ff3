// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small statistics for the benchmarks: medians, percentiles, ratios.

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

// The q-quantile (0..1) of the samples, nearest rank; NaN for no samples.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const double rank = q * double(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(rank));
    const auto hi = static_cast<std::size_t>(std::ceil(rank));
    return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

inline double median(const std::vector<double>& v) { return quantile(v, 0.5); }

}  // namespace bench
