#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "app/RibbonBar.h"
#include "common/AppFixture.h"
#include "mgsynth/SynthTest.h"
#include "record/MgLayout.h"
#include "report/ProjectInfo.h"
#include "report/ReportPainter.h"
#include "report/ReportPdf.h"
#include "report/ResultTexts.h"
#include "report/WaveFigure.h"

namespace ankora::test {
namespace {

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

int Count(const QImage& img, QRect area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += img.pixelColor(x, y) == colour;
    return n;
}

// A test whose conditioned channel is a square wave of +-1000, full scale 1000.
WaveFigureData SquareTest(bool markers) {
    WaveFigureData f;
    f.intervalUs = 10;
    f.maxAmplitude = 1000;
    for (int i = 0; i < 400; ++i) f.samples.push_back((i / 50) % 2 ? -1000 : 1000);
    if (markers) {
        ChannelAnalysis& a = f.marks;
        a.headPos = 20;
        a.freeEndPos = 60;
        a.bottomPos = 300;
        a.defectStart = {120, 0, 0};
        a.defectEnd = {180, 0, 0};
    }
    return f;
}

TEST(WaveFigure, FillsTheHalfCyclesAskedFor) {
    const WaveFigureData f = SquareTest(false);
    for (const bool upper : {true, false}) {
        QImage img = White(400, 200);
        QPainter p(&img);
        DrawWaveFigure(p, 0, 0, 400, 200, f, Fills{upper, !upper});
        p.end();
        const int above = Count(img, QRect(10, 20, 380, 60), Qt::black);
        const int below = Count(img, QRect(10, 120, 380, 60), Qt::black);
        EXPECT_GT(upper ? above : below, 6000) << upper;
        EXPECT_LT(upper ? below : above, 1500) << upper;
    }
}

TEST(WaveFigure, NoTimeAxisWithoutAHeadAndADefectEllipseWithBothEnds) {
    const WaveFigureData plain = SquareTest(false);
    const WaveFigureData marked = SquareTest(true);
    const auto draw = [](const WaveFigureData& f) {
        QImage img = White(400, 260);
        QPainter p(&img);
        const DrawnMarkers m = DrawWaveFigure(p, 0, 0, 400, 200, f, {});
        DrawBoltSchematic(p, 0, 200, 400, 260, f, m);
        return img;
    };
    const QImage a = draw(plain), b = draw(marked);
    // The labelled tick 200 samples after the head (at x 220) reaches up 2/32 of
    // the height, where the wave (at its top then) leaves the figure empty.
    const QRect tickArea(215, 200 - 2 * 200 / 32, 11, 2 * 200 / 32 - 1);
    EXPECT_EQ(Count(a, tickArea, Qt::black), 0);
    EXPECT_GT(Count(b, tickArea, Qt::black), 0);
    EXPECT_EQ(Count(a, QRect(0, 200, 400, 60), QColor(124, 124, 124)), 0);
    EXPECT_GT(Count(b, QRect(120, 200, 60, 60), QColor(124, 124, 124)), 50);   // the defect
    EXPECT_GT(Count(b, QRect(60, 200, 240, 60), QColor(202, 202, 202)), 100);  // the grout
    // Filled over its outline: no black border along the grout's top edge.
    const int groutTop = 200 + 3 * 60 / 10;
    EXPECT_EQ(b.pixelColor(80, groutTop), QColor(202, 202, 202));
}

TEST(WaveFigure, TheWaveStaysInsideItsFigureWhateverTheFullScale) {
    for (const int32_t fullScale : {1, 0, -5}) {
        WaveFigureData f = SquareTest(true);
        f.maxAmplitude = fullScale;
        QImage img = White(400, 600);
        QPainter p(&img);
        DrawCompactWaveFigure(p, 0, 200, 400, 380, f, Fills{true, false});
        p.end();
        EXPECT_EQ(Count(img, QRect(0, 0, 400, 200), Qt::black), 0) << fullScale;
        EXPECT_EQ(Count(img, QRect(0, 381, 400, 219), Qt::black), 0) << fullScale;
        EXPECT_GT(Count(img, QRect(0, 200, 400, 150), Qt::black), 1000) << fullScale;
    }
}

// 指数放大 in the figure: a small, steady wave grows from the head on and is
// left as it is before it; nothing else about the test changes.
TEST(WaveFigure, ExponentialGainFromTheHeadWhenTheReportAsksForIt) {
    WaveFigureData f = SquareTest(true);
    for (int16_t& v : f.samples) v = static_cast<int16_t>(v / 20);  // +-50 of 1000
    const auto height = [](const WaveFigureData& w, int x0, int x1) {
        QImage img = White(400, 200);
        QPainter p(&img);
        DrawWaveFigure(p, 0, 0, 400, 200, w, {});
        p.end();
        int top = 200;
        for (int y = 0; y < 200; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.pixelColor(x, y) == Qt::black && y < top) top = y;
        return 100 - top;  // how far the wave reaches above the centre line
    };
    WaveFigureData gained = f;
    gained.expGainPerMs = 1.0f;                          // 100 samples of 10 us: e times
    EXPECT_EQ(height(gained, 2, 18), height(f, 2, 18));  // before the head at 20
    EXPECT_NEAR(height(f, 300, 306), 5, 1);
    EXPECT_NEAR(height(gained, 300, 306), 5 * std::exp(2.85), 3);  // at sample 305: 2.85 ms

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mg"));
    ASSERT_TRUE(WriteFile(path, synth::SynthesiseFile({})));
    ReportSettings settings;
    settings.expGainPerMs = 2.0f;                                          // the views' factor
    EXPECT_EQ(BuildTestReport(path, settings).figure.expGainPerMs, 0.0f);  // not asked for
    settings.expGain = 1;
    EXPECT_EQ(BuildTestReport(path, settings).figure.expGainPerMs, 2.0f);
    settings.expGainPerMs = 0.0f;  // the views show none
    EXPECT_EQ(BuildTestReport(path, settings).figure.expGainPerMs, 0.0f);
}

TEST(TimeAxis, LabelsNeverTouchAndStayInsideWithTheUnitAfterTheLast) {
    // Every character 7 pixels wide.
    const auto width = [](const QString& t) { return 7 * static_cast<int>(t.size()); };
    struct {
        int r;
        float kx;
        int32_t head, interval;
    } const cases[] = {{400, 0.2f, 20, 10},
                       {2000, 1.0f, 100, 20},
                       {300, 0.14f, 50, 5},
                       {5000, 2.4f, 10, 175},
                       {180, 0.09f, 1, 10}};
    for (const auto& c : cases) {
        const TimeAxisPlan plan = PlanTimeAxis(0, c.r, c.kx, 0, c.head, 2048, c.interval, width);
        int previousEnd = -1000;
        for (const TimeAxisPlan::Label& l : plan.labels) {
            EXPECT_GE(l.x, 0);
            EXPECT_GT(l.x, previousEnd + 6) << c.r << " " << l.text.toStdString();
            previousEnd = l.x + width(l.text);
        }
        if (!plan.labels.empty()) {
            EXPECT_GT(plan.unitX, previousEnd - 1);
            EXPECT_LE(plan.unitX + width(QStringLiteral("ms")), c.r);
        }
    }
    // Wide enough: a label every 200 samples from the head, as the report has it.
    const TimeAxisPlan wide = PlanTimeAxis(0, 2000, 1.0f, 0, 100, 2048, 20, width);
    ASSERT_GE(wide.labels.size(), 3u);
    EXPECT_EQ(wide.labels[0].text, QStringLiteral("0.000"));
    EXPECT_EQ(wide.labels[1].text, QStringLiteral("4.000"));
    EXPECT_EQ(wide.labels[2].text, QStringLiteral("8.000"));
}

TEST(WrapText, LinesStayInsideAndNumbersUnitsAndVerdictsStayWhole) {
    QImage img = White(10, 10);
    QPainter p(&img);
    p.setFont(ReportFont(12));
    const QFontMetrics fm = p.fontMetrics();
    const QString text = QStringLiteral("一二三四五六七八九十");
    const int reserve = fm.horizontalAdvance(QStringLiteral("预留"));
    const int width = reserve + fm.horizontalAdvance(text.left(3)) + 1;
    const Wrapped w = WrapText(p, text, width);
    EXPECT_EQ(w.text, QStringLiteral("一二三\n四五六\n七八九\n十"));
    EXPECT_EQ(w.height, 4 * fm.height());
    EXPECT_EQ(WrapText(p, QString(), width).height, 0);

    const QString sentence = QStringLiteral(
        "自由端长:2.100m,锚固长度:12.345m,设计直径:25mm;密实度:87%,密实度等级:B,"
        "锚固质量等级:III类,评定不合格;");
    for (int chars = 4; chars <= 30; chars += 3) {
        const int limit = fm.horizontalAdvance(QString(chars, QChar(0x4E00)));
        const QStringList lines = WrapText(p, sentence, limit + reserve).text.split(u'\n');
        EXPECT_EQ(lines.join(QString()), sentence);
        for (const QString& line : lines) {
            EXPECT_LE(fm.horizontalAdvance(line), limit) << line.toStdString();
            for (const QString& whole : {QStringLiteral("2.100m"), QStringLiteral("12.345m"),
                                         QStringLiteral("评定不合格"), QStringLiteral("III类")}) {
                // A whole piece is on one line or not at all.
                const QString head = whole.left(2);
                if (line.endsWith(head))
                    ADD_FAILURE() << line.toStdString() << " splits " << whole.toStdString();
            }
        }
    }
}

class ReportPages : public AppFixture {
protected:
    QString Make(const QString& name, int seed, bool block = false) {
        synth::SynthOptions o;
        o.seed = static_cast<uint32_t>(seed);
        o.withAnalysis = true;
        o.withInfoBlock = block;
        o.fileNumber = name.left(3);
        return Synth(name, o);
    }
    // plain: the instrument software's pages, without the summary and the issue.
    ReportJob Job(int perPage, const QStringList& names, bool plain = true) {
        ReportJob job;
        job.settings.testsPerPage = perPage;
        job.settings.SetPrintList(dir.path(), names);
        if (plain) job.settings.summaryPage = job.settings.issueBlock = 0;
        return job;
    }
};

TEST_F(ReportPages, NineTestsAtEightAPageAndAnUnreadableOneKeepingItsPlace) {
    QStringList names;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("T%1.mg").arg(i);
        Make(name, i, i == 9);
        names << name;
    }
    Write(QStringLiteral("T2.mg"), QByteArray());  // cannot be read
    const ReportBook job = BuildReportBook(Job(8, names));
    EXPECT_EQ(job.PageCount(), 2);
    EXPECT_EQ(job.Problems().size(), 1);
    const QSize page(1240, 1754);
    const PageFrame f = MakePageFrame(page.width(), page.height());
    QImage second = White(page.width(), page.height());
    {
        QPainter p(&second);
        DrawReportPage(p, page, 150, 1, job);
    }
    // The second page: one cell at the top left, nothing in the others.
    const QRect c1 = CellRect(f, 8, 1), c2 = CellRect(f, 8, 2), c3 = CellRect(f, 8, 3);
    EXPECT_GT(Count(second, c1, Qt::black), 500);
    EXPECT_EQ(Count(second, c2.adjusted(-2, -2, 2, 2), Qt::black), 0);
    EXPECT_EQ(Count(second, c3.adjusted(-2, -2, 2, 2), Qt::black), 0);

