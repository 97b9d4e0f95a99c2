#include "record/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ankora {

QString DecodeGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray EncodeGbk(const QString& text, int maxBytes) {
    QStringEncoder encoder("GBK");
    QByteArray out;
    if (maxBytes <= 0) return out;
    // One code point at a time, so that a cut never splits a character and an
    // unmappable character becomes exactly one '?'.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        QByteArray piece;
        if (encoder.isValid()) {
            piece = encoder.encode(QStringView(text).mid(i, len));
            if (encoder.hasError() || piece.isEmpty()) {
                piece = QByteArray(1, '?');
                encoder = QStringEncoder("GBK");  // the error flag is sticky
            }
        } else {
            const char16_t c = text.at(i).unicode();
            piece = QByteArray(1, c < 0x80 ? char(c) : '?');
        }
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += len;
    }
    return out;
}

int GbkPrefixLength(const QByteArray& bytes, int maxBytes) {
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), maxBytes));
    int i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int width = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + width > n) break;
        i += width;
    }
    return i;
}

}  // namespace ankora
