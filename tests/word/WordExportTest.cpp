#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QThread>
#include <atomic>

#include "DocxReader.h"
#include "common/AppFixture.h"
#include "record/MgLayout.h"
#include "word/ReportImages.h"
#include "word/WordExport.h"
#include "word/WordExportWorker.h"
#include "wordlib/WordLibraryApi.h"

namespace ankora::test {
namespace {

// The fake library's log and its hold on the open call, through files.
struct Fake {
    QTemporaryDir dir;
    QString log = dir.filePath(QStringLiteral("calls.log"));
    QString hold = dir.filePath(QStringLiteral("hold"));
    Fake() {
        qputenv("FAKE_WORD_LOG", QFile::encodeName(log));
        qputenv("FAKE_WORD_HOLD", QFile::encodeName(hold));
    }
    ~Fake() {
        qunsetenv("FAKE_WORD_SAVE_STATUS");
        qunsetenv("FAKE_WORD_LOG");
        qunsetenv("FAKE_WORD_HOLD");
    }
    QStringList TakeLog() {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList lines =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.remove();
        return lines;
    }
    void Fail(int status) {
        if (status == MG_SAVED) {
            qunsetenv("FAKE_WORD_SAVE_STATUS");
        } else {
            qputenv("FAKE_WORD_SAVE_STATUS", QByteArray::number(status));
        }
    }
    void Hold(bool on) {
        if (on) {
            QFile(hold).open(QIODevice::WriteOnly);
        } else {
            QFile::remove(hold);
        }
    }
    // Until the export sits in the open call (no time limit: the test waits for a state).
    void WaitInOpen() {
        while (!QFile::exists(hold + QStringLiteral(".open"))) QThread::msleep(5);
    }
};

class WordExport : public AppFixture {
protected:
    QString Make(const QString& name, bool analysed, bool block = false, int pct = 0) {
        synth::SynthOptions o;
        o.withAnalysis = analysed;
        o.withInfoBlock = block;
        o.fileNumber = name.left(name.size() - 3);
        QString path = Synth(name, o);
        if (pct) {
            QFile f(path);
            f.open(QIODevice::ReadWrite);
            f.seek(mg::CompactnessPct(o.analysisChannel));
            const char bytes[4] = {char(pct), 0, 0, 0};
            f.write(bytes, 4);
        }
        return path;
    }
    WordExportJob Job(QStringList names, int perPage, int templ, const QString& library) {
        WordExportJob job;
        job.outputPath = dir.filePath(QStringLiteral("out.docx"));
        job.report.settings.testsPerPage = perPage;
        job.report.settings.reportTemplate = templ;
        job.report.settings.SetPrintList(dir.path(), names);
        job.libraryPath = library;
        return job;
    }
    Fake fake;
};

TEST_F(WordExport, CallsComeInTheirOrderWithOnlyAnalysedTests) {
    Make(QStringLiteral("a.mg"), true, true, 81);
    Make(QStringLiteral("b.mg"), false);
    Make(QStringLiteral("c.mg"), true, false, 92);
    fake.TakeLog();
    WordExportResult r =
        RunWordExport(Job({"a.mg", "b.mg", "c.mg"}, 8, 0, QStringLiteral(FAKE_LIBRARY)));
    EXPECT_FALSE(r.libraryMissing);
    EXPECT_EQ(r.tests, 2);
    EXPECT_EQ(r.pagePictures, 1);
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    // The title: without one in the settings, the first test's that has one (a's).
    EXPECT_EQ(fake.TakeLog(),
              (QStringList{QStringLiteral("open1 锚杆锚固质量无损检测报告"), "info1 a 81",
                           "info1 c 92", "enter", "picture 2080x2750", "close " + out}));

    // Template two at one per page: the pictures beside the tests, then one page each.
    r = RunWordExport(Job({"a.mg", "b.mg", "c.mg"}, 1, 1, QStringLiteral(FAKE_LIBRARY)));
    const QStringList log = fake.TakeLog();
    ASSERT_EQ(log.size(), 7);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("open2 ")));
    EXPECT_EQ(log[1], QStringLiteral("info2 a 合格 ") + dir.filePath(QStringLiteral("a.bmp")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.bmp"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b.bmp"))));
    EXPECT_EQ(log.mid(3, 3), (QStringList{"enter", "picture 2080x2750", "picture 2080x2750"}));

    // No test qualifies: open, Enter, close.
    RunWordExport(Job({"b.mg"}, 8, 0, QStringLiteral(FAKE_LIBRARY)));
    EXPECT_EQ(fake.TakeLog(), (QStringList{"open1 ", "enter", "close " + out}));
}