    QImage first = White(page.width(), page.height());
    {
        QPainter p(&first);
        DrawReportPage(p, page, 150, 0, job);
    }
    // The unreadable T2 has a frame and its text but no wave; T3 below it is drawn.
    const QRect t2 = CellRect(f, 8, 2);
    EXPECT_GT(Count(first, t2, Qt::black), 200);
    EXPECT_LT(Count(first, t2, Qt::black), Count(first, CellRect(f, 8, 3), Qt::black));
    EXPECT_EQ(Count(first, t2, QColor(0, 0, 255)), 0);
}

TEST_F(ReportPages, PrintPreviewAndPdfThroughTheCommands) {
    frame->OpenDocument(Make(QStringLiteral("A.mg"), 1, true));
    Make(QStringLiteral("B.mg"), 2);
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("A.mg"), QStringLiteral("B.mg")});
    frame->Report().testsPerPage = 1;
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->Ribbon()->Action(ID_FILE_PRINT)->isEnabled());

    // Preview: two test pages and the summary, the list stays.
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(prompter.previews, 1);
    EXPECT_EQ(prompter.previewPages, 3);
    EXPECT_EQ(frame->Report().printListReady, 1);

    // PDF: written, the list stays; a folder that does not exist fails whole.
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    prompter.saveAnswers.push_back(pdf);
    frame->OnCommand(ID_FILE_EXPORT_PDF);
    EXPECT_EQ(prompter.saveSuffixes.back(), QStringLiteral("pdf"));
    EXPECT_EQ(prompter.proposedNames.back(), QStringLiteral("检测报告.pdf"));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(frame->Report().printListReady, 1);
    prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("none/r.pdf")));
    frame->OnCommand(ID_FILE_EXPORT_PDF);
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("无法创建文件"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none/r.pdf"))));

    // The PDF's text can be searched: Chinese and the digits of the model.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess run;
        run.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("检测设备:KX-7DB"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("锚杆编号")));
        EXPECT_TRUE(text.contains(QStringLiteral("JGJ/T 182-2009")));
    }

    // A cancelled print dialog prints nothing; a print consumes the list.
    frame->OnCommand(ID_FILE_PRINT);
    EXPECT_EQ(frame->Report().printListReady, 1);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    prompter.printAnswers.push_back(printed);
    QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(printed));
    EXPECT_EQ(frame->Report().printListReady, 0);
    EXPECT_FALSE(frame->Ribbon()->Action(ID_FILE_PRINT)->isEnabled());
}

