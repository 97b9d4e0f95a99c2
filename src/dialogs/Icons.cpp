#include "dialogs/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace ankora {

namespace {

constexpr int kSize = 32;

QPixmap Canvas() {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

void Wave(QPainter& p, QRectF r, int halfCycles, bool fillUpper, bool fillLower) {
    QPainterPath path;
    const double mid = r.center().y();
    path.moveTo(r.left(), mid);
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        const double y = mid - std::sin(t * halfCycles * M_PI) * r.height() / 2 * (1.0 - 0.5 * t);
        path.lineTo(r.left() + t * r.width(), y);
    }
    if (fillUpper || fillLower) {
        p.save();
        p.setClipRect(fillUpper ? QRectF(r.left(), r.top(), r.width(), mid - r.top())
                                : QRectF(r.left(), mid, r.width(), r.bottom() - mid));
        QPainterPath closed = path;
        closed.lineTo(r.right(), mid);
        closed.closeSubpath();
        p.fillPath(closed, Qt::black);
        p.restore();
    }
    p.setPen(QPen(QColor(20, 60, 160), 2));
    p.drawPath(path);
}

void Bars(QPainter& p, QColor colour) {
    const int heights[] = {6, 22, 14, 9, 5, 3};
    for (int i = 0; i < 6; ++i) p.fillRect(4 + i * 4, 28 - heights[i], 3, heights[i], colour);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(3, 28, 29, 28);
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(3, 6, 26, 20);
    switch (glyph) {
        case Glyph::Open:
            p.setBrush(QColor(240, 200, 90));
            p.setPen(QColor(150, 110, 30));
            p.drawRect(4, 10, 24, 16);
            p.drawRect(4, 7, 10, 4);
            break;
        case Glyph::Save:
            p.setBrush(QColor(60, 90, 170));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(5, 5, 22, 22, 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(9, 5, 14, 8);
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(9, 18, 14, 9);
            break;
        case Glyph::Print:
        case Glyph::Preview:
        case Glyph::PrintSetup:
            p.setPen(QColor(80, 80, 80));
            p.setBrush(Qt::white);
            p.drawRect(9, 4, 14, 10);
            p.setBrush(QColor(150, 150, 150));
            p.drawRoundedRect(4, 13, 24, 11, 2, 2);
            if (glyph == Glyph::Preview) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(20, 60, 160), 2));
                p.drawEllipse(QPointF(22, 22), 5, 5);
                p.drawLine(25, 25, 29, 29);
            } else if (glyph == Glyph::PrintSetup) {
                p.setBrush(QColor(240, 200, 90));
                p.drawEllipse(QPointF(23, 24), 5, 5);
            }
            break;
        case Glyph::Word:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 90, 180));
            p.drawRoundedRect(5, 4, 22, 24, 2, 2);
            p.setPen(Qt::white);
            p.setFont(QFont(QStringLiteral("Sans"), 13, QFont::Bold));
            p.drawText(QRect(5, 4, 22, 24), Qt::AlignCenter, QStringLiteral("W"));
            break;
        case Glyph::Pdf:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 40, 40));
            p.drawRoundedRect(5, 4, 22, 24, 2, 2);
            p.setPen(Qt::white);
            p.setFont(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
            p.drawText(QRect(5, 4, 22, 24), Qt::AlignCenter, QStringLiteral("PDF"));
            break;
        case Glyph::TimeDomain:
            Wave(p, area, 5, false, false);
            break;
        case Glyph::Spectrum:
            Bars(p, QColor(128, 128, 255));
            break;
        case Glyph::Phase:
            p.setPen(QPen(QColor(128, 128, 255), 2));
            for (int i = 0; i < 3; ++i) p.drawLine(4 + 9 * i, 26, 12 + 9 * i, 6);
            break;
        case Glyph::Energy:
            Bars(p, QColor(220, 120, 40));
            break;
        case Glyph::Compress:
        case Glyph::Expand: {
            p.setPen(QPen(QColor(20, 60, 160), 2));
            p.drawLine(4, 16, 28, 16);
            const bool in = glyph == Glyph::Compress;
            const int tipL = in ? 14 : 4, tipR = in ? 18 : 28;
            const int d = in ? -5 : 5;
            p.drawLine(tipL, 16, tipL + d, 11);
            p.drawLine(tipL, 16, tipL + d, 21);
            p.drawLine(tipR, 16, tipR - d, 11);
            p.drawLine(tipR, 16, tipR - d, 21);
            break;
        }
        case Glyph::FillUpper:
            Wave(p, area, 4, true, false);
            break;
        case Glyph::FillLower:
            Wave(p, area, 4, false, true);
            break;
        case Glyph::AutoPick:
        case Glyph::AutoPickAll: {
            // A decaying wave with the head and bottom lines found on it.
            const int rows = glyph == Glyph::AutoPickAll ? 3 : 1;
            const double h = 22.0 / rows;
            for (int r = 0; r < rows; ++r)
                Wave(p, QRectF(3, 6 + r * h, 26, h - (rows > 1 ? 1 : 0)), 6, false, false);
            p.setPen(QPen(QColor(0, 0, 255), 2));
            p.drawLine(7, 4, 7, 28);
            p.setPen(QPen(QColor(255, 0, 0), 2));
            p.drawLine(22, 4, 22, 28);
            break;
        }
        case Glyph::ChannelAverage:
            // Three thin waves and their mean, bold.
            p.setOpacity(0.4);
            for (int r = 0; r < 3; ++r) Wave(p, QRectF(3, 4 + 3 * r, 26, 18), 5, false, false);
            p.setOpacity(1.0);
            p.setPen(QPen(QColor(200, 60, 20), 3));
            p.drawLine(4, 27, 28, 27);
            Wave(p, QRectF(3, 7, 26, 18), 5, false, false);
            break;
        case Glyph::About:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 110, 200));
            p.drawEllipse(4, 4, 24, 24);
            p.setPen(Qt::white);
            p.setFont(QFont(QStringLiteral("Serif"), 15, QFont::Bold));
            p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("i"));
            break;
        case Glyph::Contact:
            p.setPen(QColor(90, 90, 90));
            p.setBrush(QColor(250, 250, 230));
            p.drawRect(4, 8, 24, 17);
            p.drawLine(4, 8, 16, 18);
            p.drawLine(28, 8, 16, 18);
            break;
        case Glyph::None:
            break;
    }
    return QIcon(pm);
}

QIcon FileIcon(bool selected) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(selected ? QColor(210, 230, 255) : Qt::white);
    p.drawRect(3, 1, 10, 13);
    p.setPen(QColor(20, 60, 160));
    p.drawLine(5, 9, 7, 5);
    p.drawLine(7, 5, 9, 11);
    p.drawLine(9, 11, 11, 7);
    return QIcon(pm);
}

QIcon FolderIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(150, 110, 30));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(1, 4, 14, 10);
    p.drawRect(1, 2, 6, 2);
    return QIcon(pm);
}

QIcon AppIcon() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 150));
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    p.fillRect(6, 20, 20, 3, QColor(202, 202, 202));
    p.fillRect(4, 21, 24, 1, Qt::white);
    QPainterPath path;
    path.moveTo(4, 12);
    for (int x = 4; x <= 28; ++x)
        path.lineTo(x, 12 - 6 * std::sin((x - 4) * 0.7) * std::exp(-(x - 4) / 12.0));
    p.setPen(QPen(QColor(255, 230, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return QIcon(pm);
}

}  // namespace ankora