TEST_F(WordExport, AMissingLibraryOrEntryPointCallsNothing) {
    Make(QStringLiteral("a.mg"), true);
    fake.TakeLog();
    for (const QString& library :
         {dir.filePath(QStringLiteral("nothing")), QStringLiteral(PARTIAL_LIBRARY)}) {
        const WordExportResult r = RunWordExport(Job({"a.mg"}, 8, 0, library));
        EXPECT_TRUE(r.libraryMissing) << library.toStdString();
        EXPECT_EQ(r.tests, 0);
    }
    EXPECT_TRUE(fake.TakeLog().isEmpty());
}

TEST_F(WordExport, TheDocumentCarriesEachTestAndThePictures) {
    Make(QStringLiteral("a.mg"), true, true, 81);
    Make(QStringLiteral("c.mg"), true, false, 92);
    for (const int templ : {0, 1}) {
        const WordExportJob job = Job({"a.mg", "c.mg"}, 1, templ, QStringLiteral(REAL_LIBRARY));
        const WordExportResult r = RunWordExport(job);
        ASSERT_FALSE(r.libraryMissing);
        wordlib::test::ZipContents zip(job.outputPath);
        ASSERT_TRUE(zip.IsValid());
        const QByteArray xml = zip.Data(QStringLiteral("word/document.xml"));
        const QString text = QString::fromUtf8(xml);
        EXPECT_TRUE(text.contains(QStringLiteral("c"))) << templ;
        EXPECT_TRUE(text.contains(QStringLiteral("81")));
        EXPECT_TRUE(text.contains(QStringLiteral("92")));
        int pictures = 0;
        for (const QString& name : zip.Names())
            pictures += name.startsWith(QStringLiteral("word/media/"));
        EXPECT_EQ(pictures, templ == 0 ? 2 : 4);  // pages, plus a wave picture per test
    }
}

TEST_F(WordExport, TheCommandRunsOnAWorkerAndOneAtATime) {
    frame->SetWordLibraryPath(QStringLiteral(FAKE_LIBRARY));
    const QString a = Make(QStringLiteral("a.mg"), true);
    frame->OpenDocument(a);
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("a.mg")});
    frame->UpdateCommandUi();
    fake.TakeLog();

    prompter.saveAnswers.push_back(QString());  // cancelled: nothing starts
    frame->OnCommand(ID_FILE_WORD_EXPORT);
    EXPECT_EQ(prompter.saveTitles.back(), QStringLiteral("文件列表另存为"));
    EXPECT_EQ(prompter.proposedNames.back(), QStringLiteral("WORD文档汇总表"));
    EXPECT_EQ(prompter.saveSuffixes.back(), QStringLiteral("docx"));
    EXPECT_FALSE(frame->WordWorker()->Running());

    fake.Hold(true);
    const QString out = dir.filePath(QStringLiteral("w.docx"));
    prompter.saveAnswers.push_back(out);
    frame->OnCommand(ID_FILE_WORD_EXPORT);
    fake.WaitInOpen();
    EXPECT_TRUE(frame->WordWorker()->Running());
    frame->OnCommand(ID_FILE_WORD_EXPORT);  // a second request while one runs
    EXPECT_EQ(prompter.LastMessage(), QStringLiteral("Word文档正在生成中！"));
    // The window goes on working meanwhile.
    ASSERT_TRUE(frame->OpenDocument(Make(QStringLiteral("other.mg"), false)));
    fake.Hold(false);
    ASSERT_TRUE(frame->OpenDocument(a));  // while the worker draws its pictures
    frame->WordWorker()->Wait();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->WordWorker()->Running());
    EXPECT_EQ(frame->StatusElement(0)->text(), QStringLiteral("Word文档已生成: ") + out);
    EXPECT_EQ(fake.TakeLog().last(), QStringLiteral("close ") + out);

    // Without the library: the message once, and the next request is accepted.
    frame->SetWordLibraryPath(dir.filePath(QStringLiteral("missing")));
    for (int i = 0; i < 2; ++i) {
        prompter.saveAnswers.push_back(out);
        frame->OnCommand(ID_FILE_WORD_EXPORT);
        frame->WordWorker()->Wait();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompter.messages.back().text, MissingLibraryMessage());
        EXPECT_EQ(prompter.messages.back().caption, QStringLiteral("系统错误"));
    }
}

