#include "XmlText.h"

namespace ankora::wordlib {

QString FromWl(const WlChar* text) { return text ? QString::fromUtf16(text) : QString(); }

QString CleanXmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c.isLowSurrogate()) continue;
        if (u < 0x20 && u != u'\t' && u != u'\n') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        out += c;
    }
    return out;
}

}  // namespace ankora::wordlib
