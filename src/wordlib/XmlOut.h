#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLatin1StringView>
#include <QString>
#include <QXmlStreamWriter>

namespace ankora::wordlib {

// QXmlStreamWriter with the element and attribute names written out as they
// appear in the part ("w:p"); the prefixes are declared once on the root.
class XmlOut {
public:
    explicit XmlOut(QIODevice* device) : w_(device) {}
    explicit XmlOut(QByteArray* bytes) : w_(bytes) {}

    void StartDocument() { w_.writeStartDocument(QStringLiteral("1.0"), true); }
    void EndDocument() { w_.writeEndDocument(); }
    void Namespace(QLatin1StringView uri, const char* prefix) {
        w_.writeNamespace(QString(uri), QString::fromLatin1(prefix));
    }
    void DefaultNamespace(QLatin1StringView uri) { w_.writeDefaultNamespace(QString(uri)); }

    void Start(const char* name) { w_.writeStartElement(QString::fromLatin1(name)); }
    void End() { w_.writeEndElement(); }
    // An empty element; attributes written next belong to it.
    void Empty(const char* name) { w_.writeEmptyElement(QString::fromLatin1(name)); }
    void Attr(const char* name, const QString& value) {
        w_.writeAttribute(QString::fromLatin1(name), value);
    }
    void Attr(const char* name, const char* value) { Attr(name, QString::fromUtf8(value)); }
    void Attr(const char* name, QLatin1StringView value) { Attr(name, QString(value)); }
    void Attr(const char* name, qint64 value) { Attr(name, QString::number(value)); }
    void Text(const QString& text) { w_.writeCharacters(text); }
    // <name attr="value"/>, the usual shape of a WordprocessingML property.
    void Property(const char* name, const char* attr, const QString& value) {
        Empty(name);
        Attr(attr, value);
    }
    void Property(const char* name, const char* attr, qint64 value) {
        Empty(name);
        Attr(attr, value);
    }
    void Property(const char* name, const char* attr, const char* value) {
        Empty(name);
        Attr(attr, value);
    }
    void TextElement(const char* name, const QString& text) {
        w_.writeTextElement(QString::fromLatin1(name), text);
    }

    bool HasError() const { return w_.hasError(); }

private:
    QXmlStreamWriter w_;
};

}  // namespace ankora::wordlib
