#include "analysis/ChannelState.h"

#include <cstring>
#include <type_traits>

namespace ankora {

// Every member is a 32-bit number or an array of them, so the analysis has no
// padding and its bytes are its values.
static_assert(std::is_trivially_copyable_v<ChannelAnalysis>);
static_assert(sizeof(ChannelAnalysis) % sizeof(int32_t) == 0 && alignof(ChannelAnalysis) == 4);

bool SameAnalysis(const ChannelAnalysis& a, const ChannelAnalysis& b) {
    return std::memcmp(&a, &b, sizeof(ChannelAnalysis)) == 0;
}

bool ResultSources::Kept() const {
    for (const ResultSource s : {percent, grade, quality}) {
        if (s == ResultSource::Typed || s == ResultSource::Saved) return true;
    }
    return false;
}

}  // namespace ankora
