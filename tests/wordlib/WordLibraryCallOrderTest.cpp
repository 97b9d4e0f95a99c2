#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <signal.h>
#include <sys/resource.h>
#endif

#include "WordLibraryFixture.h"
#include "common/TempFiles.h"

namespace ankora::wordlib::test {
namespace {

using ankora::test::Slurp;

QStringList Texts(const Body& body) {
    QStringList texts;
    for (const Block& b : body.blocks) texts << (b.isTable ? QStringLiteral("<table>") : b.text);
    return texts;
}

// Everything a reader needs to open the package is there and well formed.
void ExpectCompletePackage(const Document& doc) {
    ASSERT_TRUE(doc.zip.IsValid());
    for (const char* part :
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
          "word/styles.xml", "word/settings.xml", "docProps/core.xml", "docProps/app.xml"}) {
        const QString name = QString::fromLatin1(part);
        SCOPED_TRACE(part);
        ASSERT_TRUE(doc.zip.Has(name));
        EXPECT_EQ(XmlError(doc.zip.Data(name)), QString());
    }
    EXPECT_EQ(ReadRelationships(doc.zip.Data(QStringLiteral("_rels/.rels"))).values(),
              QStringList({QStringLiteral("word/document.xml"), QStringLiteral("docProps/core.xml"),
                           QStringLiteral("docProps/app.xml")}));
    for (const QString& target : doc.rels) {
        EXPECT_TRUE(doc.zip.Has(QStringLiteral("word/") + target)) << target.toStdString();
    }
}

TEST_F(WordLibrary, NoTestGivesADocumentWithJustTheTitle) {
    const std::u16string title = U16(Q(u"空报告"));
    const std::function<void()> opens[] = {
        [&] { api().openMulti(title.c_str()); },
        [&] { api().openTemplateTwo(title.c_str(), nullptr); },
    };
    for (size_t i = 0; i < std::size(opens); ++i) {
        SCOPED_TRACE(i);
        const QString path = Path(QStringLiteral("empty%1.docx").arg(i));
        opens[i]();
        api().enter();
        Close(path);
        const Document doc(path);
        ExpectCompletePackage(doc);
        EXPECT_EQ(Texts(doc.body), QStringList{Q(u"空报告")});
        EXPECT_EQ(doc.body.pageWidth, 11906);
        EXPECT_EQ(doc.body.pageHeight, 16838);
        EXPECT_TRUE(TemporaryLeftovers().isEmpty())
            << TemporaryLeftovers().join(u' ').toStdString();
    }
}

TEST_F(WordLibrary, CloseWritesNothingWithoutAnOpenDocument) {
    const QString path = Path(QStringLiteral("never.docx"));
    Close(path);
    EXPECT_FALSE(QFile::exists(path));

    api().openMulti(nullptr);
    Close(Path(QStringLiteral("once.docx")));
    Close(path);  // the document went with the first close
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("once.docx"))));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(WordLibrary, SecondOpenDiscardsTheUnfinishedDocument) {
    const std::u16string first = U16(Q(u"第一份"));
    const std::u16string second = U16(Q(u"第二份"));
    api().openMulti(first.c_str());
    MultiRecord r;
    r.texts[0] = Q(u"被丢弃的工程");
    WriteMulti(r);
    api().enter();
    const TestBitmap page(50, 60);
    const WordBitmap view = page.View();
    api().drawBmp(&view);

    api().openTemplateTwo(second.c_str(), nullptr);
    EXPECT_EQ(TemporaryLeftovers().size(), 1);  // only the new document's folder
    WriteTemplateTwo(Q(u"MG-2"), Q(u"句子"), Q(u"合格"), QString());
    api().enter();
    Close(Path(QStringLiteral("second.docx")));

    const Document doc(Path(QStringLiteral("second.docx")));
    ExpectCompletePackage(doc);
    EXPECT_EQ(Texts(doc.body), QStringList({Q(u"第二份"), Q(u"文件编号：MG-2"), Q(u"句子"),
                                            Q(u"评定：合格"), Q(u"（图片缺失：）")}));
    EXPECT_TRUE(doc.rels.keys().filter(QStringLiteral("Image")).isEmpty());
    EXPECT_TRUE(TemporaryLeftovers().isEmpty());
}

