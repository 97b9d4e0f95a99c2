#include "report/ReportPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "dialogs/Fonts.h"
#include "dsp/Filter.h"
#include "record/TestFile.h"
#include "report/ResultTexts.h"

namespace ankora {

namespace {

int Right(const QRect& r) { return r.right() + 1; }
int Bottom(const QRect& r) { return r.bottom() + 1; }

// Lines of text centred one by one in (l, t, r, b), from the top.
void Centred(QPainter& p, int l, int t, int r, int b, const QString& text) {
    p.drawText(QRect(QPoint(l, t), QPoint(r - 1, std::max(t, b - 1))),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

void PageHeader(QPainter& p, const PageFrame& f, const ReportJob& job, const TestFile* first,
                bool single) {
    p.setFont(ReportFont(HeaderFontPoints(job.screenHeight)));
    const QString text = HeaderText(job.settings, first);
    const int th = p.fontMetrics().height();
    p.setPen(QPen(Qt::black, 1));
    if (single) {
        TextAt(p, f.pl + 20, f.pt - 3 * th, text);
        p.drawLine(f.pl + 20, f.pt - 2 * th + 10, f.pr - 20, f.pt - 2 * th + 10);
    } else {
        TextAt(p, f.pl + 20, f.pt - 2 * th, text);
        p.drawLine(f.pl + 20, f.pt - th + 10, f.pr - 20, f.pt - th + 10);
    }
}

// The caption of a band written vertically, one character under the other.
void VerticalCaption(QPainter& p, int x, int top, int height, const QString& caption, int ch) {
    const int m = static_cast<int>(caption.size());
    int y = top + (height - m * ch) / 2;
    for (const QChar c : caption) {
        TextAt(p, x, y, QString(c));
        y += ch;
    }
}

}  // namespace

QFont ReportFont(double points) { return SongFont(points); }

QImage BlankPicture(QSize size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

std::unique_ptr<TestFile> LoadReportFile(const QString& path) {
    auto file = std::make_unique<TestFile>();
    if (!file->Read(path)) return nullptr;
    TestRecord& d = file->data;
    const int c = ReportChannel(*file);
    ConditionSamples(d.rawSamples[static_cast<size_t>(c)].data(),
                     d.filteredSamples[static_cast<size_t>(c)].data(), d.Channel(c).filterHz,
                     d.sampleCount, d.sampleIntervalUs);
    return file;
}

std::unique_ptr<TestFile> LoadReportTest(const ReportSettings& s, int index) {
    return LoadReportFile(s.PrintPath(index));
}

Wrapped WrapText(QPainter& p, const QString& text, int width) {
    const QFontMetrics fm = p.fontMetrics();
    const int limit = width - fm.horizontalAdvance(QStringLiteral("预留"));
    Wrapped out;
    int lines = 1;
    int lh = 0;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        line += text[i];
        const int lw = fm.horizontalAdvance(line);
        lh = fm.height();
        if (lw > limit) {
            if (i + 1 < text.size()) {
                line += QLatin1Char('\n');
                ++lines;
            }
            out.text += line;
            line.clear();
        }
    }
    out.text += line;
    out.height = text.isEmpty() ? 0 : lh * lines;
    return out;
}

void DrawUnreadableTest(QPainter& p, QRect rect, const QString& name) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect);
    p.drawText(rect, Qt::AlignCenter | Qt::TextDontClip,
               name + QLatin1Char('\n') + QStringLiteral("无法读取文件"));
}

void DrawSingleTestBody(QPainter& p, QRect rect, const TestFile& file, const ReportJob& job) {
    const int L = rect.left(), T = rect.top(), R = Right(rect), B = Bottom(rect);
    const int H = B - T;
    const int x1 = L + R / 12;  // the caption column ends at L + R / 12, as the report has it
    const int W = R - x1;
    const QFontMetrics fm = p.fontMetrics();
    const int q = fm.horizontalAdvance(QStringLiteral("字体长度")) / 4;
    const int cw = fm.horizontalAdvance(QStringLiteral("声"));
    const int ch = fm.height();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Edges(L, T, R, B));
    p.drawLine(x1, T, x1, B);

