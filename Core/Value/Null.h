// The Null values of the plain number types: what a missing number reads as.
#pragma once

namespace Qel {

constexpr int    INT_NULL    = INT_MIN;
constexpr int64  INT64_NULL  = INT64_MIN;
constexpr double DOUBLE_NULL = -1e308;

inline bool IsNull(int x)    { return x == INT_NULL; }
inline bool IsNull(int64 x)  { return x == INT64_NULL; }
inline bool IsNull(double x) { return x < -1e307; } // also what rounding made of -1e308

} // namespace Qel
