#pragma once

#include <QString>
#include <cstdint>

#include "analysis/ChannelState.h"
#include "analysis/PlotGeometry.h"

namespace ankora {

class TestRecord;

// The four ribbon boxes as numbers.
struct RibbonValues {
    float exposedLength = 0.0f;  // 外露长度
    float anchorLength = 0.0f;   // 锚固长度
    int32_t bodySpeed = 0;       // 杆体波速
    int32_t systemSpeed = 0;     // 杆系波速
};

enum class MarkerKind { Head, FreeEnd, Bottom, DefectStart, DefectEnd };

// What a marker command needs besides the channel's state.
struct MarkerEnv {
    int32_t intervalUs = 0;
    int32_t sampleCount = 0;
    TimeScale scale;
    RibbonValues ribbon;  // read when the command asks for it
    bool fixedSpeed = true;
    bool fixedLength = false;
    int32_t* defectStartCount = nullptr;  // the container's counters for this channel
    int32_t* defectEndCount = nullptr;
};

struct MarkerOutcome {
    QString error;                 // warning to show (title "错误"), empty when placed
    bool ended = false;            // the command stopped at the message: no refresh
    bool speedsToRibbon = false;   // write bodySpeed/systemSpeed into the speed boxes
    bool lengthsToRibbon = false;  // write exposedLength/anchorLength into the length boxes
};

// Lengths from the markers with the speeds fixed, as the marker commands work
// them out: each part cut to whole millimetres, the total their sum.
struct MarkerLengths {
    float exposed = 0.0f;
    float anchored = 0.0f;
    float total = 0.0f;
};
MarkerLengths LengthsAtFixedSpeeds(int32_t head, int32_t freeEnd, int32_t bottom, int32_t bodySpeed,
                                   int32_t systemSpeed, int32_t intervalUs);

// The five marker commands of the context menu.
MarkerOutcome PlaceMarker(ChannelState& c, MarkerKind kind, const MarkerEnv& env);
// The same command with the cursor put on a sample first (automatic picking).
MarkerOutcome PlaceMarkerAt(ChannelState& c, MarkerKind kind, int32_t sample, const MarkerEnv& env);

// Places the cursor at cursorX and recomputes Pos.
void PlaceCursor(ChannelState& c, const TimeScale& scale, int32_t intervalUs);
// Pos: distance of the cursor from the head, each part cut to whole millimetres.
float CursorDistance(const ChannelState& c, int32_t intervalUs);

// Marker-clearing (Space): in the time domain the markers, segments and lengths
// go and the speeds return to the record's; in every mode the buffers are
// rebuilt with the record's filter and the display settings reset.
void ClearMarkers(ChannelState& c, const TestRecord& rec, bool timeDomain,
                  int32_t& defectStartCount, int32_t& defectEndCount);

// Rebuilds timeBuffer and workSamples from the channel's raw samples.
void RebuildBuffers(ChannelState& c, const TestRecord& rec, int32_t filterHz);

// Lengths and speeds a selected view publishes to the ribbon.
RibbonValues PublishedValues(const ChannelState& c, const TestRecord& rec);

// Typed values applied to a view (fixed speeds or fixed lengths).
MarkerOutcome ApplyRibbonValues(ChannelState& c, const RibbonValues& v, bool fixedSpeed,
                                bool fixedLength, int32_t intervalUs);

// Energy-segment commands; the ends go on samples that exist.
enum class SegmentCommand { Incident, Reflected, Clear };
void ApplySegmentCommand(ChannelState& c, SegmentCommand cmd, const TimeScale& scale,
                         int32_t sampleCount);

// A position bounded to the samples that exist, never below 1.
int32_t ClampToSamples(int32_t position, int32_t sampleCount);

}  // namespace ankora