TEST_F(ReportPages, TheSummaryTableFollowsTheTestsWithTheCountsAndTheSignOff) {
    const struct {
        int tests, perPage, summaryPage, pages;
    } plans[] = {{1, 1, 1, 1},   {2, 1, 1, 3},   {2, 1, 0, 2},   {9, 8, 1, 3},
                 {22, 16, 1, 3}, {23, 16, 1, 4}, {53, 16, 1, 7}, {53, 16, 0, 4}};
    for (const auto& plan : plans) {
        ReportBook book;
        book.job.settings.testsPerPage = plan.perPage;
        book.job.settings.summaryPage = plan.summaryPage;
        book.tests.resize(static_cast<size_t>(plan.tests));
        EXPECT_EQ(book.PageCount(), plan.pages) << plan.tests << " " << plan.perPage;
    }

    Make(QStringLiteral("A.mg"), 1, true);
    synth::SynthOptions never;
    Synth(QStringLiteral("B.mg"), never);
    ReportJob job = Job(1, {QStringLiteral("A.mg"), QStringLiteral("B.mg")}, false);
    job.settings.reportNumber = QStringLiteral("R-2026-118");
    job.settings.issueDate = QStringLiteral("2026-12-15");
    job.settings.signers[0].name = QStringLiteral("张三");
    const QString pdf = dir.filePath(QStringLiteral("lab.pdf"));
    ASSERT_TRUE(WriteReportPdf(BuildReportBook(job), pdf).isEmpty());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess run;
    run.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    for (const char16_t* expected :
         {u"第 1 页 共 3 页", u"第 3 页 共 3 页", u"报告编号：R-2026-118", u"锚杆检测结果汇总表",
          u"检测 2 根，合格 1 根，不合格 0 根，未分析 1 根，合格率 100.0%", u"检测：张三",
          u"（检测单位盖章）"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected)))
            << QString::fromUtf16(expected).toStdString() << "\n"
            << text.toStdString();
    // The PDF names its report.
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString info = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QStringLiteral("Author:")) && info.contains(QStringLiteral("Ankora")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("锚杆锚固质量无损检测报告"))) << info.toStdString();
}

