#include "report/ReportPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <limits>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

#include "dialogs/Fonts.h"
#include "report/ReportStyle.h"
#include "report/ResultTexts.h"
#include "report/SummaryTable.h"
#include "text/DisplayValue.h"

namespace ankora {

namespace {

int Right(const QRect& r) { return r.right() + 1; }
int Bottom(const QRect& r) { return r.bottom() + 1; }

QPen Line(const QPainter& p) { return QPen(Qt::black, ReportLineWidth(p)); }

// Lines of text centred one by one in (l, t, r, b), from the top, kept inside.
void Centred(QPainter& p, int l, int t, int r, int b, const QString& text) {
    if (r <= l || b <= t) return;
    p.save();
    p.setClipRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), Qt::IntersectClip);
    p.drawText(QRect(QPoint(l, t), QPoint(r - 1, std::max(t, b - 1))),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
    p.restore();
}

// The header line over the page's frame; with the issue shown, the report
// number at its right end.
void PageHeader(QPainter& p, const PageFrame& f, const ReportJob& job, const QString& testingUnit,
                bool high) {
    p.setFont(ReportFont(HeaderFontPoints(job.screenHeight)));
    const ReportSettings& s = job.settings;
    const QString text = HeaderText(s, testingUnit);
    const int th = p.fontMetrics().height();
    const int top = high ? f.pt - 3 * th : f.pt - 2 * th;
    const int rule = high ? f.pt - 2 * th + 10 : f.pt - th + 10;
    p.setPen(QPen(Qt::black, 1));
    int right = f.pr - 21;
    if (s.issueBlock == 1 && !s.reportNumber.isEmpty()) {
        const QString number = QStringLiteral("报告编号：") + s.reportNumber;
        const int w = std::min(p.fontMetrics().horizontalAdvance(number), (f.pr - f.pl) / 3);
        FitText(p, QRect(QPoint(right - w, top), QPoint(right, rule - 1)), number,
                Qt::AlignRight | Qt::AlignTop);
        right -= w + p.fontMetrics().horizontalAdvance(QStringLiteral("    "));
    }
    // A long testing unit shrinks the line; it never runs off the page.
    FitText(p, QRect(QPoint(f.pl + 20, top), QPoint(right, rule - 1)), text,
            Qt::AlignLeft | Qt::AlignTop);
    p.setPen(Line(p));
    p.drawLine(f.pl + 20, rule, f.pr - 20, rule);
}

// A page's title, centred above the band at PT + PB / 20.
void PageTitle(QPainter& p, const PageFrame& f, const ReportJob& job, const QString& title) {
    p.setFont(ReportFont(TitleFontPoints(job.screenHeight)));
    const int tt = p.fontMetrics().height();
    const int titleBottom = BelowTitle(f) - 10;
    p.setPen(QPen(Qt::black, 1));
    FitText(p, QRect(QPoint(f.pl, titleBottom - 2 * tt), QPoint(f.pr - 1, titleBottom - 1)), title,
            Qt::AlignHCenter | Qt::AlignBottom, 0.5);
}

// The summary table's columns, as parts of the page's width in thousandths.
struct SummaryColumn {
    const char16_t* heading;
    int width;
};
constexpr SummaryColumn kSummaryColumns[] = {
    {u"序号", 60},          {u"锚杆编号", 120}, {u"锚杆位置", 140}, {u"设计L(m)", 90},
    {u"实测L(m)", 90},      {u"Lr(m)", 90},     {u"密实度(%)", 90}, {u"密实度等级", 90},
    {u"锚固质量等级", 110}, {u"评定", 120},
};

// A test without a number goes by its file's name; one that is not whole says so.
QStringList SummaryCells(const SummaryRow& r) {
    const QString verdict = r.state.isEmpty() || r.verdict == QStringLiteral("无法读取")
                                ? r.verdict
                                : r.verdict + QStringLiteral("（文件不完整）");
    return {QString::number(r.number),
            r.boltNumber.isEmpty() || r.boltNumber == NoValueText() ? r.file : r.boltNumber,
            r.position,
            r.designLength,
            r.totalLength,
            r.anchorLength,
            r.compactness,
            r.compactnessGrade,
            r.qualityGrade,
            verdict};
}

void DrawSummaryPage(QPainter& p, QSize device, int printerDpiY, int index,
                     const ReportBook& book) {
    const ReportJob& job = book.job;
    const PageFrame f = MakePageFrame(device.width(), device.height());
    QString unit;
    for (const TestReport& t : book.tests) {
        if (t.readable && !t.testingUnit.isEmpty()) {
            unit = t.testingUnit;
            break;
        }
    }
    PageHeader(p, f, job, unit, true);
    PageTitle(p, f, job, QStringLiteral("锚杆检测结果汇总表"));
    p.setFont(ReportFont(BodyFontPoints(printerDpiY)));
    const QFontMetrics fm = p.fontMetrics();
    const int top = BelowTitle(f);
    const int width = f.pr - f.pl;
    const int rowHeight = std::min((f.pb - top) / (kSummaryRows + 2), fm.height() * 2);
    const int first = index * kSummaryRows;
    const int count = static_cast<int>(book.tests.size());
    const int rows = std::clamp(count - first, 0, kSummaryRows);
    const auto drawRow = [&](int y, const QStringList& cells) {
        int x = f.pl;
        p.setPen(Line(p));
        p.drawLine(f.pl, y + rowHeight, f.pr, y + rowHeight);
        for (int c = 0; c < static_cast<int>(std::size(kSummaryColumns)); ++c) {
            const int w = width * kSummaryColumns[c].width / 1000;
            p.setPen(QPen(Qt::black, 1));
            FitText(p, QRect(x + 4, y + 2, w - 8, rowHeight - 4), cells.value(c),
                    Qt::AlignHCenter | Qt::AlignVCenter);
            p.setPen(Line(p));
            p.drawLine(x, y, x, y + rowHeight);
            x += w;
        }
        p.drawLine(f.pr, y, f.pr, y + rowHeight);
    };
    QStringList headings;
    for (const SummaryColumn& c : kSummaryColumns) headings << QString::fromUtf16(c.heading);
    p.setPen(Line(p));
    p.drawLine(f.pl, top, f.pr, top);
    drawRow(top, headings);
    int y = top + rowHeight;
    for (int i = first; i < first + rows; ++i) {
        drawRow(y, SummaryCells(MakeSummaryRow(book.tests[static_cast<size_t>(i)], i + 1)));
        y += rowHeight;
    }
    if (index + 1 < book.SummaryPages()) return;
    // The counts under the table, then the sign-off.
    p.setPen(QPen(Qt::black, 1));
    const SummaryCounts counts = CountResults(book.tests);
    y += rowHeight / 2;
    FitText(p, QRect(QPoint(f.pl, y), QPoint(f.pr - 1, y + rowHeight - 1)), counts.Text(),
            Qt::AlignLeft | Qt::AlignVCenter);
    y += rowHeight * 2;
    DrawSignOff(p, QRect(QPoint(f.pl, y), QPoint(f.pr - 1, std::min(f.pb, y + 7 * rowHeight))),
                job.settings);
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

// A damaged file says so on its figure, with its name.
void DamageNote(QPainter& p, const QRect& box, const TestReport& test) {
    const QString damage = test.DamageText();
    if (damage.isEmpty()) return;
    p.setPen(QPen(Qt::black, 1));
    FitText(p, box, test.name + QLatin1Char(' ') + damage, Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

int ReportBook::TestPages() const {
    return ankora::PageCount(static_cast<int>(tests.size()), job.settings.testsPerPage);
}

int ReportBook::SummaryPages() const {
    const int count = static_cast<int>(tests.size());
    if (job.settings.summaryPage != 1 || count < 2) return 0;
    int pages = (count + kSummaryRows - 1) / kSummaryRows;
    // The last page needs room for the counts and the sign-off under its rows.
    if (count - (pages - 1) * kSummaryRows > kSummaryRowsWithSignOff) ++pages;
    return pages;
}

int ReportBook::PageCount() const { return TestPages() + SummaryPages(); }

QString ReportBook::Title(int index) const {
    if (!job.settings.reportTitle.isEmpty()) return job.settings.reportTitle;
    for (size_t i = static_cast<size_t>(std::max(0, index)); i < tests.size(); ++i) {
        if (tests[i].readable && !tests[i].title.isEmpty()) return tests[i].title;
    }
    return QString();
}

QStringList ReportBook::Problems() const {
    QStringList out;
    for (const TestReport& t : tests) {
        if (!t.readable) {
            out << t.name + QStringLiteral(": ") + t.unreadableReason;
        } else if (!t.missing.isEmpty()) {
            out << t.name + QStringLiteral(": ") + t.DamageText();
        }
    }
    return out;
}

ReportBook BuildReportBook(const ReportJob& job) {
    ReportBook book;
    book.job = job;
    book.tests = BuildTestReports(job.settings);
    return book;
}

QFont ReportFont(double points) { return SongFont(points); }

namespace {

// A page at print resolution is tens of megabytes. Linux hands such memory
// over in 2 MB pages when asked; taken 4 KB at a time, the first touch of a
// page picture costs more than drawing it.
QImage LargePicture(QSize size) {
#if defined(Q_OS_LINUX)
    constexpr size_t kLarge = 2u << 20;
    const size_t bytes = static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 4;
    if (size.width() > 0 && size.height() > 0 && bytes >= 4 * kLarge &&
        size.width() <= std::numeric_limits<int>::max() / 4) {
        const size_t rounded = (bytes + kLarge - 1) / kLarge * kLarge;
        void* pixels = nullptr;
        if (posix_memalign(&pixels, kLarge, rounded) == 0) {
            madvise(pixels, rounded, MADV_HUGEPAGE);  // a hint: without it, small pages
            return QImage(static_cast<uchar*>(pixels), size.width(), size.height(),
                          size.width() * 4, QImage::Format_RGB32, [](void* p) { std::free(p); },
                          pixels);
        }
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

}  // namespace

QImage BlankPicture(QSize size, int dpi) {
    QImage image = LargePicture(size);
    image.fill(Qt::white);
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

void DrawUnreadableTest(QPainter& p, QRect rect, const TestReport& test) {
    p.setPen(Line(p));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect);
    p.setPen(QPen(Qt::black, 1));
    FitText(p, rect.adjusted(10, 10, -10, -10),
            test.name + QLatin1Char('\n') + QStringLiteral("无法读取文件"),
            Qt::AlignHCenter | Qt::AlignVCenter);
}

void DrawSingleTestBody(QPainter& p, QRect rect, const TestReport& test, const ReportJob& job) {
    Q_UNUSED(job);
    const int L = rect.left(), T = rect.top(), R = Right(rect), B = Bottom(rect);
    const int H = B - T;
    const int x1 = L + R / 12;  // the caption column ends at L + R / 12, as the report has it
    const int W = R - x1;
    const QFontMetrics fm = p.fontMetrics();
    const int q = fm.horizontalAdvance(QStringLiteral("字体长度")) / 4;
    const int cw = fm.horizontalAdvance(QStringLiteral("声"));
    const int ch = fm.height();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Line(p));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Edges(L, T, R, B));
    p.drawLine(x1, T, x1, B);

    const int y1 = T + H * 1 / 6, y3 = T + H * 3 / 6, y4 = T + H * 4 / 6, y5 = T + H * 5 / 6;
    for (const int y : {y1, y3, y4, y5}) p.drawLine(L, y, R, y);

    p.setPen(QPen(Qt::black, 1));
    const int cx = L + (x1 - L) / 2 - cw / 2;
    VerticalCaption(p, cx, T, y1 - T, QStringLiteral("基本信息"), ch);
    VerticalCaption(p, cx, y1, y3 - y1, QStringLiteral("检测波形及解释示意图"), ch);
    VerticalCaption(p, cx, y3, y4 - y3, QStringLiteral("设计参数"), ch);
    VerticalCaption(p, cx, y4, y5 - y4, QStringLiteral("检测参数"), ch);
    VerticalCaption(p, cx, y5, B - y5, QStringLiteral("检测结果"), ch);

    // Basic information: five rows, the last three with two pairs.
    const int h0 = (y1 - T) / 5;
    p.setPen(Line(p));
    for (int j = 1; j <= 4; ++j) {
        const int rj = T + (y1 - T) * j / 5;
        p.drawLine(x1, rj, R, rj);
    }
    const int r2 = T + (y1 - T) * 2 / 5;
    p.drawLine(x1 + W * 1 / 6, T, x1 + W * 1 / 6, y1);
    p.drawLine(x1 + W * 3 / 6, r2, x1 + W * 3 / 6, y1);
    p.drawLine(x1 + W * 4 / 6, r2, x1 + W * 4 / 6, y1);
    p.setPen(QPen(Qt::black, 1));
    for (int j = 0; j < 5; ++j) {
        const int rj = T + (y1 - T) * j / 5;
        const InfoRow& row = test.basicRows[static_cast<size_t>(j)];
        const auto label = [&](int cellLeft, const QString& text) {
            FitText(p, QRect(cellLeft + 2, rj + 2, W / 6 - 4, h0 - 4), text,
                    Qt::AlignHCenter | Qt::AlignVCenter);
        };
        // A value too long for its cell shrinks, then wraps; it never covers its neighbour.
        const auto value = [&](int left, int right, const QString& text) {
            FitText(p, QRect(QPoint(left, rj + 2), QPoint(right - 3, rj + h0 - 3)), text,
                    Qt::AlignLeft | Qt::AlignVCenter);
        };
        label(x1, row.label);
        if (row.rightLabel.isEmpty()) {
            value(x1 + W / 6 + q, R, row.value);
        } else {
            value(x1 + W / 6 + q, x1 + W / 2, row.value);
            label(x1 + W / 2, row.rightLabel);
            value(x1 + W / 2 + W / 6 + q, R, row.rightValue);
        }
    }

    // The wave and the schematic.
    const int yb = y1 + (y3 - y1) * 5 / 6;
    p.setPen(Line(p));
    p.drawLine(x1 + 10, yb, R - 10, yb);
    const int waveTop = y1 + (y3 - y1) / 6;
    const DrawnMarkers drawn = DrawWaveFigure(p, x1, waveTop, R, yb, test.figure, job.fills);
    DrawBoltSchematic(p, x1, yb, R, y3, test.figure, drawn);
    DamageNote(p, QRect(QPoint(x1 + 20, y1 + 10), QPoint(R - 21, waveTop - 1)), test);

    // Design and test parameters: five columns, headings in the upper third.
    const QString headings[5] = {QStringLiteral("Φ(mm)"), QStringLiteral("L(m)"),
                                 QStringLiteral("LO(m)"), QStringLiteral("Lr(m)"),
                                 QString::asprintf("D(%%)")};
    const auto band = [&](int top, int bottom, const std::array<QString, 5>& values) {
        const int bh = bottom - top;
        p.setPen(Line(p));
        for (int i = 0; i <= 4; ++i) p.drawLine(x1 + W * i / 5, top, x1 + W * i / 5, bottom);
        p.drawLine(x1, top + bh / 3, R, top + bh / 3);
        p.setPen(QPen(Qt::black, 1));
        const int valueRow = bh * 2 / 3;
        for (int i = 0; i < 5; ++i) {
            const int left = x1 + W * i / 5;
            const auto centre = [&](const QString& text, int rowTop, int rowHeight) {
                FitText(p, QRect(left + 4, rowTop + 2, W / 5 - 8, rowHeight - 4), text,
                        Qt::AlignHCenter | Qt::AlignVCenter);
            };
            centre(headings[i], top, bh / 3);
            centre(values[static_cast<size_t>(i)], top + bh / 3, valueRow);
        }
    };
    band(y3, y4, test.design);
    band(y4, y5, test.test);

    // The result sentence and the defects, each kept inside the band.
    const int sh = ch;
    const int yc = y5 + (B - y5 - sh) / 2;
    const QRect results(QPoint(x1 + 20, y5 + 4), QPoint(R - 21, B - 5));
    QString sentence = test.longSentence;
    sentence.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString defects = test.defectsCm;
    const int lines = static_cast<int>(sentence.count(QLatin1Char('\n'))) + 1;
    // As the page places them when they fit: the sentence from yc - sh, the
    // defects at yc + 1.5 sh; lower down when the band is too small for that.
    const int sentenceTop = std::max(results.top(), yc - sh);
    FitText(p,
            QRect(QPoint(results.left(), sentenceTop), QPoint(results.right(), results.bottom())),
            sentence, Qt::AlignLeft | Qt::AlignTop, 0.75);
    if (!defects.isEmpty()) {
        const int defectsTop = std::max(static_cast<int>(static_cast<double>(yc) + 1.5 * sh),
                                        sentenceTop + lines * sh);
        FitText(p, QRect(QPoint(results.left(), defectsTop), results.bottomRight()), defects,
                Qt::AlignLeft | Qt::AlignTop);
    }
}

void DrawTestCell(QPainter& p, QRect rect, const TestReport& test, Fills fills) {
    const int L = rect.left(), T = rect.top(), R = Right(rect), B = Bottom(rect);
    const int D = R - L;
    // Labels stay on one line: their column takes the room it needs from the values'.
    int A = D / 6;
    const QFontMetrics fm = p.fontMetrics();
    const int reserve = fm.horizontalAdvance(QStringLiteral("预留"));
    for (const InfoItem& item : test.items)
        A = std::max(A, std::min(D / 4, fm.horizontalAdvance(item.first) + reserve + 2));
    const int V = D / 2 - A;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Line(p));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Edges(L, T, R, B));

    int y = T;
    int rowHeight = 0;
    for (size_t i = 0; i < test.items.size(); ++i) {
        const bool left = i % 2 == 0;
        const int cell = left ? L : L + A + V;
        const Wrapped label = WrapText(p, test.items[i].first, A);
        const Wrapped value = WrapText(p, test.items[i].second, V);
        const int hl = label.height + 10, hv = value.height + 10;
        p.setPen(QPen(Qt::black, 1));
        Centred(p, cell, y + 5, cell + A, std::min(B, y - 5 + hl), label.text);
        Centred(p, cell + A, y + 5, cell + A + V, std::min(B, y - 5 + hv), value.text);
        rowHeight = std::max({rowHeight, hl, hv});
        if (!left || i + 1 == test.items.size()) {
            y = std::min(B, y + rowHeight);
            p.setPen(Line(p));
            p.drawLine(L, y, R, y);
            rowHeight = 0;
        }
    }
    p.setPen(Line(p));
    for (const int x : {L, L + A, L + A + V, L + 2 * A + V}) p.drawLine(x, T, x, y);

    int waveBottom = B;
    if (!test.resultDescription.isEmpty()) {
        const Wrapped label = WrapText(p, QStringLiteral("结果描述"), A);
        const Wrapped text = WrapText(p, test.resultDescription, D - A);
        const int hL = label.height + 10, hV = text.height + 10;
        const int rowH = std::min(B - y, std::max(hL, hV));
        p.setPen(QPen(Qt::black, 1));
        Centred(p, L + A, std::max(y, B - hV + 5), R, B - 5, text.text);
        Centred(p, L, std::max(y, B - hV + 5), L + A, B - 5, label.text);
        p.setPen(Line(p));
        p.drawLine(L, B - rowH, R, B - rowH);
        p.drawLine(L + A, B - rowH, L + A, B);
        waveBottom = B - rowH;
    }
    // Items and results that leave no height for the wave: no wave.
    if (waveBottom > y) {
        DrawCompactWaveFigure(p, L, y, R, waveBottom, test.figure, fills);
        DamageNote(p, QRect(QPoint(L + 10, y + 5), QPoint(R - 11, waveBottom - 1)), test);
    }
}

void DrawSignOff(QPainter& p, QRect rect, const ReportSettings& settings) {
    const std::array<QString, 3> lines = SignOffTexts(settings);
    const int sealWidth = std::min(rect.width() / 3, rect.height() * 2);
    const QRect names(rect.topLeft(), QPoint(rect.right() - sealWidth - 20, rect.bottom()));
    const int lineHeight = names.height() / 3;
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 3; ++i) {
        FitText(p, QRect(names.left(), names.top() + i * lineHeight, names.width(), lineHeight),
                lines[static_cast<size_t>(i)], Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The seal goes on paper: a frame for it, with what belongs there.
    const QRect seal(QPoint(rect.right() - sealWidth, rect.top()), rect.bottomRight());
    p.setPen(QPen(Qt::black, ReportLineWidth(p), Qt::DashLine));
    p.drawRect(seal);
    p.setPen(QPen(Qt::black, 1));
    FitText(p, seal.adjusted(8, 8, -8, -8), QStringLiteral("（检测单位盖章）"),
            Qt::AlignHCenter | Qt::AlignVCenter);
}

void DrawPageNumber(QPainter& p, QSize device, int page, int pages) {
    const PageFrame f = MakePageFrame(device.width(), device.height());
    const int band = device.height() - f.pb;
    p.setPen(QPen(Qt::black, 1));
    FitText(p, QRect(f.pl, f.pb + band / 2, f.pr - f.pl, band / 3), PageNumberText(page, pages),
            Qt::AlignHCenter | Qt::AlignVCenter);
}

void DrawReportPage(QPainter& p, QSize device, int printerDpiY, int pageIndex,
                    const ReportBook& book) {
    const ReportJob& job = book.job;
    const ReportSettings& s = job.settings;
    const bool issue = s.issueBlock == 1;
    const int pages = book.PageCount();
    if (pageIndex >= book.TestPages()) {
        DrawSummaryPage(p, device, printerDpiY, pageIndex - book.TestPages(), book);
    } else {
        const int n = s.testsPerPage;
        const PageFrame f = MakePageFrame(device.width(), device.height());
        const int firstIndex = n * pageIndex;
        const TestReport& first = book.tests[static_cast<size_t>(firstIndex)];
        // Pages of several tests carry the title and the header as single pages do.
        PageHeader(p, f, job, first.readable ? first.testingUnit : QString(), n == 1 || issue);
        if (n > 1 && issue) PageTitle(p, f, job, book.Title(firstIndex));
        for (int k = 1; k <= n; ++k) {
            const int i = firstIndex + k;  // 1-based list position
            if (i > static_cast<int>(book.tests.size())) break;
            const TestReport& test = book.tests[static_cast<size_t>(i - 1)];
            if (n == 1) {
                const QRect body = SingleTestBodyRect(f);
                p.setFont(ReportFont(BodyFontPoints(printerDpiY)));
                if (!test.readable) {
                    DrawUnreadableTest(p, body, test);
                    continue;
                }
                PageTitle(p, f, job, test.title.isEmpty() && issue ? book.Title() : test.title);
                p.setFont(ReportFont(BodyFontPoints(printerDpiY)));
                DrawSingleTestBody(p, body, test, job);
                if (issue) {
                    const int gap = (f.pb - Bottom(body)) / 8;
                    DrawSignOff(
                        p, QRect(QPoint(f.pl, Bottom(body) + gap), QPoint(f.pr - 1, f.pb - gap)),
                        s);
                }
            } else {
                p.setFont(ReportFont(CellFontPoints(n)));
                const QRect cell = issue ? CellRect(f, n, k, BelowTitle(f)) : CellRect(f, n, k);
                if (test.readable) {
                    DrawTestCell(p, cell, test, job.fills);
                } else {
                    DrawUnreadableTest(p, cell, test);
                }
            }
        }
        // Without a summary page, a report of several tests per page is signed
        // in the margin under its last page.
        if (issue && n > 1 && book.SummaryPages() == 0 && pageIndex + 1 == book.TestPages()) {
            p.setFont(ReportFont(HeaderFontPoints(job.screenHeight)));
            const std::array<QString, 3> lines = SignOffTexts(s);
            const int band = device.height() - f.pb;
            p.setPen(QPen(Qt::black, 1));
            FitText(
                p, QRect(f.pl, f.pb + band / 8, f.pr - f.pl, band / 4),
                lines[0] + QStringLiteral("    ") + lines[1] + QStringLiteral("    ") + lines[2],
                Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (issue) {
        p.setFont(ReportFont(HeaderFontPoints(job.screenHeight)));
        DrawPageNumber(p, device, pageIndex + 1, pages);
    }
}

}  // namespace ankora