TEST_F(WordLibrary, NullArgumentsAndUnusableBitmapsAreIgnored) {
    const TestBitmap page(20, 30);
    const WordBitmap unusable[] = {
        {20, 30, 80, nullptr},             // no pixels
        {0, 30, 80, page.pixels.data()},   // no width
        {20, -3, 80, page.pixels.data()},  // negative height
        {20, 30, 76, page.pixels.data()},  // rows shorter than the width
        {20, 30, 82, page.pixels.data()},  // rows not whole pixels
    };
    api().openMulti(nullptr);
    api().writeMulti(nullptr);
    const MultiTestInfo blank{};  // every text null
    api().writeMulti(&blank);
    api().writeTemplateTwo(nullptr, nullptr);
    api().enter();
    api().drawBmp(nullptr);
    for (const WordBitmap& b : unusable) api().drawBmp(&b);
    Close(Path(QStringLiteral("nulls.docx")));

    const Document doc(Path(QStringLiteral("nulls.docx")));
    ExpectCompletePackage(doc);
    ASSERT_EQ(doc.body.blocks.size(), 3u);
    EXPECT_EQ(doc.body.blocks[0].text, QString());  // the title
    const QMap<QString, QString> record = TableRecord(doc.body.blocks[1], 0);
    EXPECT_EQ(record.value(Q(u"工程名称"), QStringLiteral("missing")), QString());
    EXPECT_EQ(record.value(Q(u"设计L(m)")), QStringLiteral("0.000"));
    EXPECT_TRUE(doc.rels.keys().filter(QStringLiteral("Image")).isEmpty());

    api().openMulti(nullptr);
    api().close(nullptr);  // no path: nothing to write, nothing left behind
    EXPECT_TRUE(TemporaryLeftovers().isEmpty());
}

TEST_F(WordLibrary, CallsOutOfOrderKeepTheDocumentValid) {
    api().openMulti(nullptr);
    MultiRecord kept;
    kept.texts[0] = Q(u"第一");
    WriteMulti(kept);
    WriteTemplateTwo(Q(u"MG-X"), Q(u"不属于模板一"), Q(u"合格"), QString());
    const TestBitmap page(40, 50);
    const WordBitmap view = page.View();
    api().drawBmp(&view);  // before Enter: the table ends here
    MultiRecord late;
    late.texts[0] = Q(u"图后");
    WriteMulti(late);
    api().enter();
    api().enter();
    api().drawBmp(&view);
    Close(Path(QStringLiteral("order.docx")));

    const Document doc(Path(QStringLiteral("order.docx")));
    ExpectCompletePackage(doc);
    EXPECT_EQ(Texts(doc.body),
              QStringList({QString(), QStringLiteral("<table>"), QString(), QString(), QString()}));
    EXPECT_EQ(doc.body.blocks[1].rows.size(), 4u);  // the headings and the first test only
    EXPECT_EQ(TableRecord(doc.body.blocks[1], 0).value(Q(u"工程名称")), Q(u"第一"));
    EXPECT_EQ(doc.body.blocks[3].drawings.size(), 1u);
    EXPECT_EQ(doc.body.blocks[4].drawings.size(), 1u);
}

TEST_F(WordLibrary, CharactersXmlCannotCarryAreDropped) {
    QString title = QStringLiteral(
        "A\x01"
        "B\tC\nD\x1f"
        "E\rF");
    title += QChar(0xD800);  // a lone surrogate
    title += QChar(0xFFFF);
    title += QStringLiteral("G");
    title += QString::fromUtf16(u"\U0001F600");  // a proper pair stays
    const std::u16string raw = U16(title);
    api().openMulti(raw.c_str());
    MultiRecord r;
    r.texts[1] = QStringLiteral("x\x0by");
    WriteMulti(r);
    api().enter();
    Close(Path(QStringLiteral("control.docx")));

    const Document doc(Path(QStringLiteral("control.docx")));
    ExpectCompletePackage(doc);
    ASSERT_EQ(doc.body.error, QString());
    const QString clean = QStringLiteral("AB\tC\nDEFG") + QString::fromUtf16(u"\U0001F600");
    EXPECT_EQ(doc.body.blocks.at(0).text, clean);
    EXPECT_EQ(TableRecord(doc.body.blocks.at(1), 0).value(Q(u"项目名称")), QStringLiteral("xy"));
    EXPECT_EQ(
        ElementText(doc.zip.Data(QStringLiteral("docProps/core.xml")), QStringLiteral("dc:title")),
        clean);
}