// After a report the window names the listed files that are not whole.
TEST_F(ReportPages, ThePreviewNamesDamagedAndUnreadableFiles) {
    frame->OpenDocument(Make(QStringLiteral("A.mg"), 1));
    QByteArray cut = Slurp(Make(QStringLiteral("B.mg"), 2));
    cut.truncate(9000);
    Write(QStringLiteral("B.mg"), cut);
    Write(QStringLiteral("C.mg"), QByteArray());
    frame->Report().SetPrintList(dir.path(), {"A.mg", "B.mg", "C.mg"});
    frame->UpdateCommandUi();
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    const QString message = prompter.LastMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("B.mg: 文件不完整"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("C.mg: 无法读取文件")));
    EXPECT_FALSE(message.contains(QStringLiteral("A.mg")));
}

TEST_F(ReportPages, PrintingFromThePreviewConsumesTheList) {
    frame->OpenDocument(Make(QStringLiteral("A.mg"), 1));
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("A.mg")});
    frame->UpdateCommandUi();
    prompter.previewPrintTo = dir.filePath(QStringLiteral("p.pdf"));
    frame->OnCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(QFileInfo::exists(prompter.previewPrintTo));
    EXPECT_EQ(frame->Report().printListReady, 0);
}

// A print list made in one folder prints that folder's files, whatever is opened later.
TEST_F(ReportPages, ThePrintListKeepsItsFolder) {
    const QString first = Make(QStringLiteral("A.mg"), 1, true);
    frame->OpenDocument(first);
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("A.mg")});
    QTemporaryDir other;
    synth::SynthOptions o;
    o.seed = 77;
    const QString elsewhere = other.filePath(QStringLiteral("A.mg"));
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(synth::SynthesiseFile(o));
    f.close();
    frame->OpenDocument(elsewhere);
    const ReportSettings settings = frame->MakeReportJob().settings;
    const TestReport listed = BuildTestReport(settings.PrintPath(0), settings);
    EXPECT_EQ(listed.figure.samples, BuildTestReport(first, settings).figure.samples);
    EXPECT_NE(listed.figure.samples, BuildTestReport(elsewhere, settings).figure.samples);
}

