#pragma once

#include <array>
#include <cstdint>

#include "dsp/Spectrum.h"
#include "record/ChannelAnalysis.h"

namespace ankora {

// Where a result of the evaluation panel came from.
enum class ResultSource : int32_t {
    None,      // nothing shown for it, or left by an earlier method
    Computed,  // worked out from the markers by the panel's method
    Typed,     // entered by hand
    Saved,     // read from the file, not worked out since
};

struct ResultSources {
    ResultSource percent = ResultSource::None;
    ResultSource grade = ResultSource::None;    // compactness grade
    ResultSource quality = ResultSource::None;  // anchorage quality grade

    void SetAll(ResultSource s) { percent = grade = quality = s; }
    // Typed or read results stay until the markers or the method change.
    bool Kept() const;
    bool operator==(const ResultSources&) const = default;
};

// What the analyst set on a channel beyond the saved analysis: which markers
// are placed, the lengths the markers and the ribbon give, and where the
// panel's results came from. With the analysis it is what undo takes back.
struct ChannelMarks {
    int32_t headSet = 0;
    int32_t freeEndSet = 0;
    int32_t bottomSet = 0;
    int32_t defectStartSet = 0;
    int32_t defectEndSet = 0;
    float anchorLength = 0.0f;  // Lr as the markers and the ribbon give it
    float defectTotal = 0.0f;
    float defectLast = 0.0f;
    ResultSources sources;
    // Markers the picker placed without being sure (kUnsure bits), drawn
    // dashed until the analyst places them.
    int32_t unsure = 0;

    bool operator==(const ChannelMarks&) const = default;
};

inline constexpr int32_t kUnsureHead = 1;
inline constexpr int32_t kUnsureFreeEnd = 2;
inline constexpr int32_t kUnsureBottom = 4;

struct ChannelCursor {
    int32_t cursorX = 0;  // pixels divided by the zoom
    int32_t cursorPos = -1;
    int32_t cursorSet = 0;
    float cursorDistance = 0.0f;

    bool operator==(const ChannelCursor&) const = default;
};

// Whether two analyses hold the same values, bit for bit.
bool SameAnalysis(const ChannelAnalysis& a, const ChannelAnalysis& b);

// A channel as the window works on it: its analysis (the same value the record
// holds three of), its marks and cursor, the display settings, and the buffers
// its plots are drawn from. Buffers are rebuilt when the samples or the filter
// change, never while painting.
struct ChannelState : ChannelAnalysis, ChannelMarks, ChannelCursor {
    int32_t channel = 0;
    int32_t traceWidth = 1;
    float zoom = 1.0f;
    float ampFactor = 1.0f;
    float ampStep = 0.1f;
    int32_t integrateMode = 0;

    std::array<int16_t, 3072> timeBuffer{};
    std::array<int16_t, 2048> workSamples{};
    std::array<int16_t, 2048> spectrumBuffer{};
    std::array<int32_t, 2048> phaseTable{};
    std::array<int32_t, 2048> energyTable{};
    std::array<float, 2048> velocity{};
    SpectrumResult spectrum;
    // Changes whenever the buffers the trace is drawn from change, so that a
    // drawn trace can be kept until then.
    uint64_t buffersVersion = 0;

    ChannelAnalysis& Analysis() { return *this; }
    const ChannelAnalysis& Analysis() const { return *this; }
    ChannelMarks& Marks() { return *this; }
    const ChannelMarks& Marks() const { return *this; }
    ChannelCursor& Cursor() { return *this; }
    const ChannelCursor& Cursor() const { return *this; }
};

}  // namespace ankora
