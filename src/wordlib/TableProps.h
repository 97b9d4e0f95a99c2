#pragma once

#include <utility>

#include "XmlOut.h"

namespace ankora::wordlib {

// Left and right padding of the test table's cells, in twips; narrow to leave the text room.
inline constexpr int kCellPadding = 40;

// Thin single lines around and between all cells.
inline void TableBorders(XmlOut& x) {
    x.Start("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        x.Empty(side);
        x.Attr("w:val", "single");
        x.Attr("w:sz", "4");
        x.Attr("w:space", "0");
        x.Attr("w:color", "auto");
    }
    x.End();
}

inline void TableCellMargins(XmlOut& x, int side) {
    x.Start("w:tblCellMar");
    const std::pair<const char*, int> margins[] = {
        {"w:top", 0}, {"w:left", side}, {"w:bottom", 0}, {"w:right", side}};
    for (const auto& [name, width] : margins) {
        x.Property(name, "w:w", width);
        x.Attr("w:type", "dxa");
    }
    x.End();
}

}  // namespace ankora::wordlib
