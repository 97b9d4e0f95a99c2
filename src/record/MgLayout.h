#pragma once

#include <cstddef>
#include <cstdint>

#include "record/ChannelAnalysis.h"
#include "record/TestRecord.h"

// Byte layout of a .mg test file (little-endian), and the table of the fields
// that both the reader and the analysis writer go through.
namespace ankora::mg {

inline constexpr int kHeaderSize = 1024;
inline constexpr int kChannelBytes = 4096;
inline constexpr int kCompleteFileSize = kHeaderSize + 3 * kChannelBytes;  // 13312
inline constexpr int kBlockGap = 100;      // the block sits infoBlockPos + 100 into the file
inline constexpr int kMaxBlockText = 511;  // bytes of one block text before its zero byte

// Whether offset 0 names a project block at all: one that would start inside
// the header or the samples names none, like 0 and negative values, so that
// no block is ever read from there nor written over them.
inline constexpr bool NamesInfoBlock(int32_t infoBlockPos) {
    return infoBlockPos > 0 && static_cast<int64_t>(infoBlockPos) + kBlockGap >= kCompleteFileSize;
}
inline constexpr int32_t kDefaultFilterHz = 10000;
inline constexpr int32_t kDefaultMaxAmplitude = 1700;

inline constexpr int kInfoBlockPos = 0;
inline constexpr int HeadPos(int ch) { return 4 + 20 * ch; }
inline constexpr int FreeEndPos(int ch) { return 8 + 20 * ch; }
inline constexpr int BottomPos(int ch) { return 12 + 20 * ch; }
inline constexpr int DefectStart0(int ch) { return 16 + 20 * ch; }
inline constexpr int DefectEnd0(int ch) { return 20 + 20 * ch; }
inline constexpr int CompactnessPct(int ch) { return 64 + 12 * ch; }
inline constexpr int QualityGrade(int ch) { return 68 + 12 * ch; }
inline constexpr int PanelAnchorLength(int ch) { return 72 + 12 * ch; }
inline constexpr int ExposedLength(int ch) { return 100 + 8 * ch; }
inline constexpr int TotalLength(int ch) { return 104 + 8 * ch; }
inline constexpr int kCurrentChannel = 124;
inline constexpr int kSavedSystemSpeed = 128;
inline constexpr int kAnalysisSaved = 132;
inline constexpr int FilterHz(int ch) { return 136 + 4 * ch; }
inline constexpr int MaxAmplitude(int ch) { return 148 + 4 * ch; }
inline constexpr int kBodySpeed = 160;
inline constexpr int kSystemSpeed = 164;
inline constexpr int IncidentEnd(int ch) { return 168 + 8 * ch; }
inline constexpr int ReflectedEnd(int ch) { return 172 + 8 * ch; }
inline constexpr int DefectStart1(int ch) { return 400 + 16 * ch; }
inline constexpr int DefectEnd1(int ch) { return 404 + 16 * ch; }
inline constexpr int DefectStart2(int ch) { return 408 + 16 * ch; }
inline constexpr int DefectEnd2(int ch) { return 412 + 16 * ch; }
inline constexpr int CompactnessGrade(int ch) { return 448 + 4 * ch; }
inline constexpr int kInstrBodySpeed = 508;
inline constexpr int kHighPassHz = 512;
inline constexpr int kLowPassHz = 516;
inline constexpr int kSampleIntervalUs = 520;
inline constexpr int kSampleCount = 524;
inline constexpr int kInstrSystemSpeed = 544;
inline constexpr int kInstrBoltLength = 548;
inline constexpr int kInstrExposedLength = 552;
inline constexpr int kNames = 556;
inline constexpr int Samples(int ch) { return kHeaderSize + kChannelBytes * ch; }

// When the reader takes a field: always, or only from a file whose analysis
// was saved (otherwise the field gets its default).
enum class When { Always, Analysed };

// One 4-byte field of a channel's analysis: at base + stride * channel in the
// file, at member offset `member` in ChannelAnalysis (int32 or float: both are
// stored as their four bytes).
struct ChannelField {
    int base;
    int stride;
    size_t member;
    When when;
    int Offset(int ch) const { return base + stride * ch; }
};

#define ANKORA_SLOT(array, k) (offsetof(ChannelAnalysis, array) + sizeof(int32_t) * (k))
inline constexpr ChannelField kChannelFields[] = {
    {4, 20, offsetof(ChannelAnalysis, headPos), When::Always},
    {8, 20, offsetof(ChannelAnalysis, freeEndPos), When::Always},
    {12, 20, offsetof(ChannelAnalysis, bottomPos), When::Always},
    {16, 20, ANKORA_SLOT(defectStart, 0), When::Always},
    {20, 20, ANKORA_SLOT(defectEnd, 0), When::Always},
    {64, 12, offsetof(ChannelAnalysis, compactnessPct), When::Always},
    {68, 12, offsetof(ChannelAnalysis, qualityGrade), When::Always},
    {72, 12, offsetof(ChannelAnalysis, panelAnchorLength), When::Always},
    {100, 8, offsetof(ChannelAnalysis, exposedLength), When::Always},
    {104, 8, offsetof(ChannelAnalysis, totalLength), When::Always},
    {136, 4, offsetof(ChannelAnalysis, filterHz), When::Analysed},
    {148, 4, offsetof(ChannelAnalysis, maxAmplitude), When::Analysed},
    {168, 8, offsetof(ChannelAnalysis, incidentEnd), When::Always},
    {172, 8, offsetof(ChannelAnalysis, reflectedEnd), When::Always},
    {400, 16, ANKORA_SLOT(defectStart, 1), When::Always},
    {404, 16, ANKORA_SLOT(defectEnd, 1), When::Always},
    {408, 16, ANKORA_SLOT(defectStart, 2), When::Always},
    {412, 16, ANKORA_SLOT(defectEnd, 2), When::Always},
    {448, 4, offsetof(ChannelAnalysis, compactnessGrade), When::Always},
};
#undef ANKORA_SLOT

// Fields of the record itself: the analysis part the writer stores, and the
// instrument's part, which only the reader takes.
struct RecordI32 {
    int offset;
    int32_t TestRecord::*member;
};
inline constexpr RecordI32 kAnalysisRecordFields[] = {
    {kCurrentChannel, &TestRecord::currentChannel},
    {kAnalysisSaved, &TestRecord::analysisSaved},
    {kBodySpeed, &TestRecord::bodySpeed},
    {kSystemSpeed, &TestRecord::systemSpeed},
};
inline constexpr RecordI32 kInstrumentI32Fields[] = {
    {kInstrBodySpeed, &TestRecord::instrBodySpeed},
    {kHighPassHz, &TestRecord::highPassHz},
    {kLowPassHz, &TestRecord::lowPassHz},
    {kSampleIntervalUs, &TestRecord::sampleIntervalUs},
    {kSampleCount, &TestRecord::sampleCount},
    {kInstrSystemSpeed, &TestRecord::instrSystemSpeed},
};
struct RecordF32 {
    int offset;
    float TestRecord::*member;
};
inline constexpr RecordF32 kInstrumentF32Fields[] = {
    {kInstrBoltLength, &TestRecord::instrBoltLength},
    {kInstrExposedLength, &TestRecord::instrExposedLength},
};

// The four bytes of a channel field inside a ChannelAnalysis.
inline void* FieldIn(ChannelAnalysis& a, const ChannelField& f) {
    return reinterpret_cast<char*>(&a) + f.member;
}
inline const void* FieldIn(const ChannelAnalysis& a, const ChannelField& f) {
    return reinterpret_cast<const char*>(&a) + f.member;
}

}  // namespace ankora::mg
