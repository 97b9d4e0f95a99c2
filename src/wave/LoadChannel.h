#pragma once

#include <cstdint>

#include "dsp/Spectrum.h"
#include "wave/ChannelState.h"

namespace ankora {

class CFileData;

// Which anchored length a view gets when a file is opened.
enum class AnchorRule { PanelAnchorLength, TotalMinusExposed };

// Hands channel ch of a freshly read record to its view: conditions the
// channel into the record's filtered samples, fills the view's buffers,
// computes the spectrum (returned), and copies the saved analysis. The
// container's defect counters for the channel are set from the record.
SpectrumResult LoadChannel(ChannelState& c, CFileData& rec, int ch, AnchorRule rule,
                           int32_t& defectStartCount, int32_t& defectEndCount);

}  // namespace ankora
