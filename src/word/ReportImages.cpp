#include "word/ReportImages.h"

#include <QPainter>
#include <array>

#include "analysis/PlotGeometry.h"
#include "dialogs/Fonts.h"
#include "dsp/Spectrum.h"
#include "report/ReportStyle.h"
#include "report/ResultTexts.h"
#include "word/BitmapFile.h"

namespace ankora {

namespace {

// A white surface like the screen's: 96 dots per inch, so that point sizes
// come out as they do on a screen-compatible bitmap.
QImage Surface(int w, int h, QImage canvas = {}) {
    constexpr int kDpm = static_cast<int>(96 / 0.0254 + 0.5);
    if (canvas.size() != QSize(w, h) || canvas.format() != QImage::Format_RGB32 ||
        !canvas.isDetached() || canvas.dotsPerMeterX() != kDpm || canvas.dotsPerMeterY() != kDpm)
        return BlankPicture(QSize(w, h), 96);
    canvas.fill(Qt::white);
    return canvas;
}

}  // namespace

double PictureFontPoints(int n) {
    switch (n) {
        case 1:
            return 26;
        case 4:
            return 22;
        case 6:
            return 21;
        case 8:
            return 20;
        case 10:
            return 19;
        case 12:
            return 18;
        case 14:
            return 16;
        default:
            return 15;
    }
}

namespace {

// Pictures are drawn without smoothing the text: they keep the few colours of
// the drawing, which the report-writing library stores at four bits a pixel.
QFont PictureFont(double points) {
    QFont font = ReportFont(points);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The 序号 of a test, in the band above its body or cell.
void Number(QPainter& p, int left, int bottom, int index) {
    const QString text = QStringLiteral("序号：%1").arg(index + 1);
    p.setPen(QPen(Qt::black, 1));
    TextAt(p, left, bottom - p.fontMetrics().height(), text);
}

void PictureNumber(QPainter& p, int page, int pages) {
    if (page <= 0 || pages <= 0) return;
    p.setFont(PictureFont(PictureFontPoints(8)));
    FitText(p, QRect(0, kPictureHeight - 60, kPictureWidth, 50), PageNumberText(page, pages),
            Qt::AlignHCenter | Qt::AlignVCenter);
}

}  // namespace

QImage MakeSingleTestPicture(const ReportJob& job, const TestReport& test, int page, int pages,
                             QImage canvas) {
    QImage image = Surface(kPictureWidth, kPictureHeight, std::move(canvas));
    QPainter p(&image);
    const bool issue = job.settings.issueBlock == 1;
    p.setFont(PictureFont(PictureFontPoints(1)));
    const QRect body = Edges(100, 100, 1980, 2650);
    if (issue) Number(p, 100, 95, test.index);
    if (test.readable) {
        DrawSingleTestBody(p, body, test, job);
    } else {
        DrawUnreadableTest(p, body, test);
    }
    if (issue) PictureNumber(p, page, pages);
    return image;
}

QImage MakePagePicture(const ReportJob& job, std::span<const TestReport> tests, int page,
                       int pages, QImage canvas) {
    const int n = job.settings.testsPerPage;
    const bool issue = job.settings.issueBlock == 1;
    QImage image = Surface(kPictureWidth, kPictureHeight, std::move(canvas));
    QPainter p(&image);
    // With the numbers: a band for 序号 above every cell and one for the page at the bottom.
    p.setFont(PictureFont(PictureFontPoints(n)));
    const int band = issue ? p.fontMetrics().height() + 4 : 0;
    const int bottom = issue ? kPictureHeight - 70 : kPictureHeight;
    const int rh = bottom / (n / 2) - 10;
    // The right column ends a line's width inside the picture, so that its frame shows.
    const int right = kPictureWidth - ReportLineWidth(p);
    for (int k = 1; k <= n && k <= static_cast<int>(tests.size()); ++k) {
        const TestReport& test = tests[static_cast<size_t>(k - 1)];
        p.setFont(PictureFont(PictureFontPoints(n)));
        const int r = (k - 1) / 2;
        const int top = r * (rh + 10) + band;
        const bool left = k % 2 == 1;
        const QRect cell = Edges(left ? 0 : 1045, top, left ? 1035 : right, r * (rh + 10) + rh);
        if (issue) Number(p, cell.left() + 4, top, test.index);
        if (test.readable) {
            DrawTestCell(p, cell, test, job.fills);
        } else {
            DrawUnreadableTest(p, cell, test);
        }
    }
    if (issue) PictureNumber(p, page, pages);
    return image;
}

QImage PagePicture(const ReportJob& job, std::span<const TestReport> tests, int page, int pages,
                   QImage canvas) {
    const int n = job.settings.testsPerPage;
    if (n == 1)
        return MakeSingleTestPicture(job, tests[static_cast<size_t>(page)], page + 1, pages,
                                     std::move(canvas));
    const size_t first = static_cast<size_t>(page) * static_cast<size_t>(n);
    const size_t count = std::min(tests.size() - first, static_cast<size_t>(n));
    return MakePagePicture(job, tests.subspan(first, count), page + 1, pages, std::move(canvas));
}

void DrawSpectrumFigure(QPainter& p, int L, int T, int R, int B, const WaveFigureData& wave,
                        Fills fills) {
    const int count = std::min(wave.Count(), 2048);
    const int yb = T + (B - T) * 5 / 6;
    p.setPen(QPen(Qt::black, 1));
    p.setBackgroundMode(Qt::TransparentMode);
    if (count >= 2) {
        std::array<int16_t, 2048> values{};
        std::copy_n(wave.samples.begin(), count, values.begin());
        SpectrumResult result;  // the figure's own: the views' results stay as they are
        CalcSpectrum(values, {}, static_cast<float>(wave.intervalUs), result, count);
        const float mx = GetMaxSample(values.data(), count);
        const float mn = GetMinSample(values.data(), count);
        // Equal values give no vertical scale: the curve lies on the axis line.
        const float ys =
            mx > mn ? static_cast<float>((yb - T) * 9.0 / 10.0 / static_cast<double>(mx - mn))
                    : 0.0f;
        float xs = 1.0f;
        if (R - L > count) xs = static_cast<float>(R - L) / static_cast<float>(count);
        std::vector<QPoint> line{QPoint(L, yb)};
        for (int i = 1; i < count; ++i) {
            const int x = L + DrawableCoordinate(static_cast<double>(static_cast<float>(i) * xs));
            const int y = yb - DrawableCoordinate(static_cast<double>(
                                   (static_cast<float>(values[static_cast<size_t>(i)]) - mn) * ys));
            line.emplace_back(x, y);
        }
        p.drawPolyline(line.data(), static_cast<int>(line.size()));
        if (fills.upper || fills.lower) {
            std::vector<QPoint> polygon = line;
            polygon.back().setY(yb);
            p.setBrush(Qt::black);
            p.drawPolygon(polygon.data(), static_cast<int>(polygon.size()));
            p.setBrush(Qt::NoBrush);
        }
        p.drawLine(L + 10, yb, R - 10, yb);
        const int step = (R - L) / 10;
        int th = 0;
        const QFontMetrics fm = p.fontMetrics();
        // The unit keeps its corner; a label that would run into it, or out of
        // the figure, is left out (its tick stays).
        const int unitX =
            std::min(R - (R - L) / 20, R - fm.horizontalAdvance(QStringLiteral("kHz")));
        const int gap = fm.horizontalAdvance(QStringLiteral("0"));
        int previousEnd = L - gap;
        for (int i = 0; step > 0 && i < count; i += step) {
            const int x = L + i;
            p.drawLine(x, yb, x, yb + (B - yb) / 5);
            const float v = static_cast<float>(i) / xs * result.resolutionHz;
            const QString label = QString::asprintf("%0.1f", static_cast<double>(v) / 1000.0);
            const int w = fm.horizontalAdvance(label);
            const int left = std::max(L, x - w / 2);
            th = fm.height();
            if (left < previousEnd + gap || left + w + gap > unitX) continue;
            TextAt(p, left, yb + (B - yb) / 5, label);
            previousEnd = left + w;
        }
        TextAt(p, unitX, yb + 3 * th / 2 - (B - yb) / 5, QStringLiteral("kHz"));
    } else {
        p.drawLine(L + 10, yb, R - 10, yb);
    }
}

QImage WaveSpectrumPicture(const TestReport& test, Fills fills, int scale) {
    scale = std::max(1, scale);
    QImage image = Surface(600 * scale, 400 * scale);
    QPainter p(&image);
    if (scale > 1) p.setFont(PictureFont(9.0 * scale));
    DrawCompactWaveFigure(p, 0, 0, 600 * scale, 200 * scale, test.figure, fills);
    DrawSpectrumFigure(p, 0, 200 * scale, 600 * scale, 400 * scale, test.figure, fills);
    return image;
}

bool WriteWaveSpectrumBitmap(const TestReport& test, Fills fills, int depth) {
    return SaveBitmapFile(WaveSpectrumPicture(test, fills), BitmapPathFor(test.path), depth);
}

}  // namespace ankora
