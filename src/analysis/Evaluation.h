#pragma once

#include <cstdint>

#include "analysis/ChannelState.h"

namespace ankora {

class TestRecord;

// What a refresh of the evaluation does with the panel.
struct EvaluationAction {
    enum Kind { Unchanged, Show, ShowStored, Clear } kind = Unchanged;
    int32_t percent = 0;
};

// Recomputes the compactness of a channel by the panel's method (0 reflected
// energy, 1 length calculation, 2 combined). Updates the view's defectTotal and
// defectLast for the length method.
EvaluationAction ComputeEvaluation(ChannelState& c, int32_t method, const TestRecord& rec);

}  // namespace ankora
