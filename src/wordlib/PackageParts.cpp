#include "PackageParts.h"

#include "Ooxml.h"
#include "TableProps.h"
#include "XmlOut.h"
#include "XmlText.h"

namespace ankora::wordlib {

namespace {

void Relationship(XmlOut& x, const QString& id, QLatin1StringView type, const QString& target) {
    x.Empty("Relationship");
    x.Attr("Id", id);
    x.Attr("Type", type);
    x.Attr("Target", target);
}

void ContentType(XmlOut& x, const char* kind, const char* key, const char* value,
                 const char* type) {
    x.Empty(kind);
    x.Attr(key, value);
    x.Attr("ContentType", type);
}

// Latin text in Times New Roman, Chinese in SimSun, as Chinese reports usually are.
void Fonts(XmlOut& x) {
    x.Empty("w:rFonts");
    x.Attr("w:ascii", "Times New Roman");
    x.Attr("w:hAnsi", "Times New Roman");
    x.Attr("w:eastAsia", QStringLiteral("宋体"));
    x.Attr("w:cs", "Times New Roman");
}

void Size(XmlOut& x, int halfPoints) {
    x.Property("w:sz", "w:val", halfPoints);
    x.Property("w:szCs", "w:val", halfPoints);
}

void Bold(XmlOut& x) {
    x.Empty("w:b");
    x.Empty("w:bCs");
}

void Spacing(XmlOut& x, int before, int after) {
    x.Empty("w:spacing");
    x.Attr("w:before", before);
    x.Attr("w:after", after);
    x.Attr("w:line", "240");
    x.Attr("w:lineRule", "auto");
}

void StartStyle(XmlOut& x, const char* type, const char* id, const char* name, const char* basedOn,
                bool isDefault = false) {
    x.Start("w:style");
    x.Attr("w:type", type);
    if (isDefault) x.Attr("w:default", "1");
    x.Attr("w:styleId", id);
    x.Property("w:name", "w:val", name);
    if (basedOn) x.Property("w:basedOn", "w:val", basedOn);
    x.Empty("w:qFormat");
}

}  // namespace

QByteArray ContentTypesXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Start("Types");
    x.DefaultNamespace(ooxml::kContentTypes);
    ContentType(x, "Default", "Extension", "rels",
                "application/vnd.openxmlformats-package.relationships+xml");
    ContentType(x, "Default", "Extension", "xml", "application/xml");
    ContentType(x, "Default", "Extension", "png", "image/png");
    ContentType(x, "Override", "PartName", "/word/document.xml",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    ContentType(x, "Override", "PartName", "/word/styles.xml",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    ContentType(x, "Override", "PartName", "/word/settings.xml",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml");
    ContentType(x, "Override", "PartName", "/word/footer1.xml",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    ContentType(x, "Override", "PartName", "/docProps/core.xml",
                "application/vnd.openxmlformats-package.core-properties+xml");
    ContentType(x, "Override", "PartName", "/docProps/app.xml",
                "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray PackageRelsXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Start("Relationships");
    x.DefaultNamespace(ooxml::kPackageRels);
    Relationship(x, QStringLiteral("rId1"), ooxml::kRelOfficeDocument,
                 QStringLiteral("word/document.xml"));
    Relationship(x, QStringLiteral("rId2"), ooxml::kRelCoreProps,
                 QStringLiteral("docProps/core.xml"));
    Relationship(x, QStringLiteral("rId3"), ooxml::kRelAppProps,
                 QStringLiteral("docProps/app.xml"));
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray DocumentRelsXml(const std::vector<PictureRef>& pictures) {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Start("Relationships");
    x.DefaultNamespace(ooxml::kPackageRels);
    Relationship(x, QStringLiteral("rIdStyles"), ooxml::kRelStyles, QStringLiteral("styles.xml"));
    Relationship(x, QStringLiteral("rIdSettings"), ooxml::kRelSettings,
                 QStringLiteral("settings.xml"));
    Relationship(x, QStringLiteral("rIdFooter"), ooxml::kRelFooter, QStringLiteral("footer1.xml"));
    for (const PictureRef& p : pictures) Relationship(x, p.relId, ooxml::kRelImage, p.target);
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray StylesXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Namespace(ooxml::kW, "w");
    x.Start("w:styles");

    x.Start("w:docDefaults");
    x.Start("w:rPrDefault");
    x.Start("w:rPr");
    Fonts(x);
    Size(x, 21);  // 10.5 pt, the usual body size of Chinese documents
    x.Empty("w:lang");
    x.Attr("w:val", "en-US");
    x.Attr("w:eastAsia", "zh-CN");
    x.Attr("w:bidi", "ar-SA");
    x.End();
    x.End();
    x.Start("w:pPrDefault");
    x.Start("w:pPr");
    Spacing(x, 0, 0);
    x.End();
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kNormal, "Normal", nullptr, true);
    x.End();

    StartStyle(x, "paragraph", style::kTitle, "Title", style::kNormal);
    x.Start("w:pPr");
    x.Empty("w:keepNext");
    Spacing(x, 240, 360);
    x.Property("w:jc", "w:val", "center");
    x.Property("w:outlineLvl", "w:val", "0");
    x.End();
    x.Start("w:rPr");
    Bold(x);
    Size(x, 32);
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kReportInfo, "Report Info", style::kNormal);
    x.Start("w:pPr");
    x.Empty("w:keepNext");
    Spacing(x, 0, 60);
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kTestHeading, "Test Heading", style::kNormal);
    x.Start("w:pPr");
    x.Empty("w:keepNext");
    Spacing(x, 360, 120);
    x.End();
    x.Start("w:rPr");
    Bold(x);
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kTestText, "Test Text", style::kNormal);
    x.Start("w:pPr");
    x.Empty("w:keepNext");
    Spacing(x, 0, 120);
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kPicture, "Picture", style::kNormal);
    x.Start("w:pPr");
    x.Property("w:jc", "w:val", "center");
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kPictureNote, "Picture Note", style::kNormal);
    x.Start("w:pPr");
    Spacing(x, 120, 120);
    x.Property("w:jc", "w:val", "center");
    x.End();
    x.Start("w:rPr");
    x.Property("w:color", "w:val", "C00000");
    x.End();
    x.End();