// Success is said only when the whole document is under its name; every
// refusal leaves what was there as it was.
TEST_F(WordExport, OnlyAWrittenDocumentIsReportedDone) {
    const QString a = Make(QStringLiteral("a.mg"), true);
    const QByteArray original = Slurp(a);
    QDir(dir.path()).mkdir(QStringLiteral("folder.docx"));
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString readOnly = Write(QStringLiteral("old.docx"), "older document");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    struct Refusal {
        const char* name;
        QString out;
    };
    std::vector<Refusal> refusals = {
        {"a test data file", dir.filePath(QStringLiteral("b.MG"))},
        {"an input of the job", a},
        {"a folder of that name", dir.filePath(QStringLiteral("folder.docx"))},
        {"a missing folder", dir.filePath(QStringLiteral("none/out.docx"))},
        {"a read-only file", readOnly},
    };
#ifndef Q_OS_WIN  // folder permission bits are not what forbids writing there
    refusals.push_back({"a read-only folder", dir.filePath(QStringLiteral("locked/out.docx"))});
#endif
    for (const auto& r : refusals) {
        WordExportJob job = Job({"a.mg"}, 8, 0, QStringLiteral(REAL_LIBRARY));
        job.outputPath = r.out;
        const WordExportResult result = RunWordExport(job);
        EXPECT_FALSE(result.written) << r.name;
        EXPECT_TRUE(result.failure.startsWith(QStringLiteral("无法创建文件"))) << r.name;
    }
    EXPECT_EQ(Slurp(a), original);
    EXPECT_EQ(Slurp(readOnly), QByteArray("older document"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b.MG"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.docx"))).isDir());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("locked"))).isEmpty());

    // The library could not save: not done, whatever happened before.
    fake.Fail(MG_SAVE_CANNOT_WRITE);
    WordExportResult r = RunWordExport(Job({"a.mg"}, 8, 0, QStringLiteral(FAKE_LIBRARY)));
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.failure.isEmpty());
    fake.Fail(MG_SAVED);
    r = RunWordExport(Job({"a.mg"}, 8, 0, QStringLiteral(FAKE_LIBRARY)));
    EXPECT_TRUE(r.written);
}

TEST_F(WordExport, TemplateTwoEmbedsThePictureItDrewNotAFileBesideTheTest) {
    Make(QStringLiteral("a.mg"), true);
    // No picture file can be written beside the test: the document still has its picture.
    QDir(dir.path()).mkdir(QStringLiteral("a.bmp"));
    const WordExportJob job = Job({"a.mg"}, 1, 1, QStringLiteral(REAL_LIBRARY));
    const WordExportResult r = RunWordExport(job);
    ASSERT_TRUE(r.written) << r.failure.toStdString();
    wordlib::test::ZipContents zip(job.outputPath);
    int pictures = 0;
    for (const QString& name : zip.Names())
        pictures += name.startsWith(QStringLiteral("word/media/"));
    EXPECT_EQ(pictures, 2);  // the wave and spectrum, and the page
    EXPECT_FALSE(QString::fromUtf8(zip.Data(QStringLiteral("word/document.xml")))
                     .contains(QStringLiteral("图片缺失")));
}

