// wordlib_sample OUTDIR: writes template-one.docx and template-two.docx into OUTDIR,
// a few tests each with page pictures, for looking at them in a word processor.
// wordlib_sample --pages N FILE: writes a template-one document of N page pictures
// of the program's size (2080 x 2750), for measuring the memory that takes:
//   /usr/bin/time -v build/office/tests/wordlib/wordlib_sample --pages 1000 /tmp/p.docx
// A release build peaked at about 50 MB resident for 1000 pages, as for 20: the
// pictures wait in temporary files, not in memory.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <string>

#include "WordLibraryApi.h"

namespace {

// Converts to the UTF-16 text the library's char16_t entry points take. A pointer from c_str()
// stays valid only while the returned string lives, so titles are kept in named locals; a
// temporary is used only within the single call that reads it.
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// Something like a page the program prints: a frame, a heading and three traces.
void DrawPage(QImage& page, int number) {
    // The same QImage is reused for every page in DrawPages, so the white fill is what wipes the
    // previous page's frame and traces.
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    // The frame is inset 80 px on every side: subtracting 160 from the width and height leaves the
    // right and bottom margins equal to the left and top ones.
    p.drawRect(80, 80, page.width() - 160, page.height() - 160);
    QFont font = p.font();
    font.setPixelSize(60);
    p.setFont(font);
    p.drawText(QRect(80, 120, page.width() - 160, 100), Qt::AlignCenter,
               QStringLiteral("波形图 第 %1 页").arg(number));
    for (int channel = 0; channel < 3; ++channel) {
        // Channel tops are 760 px apart (400, 1160, 1920), and each zero line lies 300 px lower
        // (700, 1460, 2220). All three fit inside the 2750 px page and its frame.
        const double top = 400 + channel * 760;
        QPainterPath trace;
        // Points are taken every 4 px over page.width() - 400 px, so each trace runs from x = 200
        // to the page width minus 200, the same span as the dashed zero line.
        for (int x = 0; x < page.width() - 400; x += 4) {
            const double t = x / 60.0;
            // A damped sine whose decay slows with the channel (time constant 8, 9 or 10) and
            // whose frequency rises with the page number, so no two pages or channels look alike.
            // Its size stays within 250 px of the zero line.
            const double y =
                std::exp(-t / (8.0 + channel)) * std::sin(t * (1.0 + 0.2 * number)) * 250;
            // The first point starts the path; a lineTo on an empty path would draw from the
            // path's origin instead.
            if (x == 0)
                trace.moveTo(200 + x, top + 300 - y);
            else
                trace.lineTo(200 + x, top + 300 - y);
        }
        p.setPen(QPen(QColor(0, 0, 160), 3));
        p.drawPath(trace);
        p.setPen(QPen(Qt::gray, 2, Qt::DashLine));
        p.drawLine(200, static_cast<int>(top + 300), page.width() - 200,
                   static_cast<int>(top + 300));
    }
}

void DrawPages(int count) {
    // One RGB32 image serves every page, so the memory for drawing stays one page however large
    // count is. Its rows are 32-bit pixels, which matches the uint32_t pointer in WordBitmap; the
    // row stride is taken from bytesPerLine().
    QImage page(2080, 2750, QImage::Format_RGB32);
    for (int i = 1; i <= count; ++i) {
        DrawPage(page, i);
        // The bitmap borrows the image's buffer, which the next pass of the loop paints over.
        const WordBitmap bitmap{page.width(), page.height(),
                                static_cast<int32_t>(page.bytesPerLine()),
                                reinterpret_cast<const uint32_t*>(page.constBits())};
        MG_DrawBMP(&bitmap);
    }
}

// A test's own picture, as the program writes it: a 600 x 400 24-bit BMP.
QString WriteTestBmp(const QString& path, int seed) {
    // Three bytes per pixel and no alpha channel, for the 24-bit file described above.
    QImage image(600, 400, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    QPainterPath trace;
    trace.moveTo(20, 200);
    // The curve runs every 2 px from x = 20 to 578 about row 200, and seed changes its frequency,
    // so each test's picture differs.
    for (int x = 20; x < 580; x += 2) {
        const double t = (x - 20) / 30.0;
        trace.lineTo(x, 200 - std::exp(-t / 6.0) * std::sin(t * (1.5 + 0.3 * seed)) * 150);
    }
    p.drawPath(trace);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 599, 399);
    // The painter is ended before the image is saved, so it is no longer active on the image.
    p.end();
    image.save(path, "BMP");
    return path;
}

// Holds one template-one test. The texts come in the table's order (工程名称 to 施工单位). design and
// measured each hold diameter, length, exposed length and anchor length, in the order they fill
// MultiTestInfo below.
struct SampleTest {
    const char16_t* texts[8];
    float design[4];
    float measured[4];
    float defectStart[3];
    float defectEnd[3];
    int32_t compactness;
    int32_t grade;
    int32_t type;
};

// Six tests over three projects. Defect slots left at zero mark no range, and the last test's type
// is -1.
const SampleTest kTests[] = {
    {{u"青石岭隧道工程", u"锚杆无损检测", u"QSL-2024-017", u"2024-05-12", u"2024-04-30",
      u"第三合同段", u"K12+340 左侧拱腰", u"中铁二十局集团有限公司"},
     {25, 4.5f, 0.15f, 4.35f},
     {25, 4.48f, 0.14f, 4.34f},
     {1.25f, 0, 0},
     {1.5f, 0, 0},
     92,
     0,
     1},
    {{u"青石岭隧道工程", u"锚杆无损检测", u"QSL-2024-018", u"2024-05-12", u"2024-04-30",
      u"第三合同段", u"K12+345 右侧边墙", u"中铁二十局集团有限公司"},
     {25, 4.5f, 0.15f, 4.35f},
     {25, 3.92f, 0.12f, 3.8f},
     {0.8f, 2.1f, 3.05f},
     {1.1f, 2.45f, 3.6f},
     61,
     3,
     1},
    {{u"白河特大桥", u"桥台锚杆", u"BH-07", u"2024-06-01", u"2024-05-20", u"第一合同段", u"0#桥台",
      u"某路桥公司"},
     {32, 9.0f, 0.3f, 8.7f},
     {32, 9.012f, 0.31f, 8.702f},
     {0, 0, 0},
     {0, 0, 0},
     88,
     1,
     2},
    {{u"白河特大桥", u"桥台锚杆", u"BH-08", u"2024-06-01", u"2024-05-20", u"第一合同段", u"1#桥台",
      u"某路桥公司"},
     {32, 9.0f, 0.3f, 8.7f},
     {32, 8.5f, 0.3f, 8.2f},
     {4.2f, 0, 0},
     {5.0f, 0, 0},
     74,
     2,
     2},
    {{u"城东边坡治理", u"格构锚杆", u"CD-2024-113", u"2024-07-15", u"2024-07-01", u"A 标",
      u"第 3 级坡 12 号", u"城建集团"},
     {28, 12.0f, 0.5f, 11.5f},
     {28, 12.05f, 0.52f, 11.53f},
     {0, 0, 0},
     {0, 0, 0},
     95,
     0,
     5},
    {{u"城东边坡治理", u"格构锚杆", u"CD-2024-114", u"2024-07-15", u"2024-07-01", u"A 标",
      u"第 3 级坡 13 号", u"城建集团"},
     {28, 12.0f, 0.5f, 11.5f},
     {28, 11.2f, 0.5f, 10.7f},
     {6.5f, 0, 0},
     {7.25f, 0, 0},
     80,
     1,
     -1},
};

// Runs the library's call sequence: open with a title, write each test, Enter, draw the page
// pictures, then ColseWord with the output path.
void WriteTemplateOne(const QString& path) {
    const std::u16string title = U16(QStringLiteral("锚杆无损检测结果汇总表"));
    OpenWord_MG_Multi(title.c_str());
    // Enough tests for the table to run onto a second page.
    for (int round = 0; round < 5; ++round) {
        for (const SampleTest& t : kTests) {
            // MultiTestInfo is filled by position, so these values must follow its declaration
            // order; the constants 100 and 0 fill the same two slots for every test.
            const MultiTestInfo info{t.texts[0],
                                     t.texts[1],
                                     t.texts[2],
                                     t.texts[3],
                                     t.texts[4],
                                     t.texts[5],
                                     t.texts[6],
                                     t.texts[7],
                                     t.design[0],
                                     t.design[1],
                                     t.design[2],
                                     t.design[3],
                                     t.measured[0],
                                     t.measured[1],
                                     t.measured[2],
                                     t.measured[3],
                                     {t.defectStart[0], t.defectStart[1], t.defectStart[2]},
                                     {t.defectEnd[0], t.defectEnd[1], t.defectEnd[2]},
                                     100,
                                     t.compactness,
                                     0,
                                     t.grade,
                                     t.type};
            WirteInfo_MG_Multi(&info);
        }
    }
    // Enter comes after the last test and before the page pictures, the same order the tests use.
    Enter();
    DrawPages(2);
    ColseWord(U16(path).c_str());
}

void WriteTemplateTwo(const QString& path, const QString& pictureDir) {
    const std::u16string title = U16(QStringLiteral("锚杆无损检测报告"));
    // The output path is passed both here and to ColseWord. The template-two test shows that only
    // the path given at close gets written.
    OpenWord_MG_Template_Two(title.c_str(), U16(path).c_str());
    const struct {
        const char16_t* number;
        const char16_t* sentence;
        const char16_t* verdict;
        bool picture;
    } tests[] = {
        {u"QSL-2024-017", u"杆体长度 4.480 m，外露 0.140 m，锚固密实度 92%，锚固质量等级 I 级。",
         u"合格", true},
        {u"QSL-2024-018",
         u"杆体长度 3.920 m，短于设计长度；0.800-1.100 m、2.100-2.450 m 与 3.050-3.600 m "
         u"处注浆不密实，锚固密实度 61%，锚固质量等级 IV 级。",
         u"不合格", true},
        {u"BH-07", u"杆体长度 9.012 m，锚固密实度 88%，锚固质量等级 II 级。", u"合格", false},
    };
    // Pre-incremented where the file name is built, so the files are test1.bmp to test3.bmp and
    // the seeds run 1 to 3.
    int seed = 0;
    for (const auto& t : tests) {
        const QString bmp = QDir(pictureDir).filePath(QStringLiteral("test%1.bmp").arg(++seed));
        // The third test has no picture, so its path names a file that is never written. The
        // library still receives that path, which in the template-two tests yields a
        // missing-picture note instead of a picture.
        if (t.picture) WriteTestBmp(bmp, seed);
        const TemplateTwoInfo info{t.number, t.sentence, t.verdict};
        WirteInfo_MG_Template_Two(&info, U16(bmp).c_str());
    }
    Enter();
    DrawPages(1);
    ColseWord(U16(path).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller chose one, so the sample runs without a
    // display. The QGuiApplication is needed for QPainter's text drawing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() == 4 && args[1] == QStringLiteral("--pages")) {
        // toInt() gives 0 for text that is not a number, in which case no page pictures are drawn,
        // but the document is still closed and checked.
        const int count = args[2].toInt();
        OpenWord_MG_Multi(U16(QStringLiteral("页面图片")).c_str());
        Enter();
        DrawPages(count);
        ColseWord(U16(args[3]).c_str());
        // Exit status 1 means a document was not written; 2, below, means the arguments were
        // wrong.
        if (!QFileInfo::exists(args[3])) {
            err << "wordlib_sample: " << args[3] << " was not written\n";
            return 1;
        }
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: wordlib_sample OUTDIR | wordlib_sample --pages N FILE\n";
        return 2;
    }
    // The folder and the test pictures in it are removed when main returns, after both documents
    // have been closed.
    QTemporaryDir pictures;
    const QDir out(args[1]);
    const QString one = out.filePath(QStringLiteral("template-one.docx"));
    const QString two = out.filePath(QStringLiteral("template-two.docx"));
    WriteTemplateOne(one);
    WriteTemplateTwo(two, pictures.path());
    for (const QString& path : {one, two}) {
        if (!QFileInfo::exists(path)) {
            err << "wordlib_sample: " << path << " was not written\n";
            return 1;
        }
    }
    return 0;
}