    const int y1 = T + H * 1 / 6, y3 = T + H * 3 / 6, y4 = T + H * 4 / 6, y5 = T + H * 5 / 6;
    for (const int y : {y1, y3, y4, y5}) p.drawLine(L, y, R, y);

    const int cx = L + (x1 - L) / 2 - cw / 2;
    VerticalCaption(p, cx, T, y1 - T, QStringLiteral("基本信息"), ch);
    VerticalCaption(p, cx, y1, y3 - y1, QStringLiteral("检测波形及解释示意图"), ch);
    VerticalCaption(p, cx, y3, y4 - y3, QStringLiteral("设计参数"), ch);
    VerticalCaption(p, cx, y4, y5 - y4, QStringLiteral("检测参数"), ch);
    VerticalCaption(p, cx, y5, B - y5, QStringLiteral("检测结果"), ch);

    // Basic information: five rows, the last three with two pairs.
    const int h0 = (y1 - T) / 5;
    for (int j = 1; j <= 4; ++j) {
        const int rj = T + (y1 - T) * j / 5;
        p.drawLine(x1, rj, R, rj);
    }
    const int r2 = T + (y1 - T) * 2 / 5;
    p.drawLine(x1 + W * 1 / 6, T, x1 + W * 1 / 6, y1);
    p.drawLine(x1 + W * 3 / 6, r2, x1 + W * 3 / 6, y1);
    p.drawLine(x1 + W * 4 / 6, r2, x1 + W * 4 / 6, y1);
    const auto rows = BasicInfoRows(file);
    for (int j = 0; j < 5; ++j) {
        const int rj = T + (y1 - T) * j / 5;
        const int ty = rj + (h0 - ch) / 2;
        const InfoRow& row = rows[static_cast<size_t>(j)];
        const auto label = [&](int cellLeft, const QString& text) {
            TextAt(p, cellLeft + (W / 6 - fm.horizontalAdvance(text)) / 2, ty, text);
        };
        label(x1, row.label);
        TextAt(p, x1 + W / 6 + q, ty, row.value);
        if (!row.rightLabel.isEmpty()) {
            label(x1 + W / 2, row.rightLabel);
            TextAt(p, x1 + W / 2 + W / 6 + q, ty, row.rightValue);
        }
    }

    // The wave and the schematic.
    const int yb = y1 + (y3 - y1) * 5 / 6;
    p.drawLine(x1 + 10, yb, R - 10, yb);
    const DrawnMarkers drawn = DrawWaveFigure(p, x1, y1 + (y3 - y1) / 6, R, yb, file, job.fills);
    DrawBoltSchematic(p, x1, yb, R, y3, file, drawn);

    // Design and test parameters: five columns, headings in the upper third.
    const QString headings[5] = {QStringLiteral("Φ(mm)"), QStringLiteral("L(m)"),
                                 QStringLiteral("LO(m)"), QStringLiteral("Lr(m)"),
                                 QString::asprintf("D(%%)")};
    const auto band = [&](int top, int bottom, const std::array<QString, 5>& values) {
        const int bh = bottom - top;
        p.setPen(QPen(Qt::black, 1));
        for (int i = 0; i <= 4; ++i) p.drawLine(x1 + W * i / 5, top, x1 + W * i / 5, bottom);
        p.drawLine(x1, top + bh / 3, R, top + bh / 3);
        const int valueRow = bh * 2 / 3;
        for (int i = 0; i < 5; ++i) {
            const int left = x1 + W * i / 5;
            const auto centre = [&](const QString& text, int rowTop, int rowHeight) {
                TextAt(p, left + (W / 5 - fm.horizontalAdvance(text)) / 2,
                       rowTop + (rowHeight - ch) / 2, text);
            };
            centre(headings[i], top, bh / 3);
            centre(values[static_cast<size_t>(i)], top + bh / 3, valueRow);
        }
    };
    band(y3, y4, DesignValues(file, job.settings.designCompactness));
    band(y4, y5, TestValues(file));