TEST_F(WordExport, UnreadableAndDamagedFilesAreNamed) {
    Make(QStringLiteral("a.mg"), true);
    Write(QStringLiteral("gone.mg"), QByteArray());
    QByteArray cut = Slurp(Make(QStringLiteral("cut.mg"), true));
    cut.truncate(8000);
    Write(QStringLiteral("cut.mg"), cut);
    const WordExportJob job =
        Job({"a.mg", "gone.mg", "cut.mg"}, 8, 0, QStringLiteral(REAL_LIBRARY));
    const WordExportResult r = RunWordExport(job);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.tests, 2);
    ASSERT_EQ(r.problems.size(), 2);
    EXPECT_TRUE(r.problems[0].startsWith(QStringLiteral("gone.mg: 无法读取文件")));
    EXPECT_TRUE(r.problems[1].startsWith(QStringLiteral("cut.mg: 文件不完整")));
    wordlib::test::ZipContents zip(job.outputPath);
    const QString text = QString::fromUtf8(zip.Data(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(text.contains(QStringLiteral("gone.mg")));
}

// The document opens as the printed report does: the settings' title, the
// testing unit, standard, number and date, and the counts under the table.
TEST_F(WordExport, TheDocumentCarriesTheReportsFrontMatterAndTotals) {
    Make(QStringLiteral("a.mg"), true, true, 91);
    Make(QStringLiteral("b.mg"), false);
    WordExportJob job = Job({"a.mg", "b.mg"}, 1, 0, QStringLiteral(REAL_LIBRARY));
    job.report.settings.reportTitle = QStringLiteral("二期锚杆检测报告");
    job.report.settings.reportNumber = QStringLiteral("R-1");
    job.report.settings.issueDate = QStringLiteral("2026-12-15");
    const WordExportResult r = RunWordExport(job);
    ASSERT_TRUE(r.written) << r.failure.toStdString();
    wordlib::test::ZipContents zip(job.outputPath);
    const QString text = QString::fromUtf8(zip.Data(QStringLiteral("word/document.xml")));
    for (const char16_t* expected :
         {u"二期锚杆检测报告", u"检测单位：山城工程检测中心", u"检测依据：JGJ/T 182-2009",
          u"报告编号：R-1", u"签发日期：2026-12-15",
          u"检测 2 根，合格 1 根，不合格 0 根，未分析 1 根，合格率 100.0%", u"密实度", u"围岩"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected)))
            << QString::fromUtf16(expected).toStdString();
    EXPECT_EQ(r.tests, 1);  // b has no saved analysis: counted, not tabled
    // The document's footer numbers the pages; a picture's own "第 1 页 共 0 页" would lie.
    for (const QString& name : zip.Names()) {
        if (!name.startsWith(QStringLiteral("word/media/"))) continue;
        const QImage picture =
            QImage::fromData(zip.Data(name)).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        for (int y = picture.height() - 60; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_GT(qGray(picture.pixel(x, y)), 128)
                    << name.toStdString() << " " << x << "," << y;
    }
}

// Pictures are drawn a page ahead on a thread of their own and on pictures
// used before: each page in the document is still its own page, in its place,
// as drawn on a fresh picture.
TEST_F(WordExport, EachPagePictureIsItsPageDrawnAfresh) {
    Make(QStringLiteral("a.mg"), true, true, 81);
    Make(QStringLiteral("b.mg"), true, false, 42);
    Make(QStringLiteral("c.mg"), true, true, 97);
    for (const int perPage : {1, 4}) {
        SCOPED_TRACE(perPage);
        const WordExportJob job =
            Job({"a.mg", "b.mg", "c.mg"}, perPage, 0, QStringLiteral(REAL_LIBRARY));
        ASSERT_TRUE(RunWordExport(job).written);
        const ReportBook book = BuildReportBook(job.report);
        wordlib::test::ZipContents zip(job.outputPath);
        const int pages = perPage == 1 ? 3 : 1;
        QImage used;
        for (int page = 0; page < pages; ++page) {
            const QImage fresh = PagePicture(book.job, book.tests, page, 0);
            used = PagePicture(book.job, book.tests, page, 0, std::move(used));
            EXPECT_EQ(used, fresh) << page;
            const QImage stored =
                QImage::fromData(zip.Data(QStringLiteral("word/media/image%1.png").arg(page + 1)))
                    .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(stored, fresh) << page;
        }
    }
}

// A cancelled export (the window quitting, Ctrl+C in the command line) leaves no
// document and no temporary folder behind.
TEST_F(WordExport, ACancelledExportLeavesNothingBehind) {
    Make(QStringLiteral("a.mg"), true);
    Make(QStringLiteral("b.mg"), true);
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    std::atomic<bool> cancel{false};
    const WordExportJob job = Job({"a.mg", "b.mg"}, 1, 0, QStringLiteral(REAL_LIBRARY));
    const WordExportResult r = RunWordExport(
        job, [&](int done, int) { cancel.store(done >= 1); }, &cancel);
    qputenv("TMPDIR", oldTemp);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(QFileInfo::exists(job.outputPath));
    EXPECT_TRUE(QDir(temp.path()).isEmpty())
        << QDir(temp.path()).entryList().join(' ').toStdString();
}

// Quitting during an export asks; yes stops it cleanly and at once.
TEST_F(WordExport, QuittingWhileAnExportRunsAsksAndCancels) {
    frame->SetWordLibraryPath(QStringLiteral(FAKE_LIBRARY));
    frame->OpenDocument(Make(QStringLiteral("a.mg"), true));
    frame->Report().SetPrintList(dir.path(), {QStringLiteral("a.mg")});
    frame->UpdateCommandUi();
    fake.TakeLog();
    fake.Hold(true);
    prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("w.docx")));
    frame->OnCommand(ID_FILE_WORD_EXPORT);
    fake.WaitInOpen();

    prompter.confirmAnswers.push_back(false);  // no: the window stays
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompter.questions.back(), QStringLiteral("Word文档正在生成，确定退出吗？"));
    EXPECT_TRUE(frame->WordWorker()->Running());

    prompter.confirmAnswers.push_back(true);
    fake.Hold(false);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->WordWorker()->Running());
    const QStringList log = fake.TakeLog();
    EXPECT_EQ(log.last(), QStringLiteral("discard"));
    EXPECT_FALSE(log.join(u' ').contains(QStringLiteral("close ")));
}

}  // namespace
}  // namespace ankora::test
