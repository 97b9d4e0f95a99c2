#pragma once

#include <QIODevice>
#include <QString>
#include <vector>

#include "PackageParts.h"
#include "PageLayout.h"
#include "XmlOut.h"

namespace ankora::wordlib {

// How a table cell takes part in a vertical merge.
enum class VMerge { None, Restart, Continue };

struct CellFormat {
    const char* style = nullptr;
    int width = 0;     // twips
    int gridSpan = 1;  // grid columns covered
    VMerge vMerge = VMerge::None;
    const char* fill = nullptr;  // background as RRGGBB
    bool keepNext = false;       // keeps the row on the page of the next one
};

// word/document.xml as it is written, element by element, to a device.
class BodyWriter {
public:
    explicit BodyWriter(QIODevice* device) : x_(device) {}

    void Begin();
    // Closes the body with A4 portrait page settings.
    void End();
    bool HasError() const { return x_.HasError(); }

    // Newlines in text become line breaks, tabs become tabs.
    void Paragraph(const char* style, const QString& text, bool pageBreakBefore = false);
    // An inline picture alone in a paragraph.
    void Picture(const PictureRef& ref, int docPrId, Extent size, bool pageBreakBefore);

    // A fixed-layout table as wide as the text, over grid columns of these widths (twips).
    void StartTable(const std::vector<int>& grid);
    void StartRow(bool header);
    void Cell(const CellFormat& format, const QString& text);
    void EndRow() { x_.End(); }
    void EndTable();

private:
    void Runs(const QString& text);

    XmlOut x_;
};

}  // namespace ankora::wordlib