    // The result sentence and the defects.
    const int c = ReportChannel(file);
    QString sentence = LongSentence(file, c);
    QString oneLine = sentence;
    oneLine.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const int sw = fm.horizontalAdvance(oneLine);
    const int sh = ch;
    const int yc = y5 + (B - y5 - sh) / 2;
    sentence.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.drawText(QRect(QPoint(x1 + 20, yc - sh), QPoint(x1 + 20 + sw, yc + 2 * sh)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, sentence);
    const QString defects = DefectTextsCm(file, c);
    if (!defects.isEmpty())
        TextAt(p, x1 + 20, static_cast<int>(static_cast<double>(yc) + 1.5 * sh), defects);
}

void DrawTestCell(QPainter& p, QRect rect, const TestFile& file, const ReportSettings& settings,
                  Fills fills) {
    const int L = rect.left(), T = rect.top(), R = Right(rect), B = Bottom(rect);
    const int D = R - L, A = D / 6, V = D * 2 / 6;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Edges(L, T, R, B));

    const std::vector<InfoItem> items = BuildInfoItems(file, settings);
    int y = T;
    int rowHeight = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool left = i % 2 == 0;
        const int cell = left ? L : L + A + V;
        const Wrapped label = WrapText(p, items[i].first, A);
        const Wrapped value = WrapText(p, items[i].second, V);
        const int hl = label.height + 10, hv = value.height + 10;
        Centred(p, cell, y + 5, cell + A, y - 5 + hl, label.text);
        Centred(p, cell + A, y + 5, cell + A + V, y - 5 + hv, value.text);
        rowHeight = std::max({rowHeight, hl, hv});
        if (!left || i + 1 == items.size()) {
            y += rowHeight;
            p.drawLine(L, y, R, y);
            rowHeight = 0;
        }
    }
    for (const int i : {0, 1, 3, 4}) p.drawLine(L + D * i / 6, T, L + D * i / 6, y);

    int waveBottom = B;
    const QString description = BuildResultText(file, settings);
    if (!description.isEmpty()) {
        const Wrapped label = WrapText(p, QStringLiteral("结果描述"), A);
        const Wrapped text = WrapText(p, description, D * 5 / 6);
        const int hL = label.height + 10, hV = text.height + 10;
        const int rowH = std::max(hL, hV);
        Centred(p, L + A, B - hV + 5, L + A + D * 5 / 6, B - 5, text.text);
        Centred(p, L, B - hV + 5, L + A, B - 5, label.text);
        p.drawLine(L, B - rowH, R, B - rowH);
        p.drawLine(L + A, B - rowH, L + A, B);
        waveBottom = B - rowH;
    }
    // Items and results that leave no height for the wave: no wave.
    if (waveBottom > y) DrawCompactWaveFigure(p, L, y, R, waveBottom, file, fills);
}

void DrawReportPage(QPainter& p, QSize device, int printerDpiY, int pageIndex,
                    const ReportJob& job) {
    const ReportSettings& s = job.settings;
    const int n = s.testsPerPage;
    const PageFrame f = MakePageFrame(device.width(), device.height());
    for (int k = 1; k <= n; ++k) {
        const int i = n * pageIndex + k;  // 1-based list position
        if (i > s.printList.size()) break;
        const std::unique_ptr<TestFile> file = LoadReportTest(s, i - 1);
        if (k == 1) PageHeader(p, f, job, file.get(), n == 1);
        if (n == 1) {
            const QRect body = SingleTestBodyRect(f);
            if (!file) {
                p.setFont(ReportFont(BodyFontPoints(printerDpiY)));
                DrawUnreadableTest(p, body, s.printList[i - 1]);
                continue;
            }
            p.setFont(ReportFont(TitleFontPoints(job.screenHeight)));
            const QString title = PageTitle(*file);
            const QFontMetrics tm = p.fontMetrics();
            TextAt(p, (f.pr - tm.horizontalAdvance(title)) / 2, f.pb / 20 + f.pt - tm.height() - 10,
                   title);
            p.setFont(ReportFont(BodyFontPoints(printerDpiY)));
            DrawSingleTestBody(p, body, *file, job);
        } else {
            p.setFont(ReportFont(CellFontPoints(n)));
            const QRect cell = CellRect(f, n, k);
            if (file) {
                DrawTestCell(p, cell, *file, s, job.fills);
            } else {
                DrawUnreadableTest(p, cell, s.printList[i - 1]);
            }
        }
    }
}

}  // namespace ankora
