#pragma once

#include <array>
#include <cstdint>

#include "analysis/ChannelState.h"
#include "record/TestRecord.h"

namespace ankora {

// Which anchored length a view gets when a file is opened.
enum class AnchorRule { PanelAnchorLength, TotalMinusExposed };

// Hands channel ch of a freshly read record to its state: conditions the
// channel into the record's filtered samples, fills the buffers (spectrum and
// energy included) and copies the saved analysis. The container's defect
// counters for the channel are set from the record.
void LoadChannel(ChannelState& c, TestRecord& rec, int ch, AnchorRule rule,
                 int32_t& defectStartCount, int32_t& defectEndCount, bool withPhase = true);

// The record saving writes: the given record with the analysis of the three
// states in place of its own (markers that are not placed as 0, defect
// positions below 1 as 0), the selected channel as the current one and the
// speeds of its state.
TestRecord CollectRecord(const TestRecord& current, const std::array<ChannelState, 3>& states,
                         int selectedChannel);

// Recomputes what the plots draw from the channel's work samples: spectrum,
// energy, the integrated trace when it is shown, and the phase when asked for
// (it costs as much as the rest; only the phase plot reads it).
void RefreshDerivedBuffers(ChannelState& c, const TestRecord& rec, bool withPhase = true);
// The phase table alone, from the work samples.
void RefreshPhase(ChannelState& c, const TestRecord& rec);
// A new, never used value for buffersVersion.
uint64_t NextBuffersVersion();

}  // namespace ankora
