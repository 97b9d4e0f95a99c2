#pragma once

#include <cstdint>

namespace ankora::wordlib {

// A4 portrait in twips (1/1440 inch). Narrow side margins leave the test table room.
inline constexpr int kPageWidth = 11906;
inline constexpr int kPageHeight = 16838;
inline constexpr int kMarginTop = 1134;
inline constexpr int kMarginBottom = 1134;
inline constexpr int kMarginSide = 851;
inline constexpr int kMarginHeader = 567;
inline constexpr int kTextWidth = kPageWidth - 2 * kMarginSide;
inline constexpr int kTextHeight = kPageHeight - kMarginTop - kMarginBottom;

inline constexpr int64_t kEmuPerTwip = 635;
inline constexpr int64_t kTextWidthEmu = kTextWidth * kEmuPerTwip;
// The line that holds a picture is a little taller than the picture itself;
// keeping this much free stops a page-sized picture from spilling onto the next page.
inline constexpr int64_t kPictureHeightEmu = (kTextHeight - 567) * kEmuPerTwip;
// Template two puts two tests on a page: each picture takes less than half of it,
// leaving room for the test's three lines of text.
inline constexpr int64_t kHalfPagePictureHeightEmu = (kTextHeight / 2 - 3200) * kEmuPerTwip;

struct Extent {
    int64_t cx = 0;
    int64_t cy = 0;
};

// The largest size with the picture's aspect ratio that fits maxCx by maxCy.
inline Extent FitPicture(int width, int height, int64_t maxCx, int64_t maxCy) {
    if (width <= 0 || height <= 0) return {};
    if (maxCx * height <= maxCy * width) return {maxCx, maxCx * height / width};
    return {maxCy * width / height, maxCy};
}

}  // namespace ankora::wordlib
