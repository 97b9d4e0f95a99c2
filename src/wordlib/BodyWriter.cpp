#include "BodyWriter.h"

#include <numeric>

#include "Ooxml.h"
#include "TableProps.h"
#include "XmlText.h"

namespace ankora::wordlib {

void BodyWriter::Begin() {
    x_.StartDocument();
    x_.Namespace(ooxml::kW, "w");
    x_.Namespace(ooxml::kR, "r");
    x_.Namespace(ooxml::kWp, "wp");
    x_.Namespace(ooxml::kA, "a");
    x_.Namespace(ooxml::kPic, "pic");
    x_.Start("w:document");
    x_.Start("w:body");
}

void BodyWriter::End() {
    x_.Start("w:sectPr");
    x_.Empty("w:footerReference");
    x_.Attr("w:type", "default");
    x_.Attr("r:id", "rIdFooter");
    x_.Empty("w:pgSz");
    x_.Attr("w:w", kPageWidth);
    x_.Attr("w:h", kPageHeight);
    x_.Empty("w:pgMar");
    x_.Attr("w:top", kMarginTop);
    x_.Attr("w:right", kMarginSide);
    x_.Attr("w:bottom", kMarginBottom);
    x_.Attr("w:left", kMarginSide);
    x_.Attr("w:header", kMarginHeader);
    x_.Attr("w:footer", kMarginHeader);
    x_.Attr("w:gutter", "0");
    x_.Property("w:cols", "w:space", "425");
    x_.End();
    x_.End();  // w:body
    x_.End();  // w:document
    x_.EndDocument();
}

void BodyWriter::Runs(const QString& text) {
    const QString clean = CleanXmlText(text);
    if (clean.isEmpty()) return;
    x_.Start("w:r");
    QString piece;
    const auto flush = [&] {
        if (piece.isEmpty()) return;
        x_.Start("w:t");
        // Word drops leading and trailing spaces unless told to keep them.
        if (piece.front().isSpace() || piece.back().isSpace()) x_.Attr("xml:space", "preserve");
        x_.Text(piece);
        x_.End();
        piece.clear();
    };
    for (const QChar c : clean) {
        if (c == u'\n' || c == u'\t') {
            flush();
            x_.Empty(c == u'\n' ? "w:br" : "w:tab");
        } else {
            piece += c;
        }
    }
    flush();
    x_.End();
}

void BodyWriter::Paragraph(const char* style, const QString& text, bool pageBreakBefore) {
    x_.Start("w:p");
    x_.Start("w:pPr");
    x_.Property("w:pStyle", "w:val", style);
    if (pageBreakBefore) x_.Empty("w:pageBreakBefore");
    x_.End();
    Runs(text);
    x_.End();
}

void BodyWriter::Picture(const PictureRef& ref, int docPrId, Extent size, bool pageBreakBefore) {
    const QString name = QStringLiteral("Picture %1").arg(docPrId);
    x_.Start("w:p");
    x_.Start("w:pPr");
    x_.Property("w:pStyle", "w:val", style::kPicture);
    if (pageBreakBefore) x_.Empty("w:pageBreakBefore");
    x_.End();
    x_.Start("w:r");
    x_.Start("w:drawing");
    x_.Start("wp:inline");
    for (const char* side : {"distT", "distB", "distL", "distR"}) x_.Attr(side, "0");
    x_.Empty("wp:extent");
    x_.Attr("cx", size.cx);
    x_.Attr("cy", size.cy);
    x_.Empty("wp:effectExtent");
    for (const char* side : {"l", "t", "r", "b"}) x_.Attr(side, "0");
    x_.Empty("wp:docPr");
    x_.Attr("id", docPrId);
    x_.Attr("name", name);
    x_.Start("wp:cNvGraphicFramePr");
    x_.Property("a:graphicFrameLocks", "noChangeAspect", "1");
    x_.End();
    x_.Start("a:graphic");
    x_.Start("a:graphicData");
    x_.Attr("uri", ooxml::kPic);
    x_.Start("pic:pic");
    x_.Start("pic:nvPicPr");
    x_.Empty("pic:cNvPr");
    x_.Attr("id", docPrId);
    x_.Attr("name", name);
    x_.Empty("pic:cNvPicPr");
    x_.End();
    x_.Start("pic:blipFill");
    x_.Property("a:blip", "r:embed", ref.relId);
    x_.Start("a:stretch");
    x_.Empty("a:fillRect");
    x_.End();
    x_.End();
    x_.Start("pic:spPr");
    x_.Start("a:xfrm");
    x_.Empty("a:off");
    x_.Attr("x", "0");
    x_.Attr("y", "0");
    x_.Empty("a:ext");
    x_.Attr("cx", size.cx);
    x_.Attr("cy", size.cy);
    x_.End();
    x_.Start("a:prstGeom");
    x_.Attr("prst", "rect");
    x_.Empty("a:avLst");
    x_.End();
    x_.End();  // pic:spPr
    x_.End();  // pic:pic
    x_.End();  // a:graphicData
    x_.End();  // a:graphic
    x_.End();  // wp:inline
    x_.End();  // w:drawing
    x_.End();  // w:r
    x_.End();  // w:p
}

void BodyWriter::StartTable(const std::vector<int>& grid) {
    const int width = std::accumulate(grid.begin(), grid.end(), 0);
    x_.Start("w:tbl");
    x_.Start("w:tblPr");
    x_.Property("w:tblStyle", "w:val", style::kTableGrid);
    x_.Property("w:tblW", "w:w", width);
    x_.Attr("w:type", "dxa");
    x_.Property("w:jc", "w:val", "center");
    // Repeated here as not every reader takes them from the table style.
    TableBorders(x_);
    x_.Property("w:tblLayout", "w:type", "fixed");
    TableCellMargins(x_, kCellPadding);
    x_.End();  // w:tblPr
    x_.Start("w:tblGrid");
    for (const int w : grid) x_.Property("w:gridCol", "w:w", w);
    x_.End();
}

void BodyWriter::StartRow(bool header) {
    x_.Start("w:tr");
    x_.Start("w:trPr");
    x_.Empty("w:cantSplit");
    if (header) x_.Empty("w:tblHeader");
    x_.End();
}

void BodyWriter::Cell(const CellFormat& format, const QString& text) {
    x_.Start("w:tc");
    x_.Start("w:tcPr");
    x_.Property("w:tcW", "w:w", format.width);
    x_.Attr("w:type", "dxa");
    if (format.gridSpan > 1) x_.Property("w:gridSpan", "w:val", format.gridSpan);
    if (format.vMerge == VMerge::Restart) x_.Property("w:vMerge", "w:val", "restart");
    if (format.vMerge == VMerge::Continue) x_.Empty("w:vMerge");
    if (format.fill) {
        x_.Empty("w:shd");
        x_.Attr("w:val", "clear");
        x_.Attr("w:color", "auto");
        x_.Attr("w:fill", format.fill);
    }
    x_.Property("w:vAlign", "w:val", "center");
    x_.End();
    x_.Start("w:p");
    x_.Start("w:pPr");
    x_.Property("w:pStyle", "w:val", format.style);
    if (format.keepNext) x_.Empty("w:keepNext");
    x_.End();
    if (format.vMerge != VMerge::Continue) Runs(text);
    x_.End();
    x_.End();
}

void BodyWriter::EndTable() {
    x_.End();
    // A table is never the last thing before the section properties.
    x_.Start("w:p");
    x_.Start("w:pPr");
    x_.Property("w:pStyle", "w:val", style::kNormal);
    x_.End();
    x_.End();
}

}  // namespace ankora::wordlib
