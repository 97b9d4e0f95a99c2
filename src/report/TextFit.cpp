#include "report/TextFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace ankora {

namespace {

bool Latin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '.' ||
           u == '%' || u == '/' || u == '(' || u == ')' || u == '+' || u == '-' ||
           u == 0x2014 /* — */ || u == 0x03A6 /* Φ */;
}

bool EndsPart(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(' ') ||
           c == QChar(0xFF0C) /* ， */ || c == QChar(0xFF1B) /* ； */ ||
           c == QChar(0x3001) /* 、 */ || c == QLatin1Char(':') || c == QChar(0xFF1A) /* ： */ ||
           c == QLatin1Char('\n');
}

const char16_t* const kWords[] = {u"评定不合格", u"评定合格", u"未分析", u"未评定"};

}  // namespace

QStringList BreakPieces(const QString& text) {
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        part += text[i];
        const bool end =
            text[i] != QLatin1Char(':') && text[i] != QChar(0xFF1A) && EndsPart(text[i]);
        if (end && (i + 1 == text.size() || !EndsPart(text[i + 1]))) {
            parts << part;
            part.clear();
        }
    }
    if (!part.isEmpty()) parts << part;
    return parts;
}

QStringList SplitPart(const QString& part) {
    QStringList pieces;
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty()) pieces << piece;
        piece.clear();
    };
    qsizetype i = 0;
    while (i < part.size()) {
        bool word = false;
        for (const char16_t* w : kWords) {
            const QString s = QString::fromUtf16(w);
            if (part.mid(i, s.size()) == s) {
                piece += s;
                i += s.size();
                word = true;
                break;
            }
        }
        if (!word && Latin(part[i])) {
            while (i < part.size() && Latin(part[i])) piece += part[i++];
            // A unit written in Chinese stays with its number ("III类").
            if (i < part.size() && !EndsPart(part[i]) && part.mid(i, 2) != QStringLiteral("评定") &&
                part.mid(i, 1) != QStringLiteral("未"))
                piece += part[i++];
        } else if (!word) {
            piece += part[i++];
        }
        // What ends a part or a label stays with what it ends.
        while (i < part.size() && EndsPart(part[i])) piece += part[i++];
        if (i < part.size() && Latin(part[i]) && !piece.isEmpty() && !Latin(piece.back()) &&
            !EndsPart(piece.back()))
            continue;  // a character and the number right after it
        flush();
    }
    flush();
    return pieces;
}

QStringList WrapLines(const QString& text, int width,
                      const std::function<int(const QString&)>& measure) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        const auto put = [&](const QString& piece) {
            if (line.isEmpty() || measure(line + piece) <= width) {
                line += piece;
            } else {
                lines << line;
                line = piece;
            }
            // Wider than a whole line on its own: cut where it must be cut.
            while (measure(line) > width && line.size() > 1) {
                qsizetype keep = line.size() - 1;
                while (keep > 1 && measure(line.left(keep)) > width) --keep;
                lines << line.left(keep);
                line = line.mid(keep);
            }
        };
        for (const QString& part : BreakPieces(paragraph)) {
            if (line.isEmpty() || measure(line + part) <= width) {
                line += part;
            } else if (measure(part) <= width) {
                lines << line;
                line = part;
            } else {
                for (const QString& piece : SplitPart(part)) put(piece);
            }
            if (measure(line) > width) {
                const QString rest = line;
                line.clear();
                for (const QString& piece : SplitPart(rest)) put(piece);
            }
        }
        lines << line;
    }
    return lines;
}

Wrapped WrapText(QPainter& p, const QString& text, int width) {
    Wrapped out;
    if (text.isEmpty()) return out;
    const QFontMetrics fm = p.fontMetrics();
    const int limit = width - fm.horizontalAdvance(QStringLiteral("预留"));
    const QStringList lines =
        WrapLines(text, limit, [&](const QString& s) { return fm.horizontalAdvance(s); });
    out.text = lines.join(QLatin1Char('\n'));
    out.height = fm.height() * static_cast<int>(lines.size());
    return out;
}

int FitText(QPainter& p, const QRect& box, const QString& text, int flags, double minScale) {
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return 0;
    p.save();
    QFont font = p.font();
    const double full = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    const bool points = font.pointSizeF() > 0;
    const auto setSize = [&](double size) {
        if (points) {
            font.setPointSizeF(size);
        } else {
            font.setPixelSize(std::max(1, static_cast<int>(size)));
        }
        p.setFont(font);
    };
    double size = full;
    const QStringList given = text.split(QLatin1Char('\n'));
    QStringList lines = given;
    for (;;) {
        const QFontMetrics fm = p.fontMetrics();
        int widest = 0;
        for (const QString& line : given) widest = std::max(widest, fm.horizontalAdvance(line));
        const bool fits =
            widest <= box.width() && fm.height() * static_cast<int>(given.size()) <= box.height();
        if (fits) break;
        if (size * 0.9 < full * minScale) {
            lines = WrapLines(text, box.width(),
                              [&](const QString& s) { return fm.horizontalAdvance(s); });
            break;
        }
        size *= 0.9;
        setSize(size);
    }
    const QFontMetrics fm = p.fontMetrics();
    const int height = fm.height() * static_cast<int>(lines.size());
    p.setClipRect(box, Qt::IntersectClip);
    int y = box.top();
    if (flags & Qt::AlignVCenter) y = box.top() + (box.height() - height) / 2;
    if (flags & Qt::AlignBottom) y = box.bottom() + 1 - height;
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = box.left();
        if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - w) / 2;
        if (flags & Qt::AlignRight) x = box.right() + 1 - w;
        p.drawText(QPoint(x, y + fm.ascent()), line);
        y += fm.height();
    }
    p.restore();
    return height;
}

}  // namespace ankora
