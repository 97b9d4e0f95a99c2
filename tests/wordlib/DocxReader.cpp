#include "DocxReader.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <memory>

namespace ankora::wordlib::test {

ZipContents::ZipContents(const QString& path) {
    int error = 0;
#ifdef Q_OS_WIN
    // libzip takes UTF-8 names on Windows; the \\?\ form takes any length.
    const QByteArray name =
        ("\\\\?\\" + QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
            .toUtf8();
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    zip_t* raw = zip_open(name.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!raw) return;
    const std::unique_ptr<zip_t, int (*)(zip_t*)> zip(raw, zip_close);
    const zip_int64_t count = zip_get_num_entries(raw, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(raw, static_cast<zip_uint64_t>(i), 0, &st) != 0) return;
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
            zip_fopen_index(raw, static_cast<zip_uint64_t>(i), 0), zip_fclose);
        if (!file) return;
        Entry entry;
        entry.method = st.comp_method;
        entry.data.resize(static_cast<qsizetype>(st.size));
        if (zip_fread(file.get(), entry.data.data(), st.size) != static_cast<zip_int64_t>(st.size))
            return;
        entries_.insert(QString::fromUtf8(st.name), entry);
    }
    valid_ = true;
}

namespace {

bool Is(const QXmlStreamReader& r, const char* name) {
    return r.qualifiedName() == QLatin1StringView(name);
}

QString Attr(const QXmlStreamReader& r, const char* name) {
    return r.attributes().value(QLatin1StringView(name)).toString();
}

}  // namespace

Body ReadBody(const QByteArray& documentXml) {
    Body body;
    QXmlStreamReader r(documentXml);
    int tableDepth = 0;
    Block paragraph;
    Block table;
    QStringList row;
    QString cell;
    bool cellHasParagraph = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (Is(r, "w:tbl")) {
                ++tableDepth;
                table = Block{};
                table.isTable = true;
            } else if (Is(r, "w:tr")) {
                row.clear();
            } else if (Is(r, "w:tc")) {
                cell.clear();
                cellHasParagraph = false;
            } else if (Is(r, "w:p")) {
                paragraph = Block{};
            } else if (Is(r, "w:pStyle")) {
                paragraph.style = Attr(r, "w:val");
            } else if (Is(r, "w:pageBreakBefore")) {
                paragraph.pageBreakBefore = true;
            } else if (Is(r, "w:t")) {
                paragraph.text += r.readElementText();
            } else if (Is(r, "w:br")) {
                paragraph.text += u'\n';
            } else if (Is(r, "w:tab")) {
                paragraph.text += u'\t';
            } else if (Is(r, "wp:extent")) {
                Drawing drawing;
                drawing.cx = Attr(r, "cx").toLongLong();
                drawing.cy = Attr(r, "cy").toLongLong();
                paragraph.drawings.push_back(drawing);
            } else if (Is(r, "wp:docPr") && !paragraph.drawings.empty()) {
                paragraph.drawings.back().docPrId = Attr(r, "id");
            } else if (Is(r, "a:blip") && !paragraph.drawings.empty()) {
                paragraph.drawings.back().relId = Attr(r, "r:embed");
            } else if (Is(r, "w:pgSz")) {
                body.pageWidth = Attr(r, "w:w").toInt();
                body.pageHeight = Attr(r, "w:h").toInt();
            } else if (Is(r, "w:pgMar")) {
                body.textWidth =
                    body.pageWidth - Attr(r, "w:left").toInt() - Attr(r, "w:right").toInt();
                body.textHeight =
                    body.pageHeight - Attr(r, "w:top").toInt() - Attr(r, "w:bottom").toInt();
            }
        } else if (r.isEndElement()) {
            if (Is(r, "w:p")) {
                if (tableDepth > 0) {
                    if (cellHasParagraph) cell += u'\n';
                    cell += paragraph.text;
                    cellHasParagraph = true;
                } else {
                    body.blocks.push_back(paragraph);
                }
            } else if (Is(r, "w:tc")) {
                row << cell;
            } else if (Is(r, "w:tr")) {
                table.rows.push_back(row);
            } else if (Is(r, "w:tbl")) {
                --tableDepth;
                body.blocks.push_back(table);
            }
        }
    }
    if (r.hasError()) body.error = r.errorString();
    return body;
}

QMap<QString, QString> ReadRelationships(const QByteArray& relsXml) {
    QMap<QString, QString> rels;
    QXmlStreamReader r(relsXml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement &&
            r.name() == QLatin1StringView("Relationship"))
            rels.insert(Attr(r, "Id"), Attr(r, "Target"));
    }
    return rels;
}

QString XmlError(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return r.hasError() ? r.errorString() : QString();
}

QString ElementText(const QByteArray& xml, const QString& qualifiedName) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == qualifiedName)
            return r.readElementText();
    }
    return {};
}

}  // namespace ankora::wordlib::test
