#include "dialogs/Fonts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace ankora {

QFont SongFont(double pointSize) {
    QFont font;
    // A TrueType CJK serif ahead of Noto: Qt keeps the digits of TrueType fonts
    // in PDF text, so exported reports stay searchable.
    // Windows without SimSun: NSimSun (the same font file) or Microsoft YaHei,
    // which every Windows has for Chinese text.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("NSimSun"), QStringLiteral("Microsoft YaHei")});
    font.setPointSizeF(pointSize);
    return font;
}

int ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 1080;
}

void TextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

}  // namespace ankora
