#pragma once

#include <cmath>
#include <cstdint>

namespace ankora {

// Float-to-int conversion as the x86 truncating instructions do it: toward zero,
// and the smallest 32-bit integer for NaN or a value outside the 32-bit range.
inline int32_t TruncToInt32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The low 16 bits of a 32-bit value, as a store into a 16-bit variable keeps them.
inline int16_t Low16(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu));
}

// Truncation toward zero for values known to be in range, with a fallback for the rest.
inline int32_t TruncOr(double v, int32_t fallback) {
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) return fallback;
    return static_cast<int32_t>(v);
}

}  // namespace ankora
