#include "record/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ankora {

namespace {
std::atomic<bool> g_disabled{false};

#ifdef Q_OS_WIN
// Qt without ICU has no GBK codec on Windows; the system's code page 936 is GBK.
constexpr UINT kGbkCodePage = 936;

bool CodecPresent() {
    static const bool present = IsValidCodePage(kGbkCodePage) != 0;
    return present;
}

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

void AppendDecoded(QString& out, const QByteArray& clean) {
    if (clean.isEmpty()) return;
    const int n =
        MultiByteToWideChar(kGbkCodePage, 0, clean.constData(), int(clean.size()), nullptr, 0);
    if (n <= 0) return;
    const qsizetype at = out.size();
    out.resize(at + n);
    MultiByteToWideChar(kGbkCodePage, 0, clean.constData(), int(clean.size()),
                        reinterpret_cast<wchar_t*>(out.data() + at), n);
}

// Reads as the ICU converter does elsewhere: a lead byte without a valid trail
// byte becomes U+FFFD and the next byte is read on its own; a lead byte at the
// very end is dropped.
QString DecodeWithCodePage(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    QByteArray clean;
    clean.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x81 || b == 0xFF) {
            clean += char(b);
            ++i;
        } else if (i + 1 >= bytes.size()) {
            break;
        } else if (IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            clean += bytes.mid(i, 2);
            i += 2;
        } else {
            AppendDecoded(out, clean);
            clean.clear();
            out += QChar(0xFFFD);
            ++i;
        }
    }
    AppendDecoded(out, clean);
    return out;
}

// One code point as GBK, or empty when code page 936 cannot hold it (no
// best-fit look-alikes: an unmappable character stays unmappable).
QByteArray EncodeCodePoint(QStringView unit) {
    char buffer[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(
        kGbkCodePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(unit.utf16()),
        int(unit.size()), buffer, int(sizeof buffer), nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return {};
    return QByteArray(buffer, n);
}
#else
bool CodecPresent() {
    static const bool present = QStringDecoder("GBK").isValid() && QStringEncoder("GBK").isValid();
    return present;
}
#endif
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
#ifdef Q_OS_WIN
    return DecodeWithCodePage(bytes);
#else
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
#endif
}

QByteArray EncodeGbk(const QString& text, int maxBytes, bool* ok) {
    if (ok) *ok = true;
    QByteArray out;
    if (maxBytes <= 0) return out;
    const bool codec = GbkAvailable();
#ifndef Q_OS_WIN
    QStringEncoder encoder("GBK");
#endif
    // One code point at a time, so that a cut never splits a character and an
    // unmappable character becomes exactly one '?'.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        QByteArray piece;
        if (codec) {
#ifdef Q_OS_WIN
            piece = EncodeCodePoint(QStringView(text).mid(i, len));
            if (piece.isEmpty()) piece = QByteArray(1, '?');
#else
            piece = encoder.encode(QStringView(text).mid(i, len));
            if (encoder.hasError() || piece.isEmpty()) {
                piece = QByteArray(1, '?');
                encoder = QStringEncoder("GBK");  // the error flag is sticky
            }
#endif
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
