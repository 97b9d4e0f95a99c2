#pragma once

#include <cstdint>

// Byte layout of a .mg test file (little-endian).
namespace ankora::mg {

inline constexpr int kHeaderSize = 1024;
inline constexpr int kChannelBytes = 4096;
inline constexpr int kCompleteFileSize = kHeaderSize + 3 * kChannelBytes;  // 13312
inline constexpr int kBlockGap = 100;      // the block sits infoBlockPos + 100 into the file
inline constexpr int kMaxBlockText = 511;  // bytes of one block text before its zero byte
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

}  // namespace ankora::mg
