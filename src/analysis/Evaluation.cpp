#include "analysis/Evaluation.h"

#include <cmath>

#include "dsp/Compactness.h"
#include "dsp/Numeric.h"
#include "record/TestRecord.h"

namespace ankora {

EvaluationAction ComputeEvaluation(ChannelState& c, int32_t method, const TestRecord& rec) {
    const bool measured = c.headSet == 1 && c.bottomSet == 1;
    const auto ch = static_cast<size_t>(BoundedChannel(c.channel));
    const int32_t dt = rec.sampleIntervalUs;
    switch (method) {
        case 0:
            if (!measured) return {};
            return {EvaluationAction::Show,
                    CalcCompactnessByWindow(rec.rawSamples[ch].data(), rec.sampleCount, dt,
                                            c.bottomPos, c.freeEndPos)};
        case 1: {
            c.defectTotal = 0.0f;
            c.defectLast = 0.0f;
            if (!measured) return {EvaluationAction::Clear};
            if (c.defectStartSet != 1 && c.defectEndSet != 1) return {EvaluationAction::Show, 100};
            for (size_t k = 0; k < 3; ++k) {
                if (c.defectStart[k] > 0 && c.defectEnd[k] > 0) {
                    const auto half = static_cast<float>(
                        (static_cast<int64_t>(c.defectEnd[k]) - c.defectStart[k]) / 2);
                    const float length = half * static_cast<float>(dt) / 1000000.0f *
                                         static_cast<float>(c.systemSpeed);
                    c.defectLast = length;
                    c.defectTotal += length;
                }
            }
            // No anchored length, no percentage: the panel is cleared rather than
            // showing the result of a division by zero.
            if (c.anchorLength == 0.0f) return {EvaluationAction::Clear};
            const float p = (c.anchorLength - c.defectTotal) * 100.0f / c.anchorLength;
            if (!std::isfinite(p)) return {EvaluationAction::Clear};
            return {EvaluationAction::Show, TruncToInt32(static_cast<double>(p))};
        }
        case 2:
            if (c.incidentEnd > 0 && c.reflectedEnd > 0) {
                return {EvaluationAction::Show,
                        CalcCompactnessBySegments(c.timeBuffer.data(), rec.sampleCount, dt,
                                                  c.incidentEnd, c.reflectedEnd)};
            }
            if (measured) return {EvaluationAction::ShowStored};
            return {EvaluationAction::Clear};
        default:
            return {};
    }
}

}  // namespace ankora