TEST_F(WordLibrary, TemplateTwoWithoutAPathAtCloseUsesTheOneFromOpening) {
    const QString announced = Path(QStringLiteral("announced.docx"));
    const std::u16string path = U16(announced);
    api().openTemplateTwo(nullptr, path.c_str());
    api().enter();
    api().close(nullptr);
    EXPECT_TRUE(Document(announced).zip.IsValid());
}

TEST_F(WordLibrary, ReplacesAnOlderDocumentOfTheSameName) {
    const QString path = Path(QStringLiteral("report.docx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older report");
    old.close();
    const std::u16string title = U16(Q(u"新报告"));
    api().openMulti(title.c_str());
    api().enter();
    Close(path);

    const Document doc(path);
    ExpectCompletePackage(doc);
    EXPECT_EQ(Texts(doc.body), QStringList{Q(u"新报告")});
    EXPECT_EQ(QDir(Path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.docx")});
}

#ifndef Q_OS_WIN
// Makes writes past a few kilobytes fail in this process, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = nullptr;
};
#endif

const QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;

TEST_F(WordLibrary, FailedWriteLeavesNoFileUnderTheName) {
    // The folder is missing.
    WriteOnePageDocument();
    Close(Path(QStringLiteral("missing/report.docx")));
    EXPECT_EQ(api().saveStatus(), MG_SAVE_CANNOT_WRITE);  // and it says so
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));

    // The name is taken by a folder.
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("taken/report.docx")));
    WriteOnePageDocument();
    Close(Path(QStringLiteral("taken/report.docx")));
    EXPECT_EQ(api().saveStatus(), MG_SAVE_CANNOT_WRITE);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("taken/report.docx"))).isDir());
    EXPECT_EQ(QDir(Path(QStringLiteral("taken"))).entryList(kEverything),
              QStringList{QStringLiteral("report.docx")});

    // An older report of that name is marked read-only.
    ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("locked")));
    const QString locked = Path(QStringLiteral("locked/report.docx"));
    QFile lockedOld(locked);
    ASSERT_TRUE(lockedOld.open(QIODevice::WriteOnly));
    lockedOld.write("a locked report");
    lockedOld.close();
    ASSERT_TRUE(lockedOld.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    WriteOnePageDocument();
    Close(locked);
    EXPECT_EQ(api().saveStatus(), MG_SAVE_READ_ONLY);
    EXPECT_EQ(Slurp(locked), QByteArray("a locked report"));
    EXPECT_EQ(QDir(Path(QStringLiteral("locked"))).entryList(kEverything),
              QStringList{QStringLiteral("report.docx")});
    EXPECT_TRUE(TemporaryLeftovers().isEmpty());
}

TEST_F(WordLibrary, FailedWriteOnAFullDiskKeepsTheOlderReport) {
#ifdef Q_OS_WIN
    GTEST_SKIP()
        << "a full disk is imitated with a file size limit (setrlimit), which Windows lacks";
#else
    // The disk fills up while an older report of that name is there.
    ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("full")));
    const QString path = Path(QStringLiteral("full/report.docx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older report");
    old.close();
    WriteOnePageDocument();
    {
        const FileSizeLimit limit(4096);
        Close(path);
    }
    EXPECT_EQ(api().saveStatus(), MG_SAVE_CANNOT_WRITE);
    EXPECT_EQ(Slurp(path), QByteArray("an older report"));
    EXPECT_EQ(QDir(Path(QStringLiteral("full"))).entryList(kEverything),
              QStringList{QStringLiteral("report.docx")});
    EXPECT_TRUE(TemporaryLeftovers().isEmpty());
#endif
}

}  // namespace
}  // namespace ankora::wordlib::test