    // 9 pt: the smallest a printed table is read at.
    StartStyle(x, "paragraph", style::kTableText, "Table Text", style::kNormal);
    x.Start("w:pPr");
    x.Property("w:jc", "w:val", "center");
    x.End();
    x.Start("w:rPr");
    Size(x, 18);
    x.End();
    x.End();

    StartStyle(x, "paragraph", style::kTableHeading, "Table Heading", style::kTableText);
    x.Start("w:pPr");
    x.Empty("w:keepNext");
    x.End();
    x.Start("w:rPr");
    Bold(x);
    x.End();
    x.End();

    x.Start("w:style");
    x.Attr("w:type", "table");
    x.Attr("w:default", "1");
    x.Attr("w:styleId", style::kTableNormal);
    x.Property("w:name", "w:val", "Normal Table");
    x.Start("w:tblPr");
    x.Property("w:tblInd", "w:w", "0");
    x.Attr("w:type", "dxa");
    TableCellMargins(x, 108);
    x.End();
    x.End();

    StartStyle(x, "table", style::kTableGrid, "Table Grid", style::kTableNormal);
    x.Start("w:tblPr");
    TableBorders(x);
    TableCellMargins(x, kCellPadding);
    x.End();
    x.End();

    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray FooterXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Namespace(ooxml::kW, "w");
    x.Start("w:ftr");
    x.Start("w:p");
    x.Start("w:pPr");
    x.Property("w:jc", "w:val", "center");
    x.End();
    // "第 x 页 共 y 页", the numbers as fields that Word and LibreOffice fill in.
    const auto text = [&](const QString& t) {
        x.Start("w:r");
        x.Start("w:t");
        x.Attr("xml:space", "preserve");
        x.Text(t);
        x.End();
        x.End();
    };
    const auto field = [&](const char* code) {
        x.Start("w:fldSimple");
        x.Attr("w:instr", code);
        x.Start("w:r");
        x.Start("w:t");
        x.Text(QStringLiteral("1"));
        x.End();
        x.End();
        x.End();
    };
    text(QStringLiteral("第 "));
    field(" PAGE ");
    text(QStringLiteral(" 页 共 "));
    field(" NUMPAGES ");
    text(QStringLiteral(" 页"));
    x.End();
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray SettingsXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Namespace(ooxml::kW, "w");
    x.Start("w:settings");
    x.Property("w:defaultTabStop", "w:val", "420");
    x.Property("w:characterSpacingControl", "w:val", "doNotCompress");
    x.Start("w:compat");
    // Without this Word opens the file in compatibility mode.
    x.Empty("w:compatSetting");
    x.Attr("w:name", "compatibilityMode");
    x.Attr("w:uri", "http://schemas.microsoft.com/office/word");
    x.Attr("w:val", "15");
    x.End();
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray CorePropsXml(const QString& title, const QDateTime& created) {
    const QString stamp = created.toUTC().toString(Qt::ISODate);
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Namespace(QLatin1StringView(
                    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"),
                "cp");
    x.Namespace(QLatin1StringView("http://purl.org/dc/elements/1.1/"), "dc");
    x.Namespace(QLatin1StringView("http://purl.org/dc/terms/"), "dcterms");
    x.Namespace(QLatin1StringView("http://www.w3.org/2001/XMLSchema-instance"), "xsi");
    x.Start("cp:coreProperties");
    x.TextElement("dc:title", CleanXmlText(title));
    x.TextElement("dc:creator", QStringLiteral("Ankora"));
    for (const char* name : {"dcterms:created", "dcterms:modified"}) {
        x.Start(name);
        x.Attr("xsi:type", "dcterms:W3CDTF");
        x.Text(stamp);
        x.End();
    }
    x.End();
    x.EndDocument();
    return bytes;
}

QByteArray AppPropsXml() {
    QByteArray bytes;
    XmlOut x(&bytes);
    x.StartDocument();
    x.Start("Properties");
    x.DefaultNamespace(QLatin1StringView(
        "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"));
    x.TextElement("Application", QStringLiteral("Ankora"));
    x.End();
    x.EndDocument();
    return bytes;
}

}  // namespace ankora::wordlib
