#include "wave/WaveFont.h"

#include <QGuiApplication>
#include <QScreen>

namespace ankora {

QFont SongFont(double pointSize) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
    font.setPointSizeF(pointSize);
    return font;
}

bool SmallScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr || screen->geometry().height() <= 1050;
}

QFont WaveFont() { return SongFont(SmallScreen() ? 10.5 : 14.0); }

}  // namespace ankora
