#include "record/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>

namespace ankora {

namespace {
std::atomic<bool> g_disabled{false};

bool CodecPresent() {
    static const bool present = QStringDecoder("GBK").isValid() && QStringEncoder("GBK").isValid();
    return present;
}
}  // namespace

bool GbkAvailable() { return CodecPresent() && !g_disabled.load(); }

QString GbkMissingMessage() {
    return QStringLiteral("本机的Qt库缺少GBK编码支持，无法正确读写测试文件中的中文文字。");
}

void SetGbkDisabledForTesting(bool disabled) { g_disabled = disabled; }

QString DecodeGbk(const QByteArray& bytes) {
    if (!GbkAvailable()) {
        QString out;
        out.reserve(bytes.size());
        for (const char c : bytes)
            out.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(0xFFFD));
        return out;
    }
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray EncodeGbk(const QString& text, int maxBytes, bool* ok) {
    if (ok) *ok = true;
    QByteArray out;
    if (maxBytes <= 0) return out;
    const bool codec = GbkAvailable();
    QStringEncoder encoder("GBK");
    // One code point at a time, so that a cut never splits a character and an
    // unmappable character becomes exactly one '?'.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        QByteArray piece;
        if (codec) {
            piece = encoder.encode(QStringView(text).mid(i, len));
            if (encoder.hasError() || piece.isEmpty()) {
                piece = QByteArray(1, '?');
                encoder = QStringEncoder("GBK");  // the error flag is sticky
            }
        } else {
            const char16_t c = text.at(i).unicode();
            if (c >= 0x80) {
                if (ok) *ok = false;
                return {};
            }
            piece = QByteArray(1, char(c));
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