// Long texts shrink or wrap inside their boxes: nothing runs off the page's frame.
TEST_F(ReportPages, LongTextsStayInsideTheirBoxes) {
    synth::SynthOptions o;
    o.withAnalysis = true;
    o.withInfoBlock = true;
    o.defects = {{0.3f, 0.2f}};
    QByteArray bytes = synth::SynthesiseFile(o);
    Write(QStringLiteral("L.mg"), bytes);
    ProjectFields fields = FreshProjectFields([&] {
        TestFile f;
        f.Read(dir.filePath(QStringLiteral("L.mg")));
        return f;
    }());
    fields.texts[0] = QString(40, QChar(0x9526));  // a 40-character title
    fields.texts[1] = QString(40, QChar(0x5DE5));
    fields.texts[8] = QString(30, QChar(0x65BD));
    fields.texts[9] = QString(30, QChar(0x68C0));  // the testing unit, in the header line
    int32_t position = 0;
    ASSERT_TRUE(
        WriteInfoBlock(dir.filePath(QStringLiteral("L.mg")), position, SingleSaveBlock(fields)));
    const ReportBook book = BuildReportBook(Job(1, {QStringLiteral("L.mg")}));
    ASSERT_TRUE(book.tests[0].readable);
    const QSize page(1240, 1754);
    const PageFrame f = MakePageFrame(page.width(), page.height());
    QImage img = White(page.width(), page.height());
    {
        QPainter p(&img);
        DrawReportPage(p, page, 150, 0, book);
    }
    // Right of the frame and left of it, nothing but white.
    EXPECT_EQ(Count(img, QRect(f.pr + 2, 0, page.width() - f.pr - 2, page.height()), Qt::black), 0);
    EXPECT_EQ(Count(img, QRect(0, 0, f.pl - 1, page.height()), Qt::black), 0);
}

}  // namespace
}  // namespace ankora::test
