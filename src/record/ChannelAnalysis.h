#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace ankora {

inline constexpr int kDefectSlots = 3;

// The analysis of one channel: what the analyst placed and set on its wave and
// what the evaluation made of it. The record holds one per channel as read from
// the file; a channel view works on its own copy; saving collects the three back
// into a record. Every member that is saved has one line in the layout table of
// MgLayout.h, which both the reader and the writer go through.
struct ChannelAnalysis {
    int32_t headPos = 0;  // sample index; 0 = not placed
    int32_t freeEndPos = 0;
    int32_t bottomPos = 0;
    std::array<int32_t, kDefectSlots> defectStart{};
    std::array<int32_t, kDefectSlots> defectEnd{};
    int32_t incidentEnd = 0;  // energy segment ends; 0 = not set
    int32_t reflectedEnd = 0;
    int32_t filterHz = 10000;  // 0 or less: no filtering
    int32_t maxAmplitude = 1700;
    int32_t bodySpeed = 0;  // m/s
    int32_t systemSpeed = 0;
    float exposedLength = 0.0f;  // m
    float totalLength = 0.0f;
    float panelAnchorLength = 0.0f;  // the anchored length the evaluation graded
    int32_t compactnessPct = 0;      // -1 = none
    int32_t qualityGrade = 0;        // 0..3 = I..IV, -1 = none
    int32_t compactnessGrade = 0;    // 0..3 = A..D, -1 = none
};

static_assert(std::is_standard_layout_v<ChannelAnalysis>, "the layout table addresses members");

}  // namespace ankora
