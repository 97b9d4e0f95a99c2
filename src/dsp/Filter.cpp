#include "dsp/Filter.h"

#include <algorithm>

#include "dsp/Numeric.h"

namespace ankora {

void LowPassFilter(const int16_t* src, int16_t* dst, int32_t setting_hz, int count,
                   int32_t interval_us) {
    if (count <= 0) return;
    const auto alpha =
        static_cast<float>(static_cast<double>(interval_us) * 6.28 * setting_hz / 1000000.0);
    const float keep = 1.0f - alpha;
    dst[0] = src[0];
    for (int i = 1; i < count; ++i) {
        const float y = static_cast<float>(src[i]) * alpha + static_cast<float>(dst[i - 1]) * keep;
        dst[i] = Low16(TruncToInt32(y));
    }
}

void ConditionSamples(const int16_t* raw, int16_t* dst, int32_t setting_hz, int count,
                      int32_t interval_us) {
    count = std::clamp(count, 0, 2048);
    if (setting_hz > 0) {
        LowPassFilter(raw, dst, setting_hz, count, interval_us);
    } else {
        std::copy(raw, raw + count, dst);
    }
}

}  // namespace ankora
