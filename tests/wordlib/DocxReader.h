#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ankora::wordlib::test {

// Every entry of a zip archive, read into memory (the test documents are small).
class ZipContents {
public:
    explicit ZipContents(const QString& path);

    bool IsValid() const { return valid_; }
    QStringList Names() const { return entries_.keys(); }
    bool Has(const QString& name) const { return entries_.contains(name); }
    QByteArray Data(const QString& name) const { return entries_.value(name).data; }
    // ZIP_CM_STORE, ZIP_CM_DEFLATE, ...
    int Method(const QString& name) const { return entries_.value(name).method; }

private:
    struct Entry {
        QByteArray data;
        int method = -1;
    };
    QMap<QString, Entry> entries_;
    bool valid_ = false;
};

struct Drawing {
    QString relId;
    qint64 cx = 0;
    qint64 cy = 0;
    QString docPrId;
};

// A paragraph or a table of word/document.xml, reduced to what a reader sees.
struct Block {
    bool isTable = false;
    // Paragraph: its style, its text (w:br as "\n", w:tab as "\t"), its pictures.
    QString style;
    QString text;
    bool pageBreakBefore = false;
    std::vector<Drawing> drawings;
    // Table: the text of each cell, row by row (paragraphs joined by "\n").
    std::vector<QStringList> rows;
};

struct Body {
    std::vector<Block> blocks;
    int pageWidth = 0;  // twips
    int pageHeight = 0;
    int textWidth = 0;
    int textHeight = 0;
    QString error;  // empty when the XML was well formed
};

Body ReadBody(const QByteArray& documentXml);

// Id to Target of a relationships part.
QMap<QString, QString> ReadRelationships(const QByteArray& relsXml);

// The first XML error of the part, empty when it is well formed.
QString XmlError(const QByteArray& xml);

// The text of the first element of that qualified name (e.g. "dc:title").
QString ElementText(const QByteArray& xml, const QString& qualifiedName);

}  // namespace ankora::wordlib::test
