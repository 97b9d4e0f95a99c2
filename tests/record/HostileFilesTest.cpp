// Files and folders that are not what a reader or writer expects.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "common/TempFiles.h"
#include "mgsynth/MgBuilder.h"
#include "record/AnalysisWriter.h"
#include "record/ByteBuffer.h"
#include "record/InfoBlockWriter.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "record/TestFile.h"
#include "wordlib/ReportFolderName.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ankora {
namespace {

using test::Slurp;

// A test with a wave in every channel, an analysis and names: every byte of
// header and samples means something.
QByteArray SomeTest() {
    synth::MgBuilder b;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::vector<int16_t> s(2048);
        for (int k = 0; k < 2048; ++k) s[k] = static_cast<int16_t>((k * (7 + ch)) % 2000 - 1000);
        b.Samples(ch, s);
        b.I32(mg::HeadPos(ch), 40 + ch);
        b.I32(mg::CompactnessPct(ch), 85);
    }
    b.I32(mg::kAnalysisSaved, 1);
    return b.Bytes();
}

InfoBlock SomeBlock() {
    InfoBlock b;
    b.boltType = 3;
    b.designLength = 4.0f;
    b.info[0] = QStringLiteral("检测报告");
    b.info[9] = QStringLiteral("检测中心");
    b.rockGrade = 2;
    return b;
}

// Offset 0 naming a block that would start inside the header or the samples.
TEST(InfoBlockPosition, InsideTheHeaderOrTheSamplesNamesNoBlock) {
    for (const int32_t pos : {1, 924, 13211}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mg"));
        QByteArray bytes = SomeTest();
        PutI32(bytes, mg::kInfoBlockPos, pos);
        ASSERT_TRUE(test::WriteFile(path, bytes));

        TestFile file;
        ASSERT_TRUE(file.Read(path));
        EXPECT_EQ(file.data.infoValid, 0) << pos;  // no block read out of the samples
        EXPECT_EQ(file.data.analysisSaved, 1) << pos;

        ASSERT_TRUE(WriteInfoBlock(path, file.data.infoBlockPos, SomeBlock())) << pos;
        EXPECT_EQ(file.data.infoBlockPos, mg::kCompleteFileSize);
        const QByteArray after = Slurp(path);
        EXPECT_EQ(GetI32(after, mg::kInfoBlockPos), mg::kCompleteFileSize);
        EXPECT_EQ(after.mid(4, mg::kCompleteFileSize - 4), bytes.mid(4, mg::kCompleteFileSize - 4))
            << pos;

        TestFile back;
        ASSERT_TRUE(back.Read(path));
        EXPECT_EQ(back.data.infoValid, 1);
        EXPECT_EQ(back.data.analysisSaved, 1);
        EXPECT_EQ(back.info[0], QStringLiteral("检测报告"));
        EXPECT_EQ(back.info[9], QStringLiteral("检测中心"));
        EXPECT_EQ(back.data.rawSamples, file.data.rawSamples);
    }
}

TEST(InfoBlockPosition, AShortFileGetsItsBlockAfterWhereTheSamplesEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    const QByteArray bytes = SomeTest().left(5000);
    ASSERT_TRUE(test::WriteFile(path, bytes));
    int32_t pos = 0;
    ASSERT_TRUE(WriteInfoBlock(path, pos, SomeBlock()));
    EXPECT_EQ(pos, mg::kCompleteFileSize - mg::kBlockGap);
    const QByteArray after = Slurp(path);
    EXPECT_EQ(after.mid(4, bytes.size() - 4), bytes.mid(4));
    EXPECT_EQ(after.mid(bytes.size(), mg::kCompleteFileSize - bytes.size()),
              QByteArray(mg::kCompleteFileSize - bytes.size(), '\0'));  // samples read as before
    TestFile back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(back.info[9], QStringLiteral("检测中心"));
}

std::array<SampleArray, kChannels> SamplesOf(const QByteArray& bytes) {
    std::array<SampleArray, kChannels> s{};
    for (int ch = 0; ch < kChannels; ++ch)
        GetI16s(bytes, mg::Samples(ch), s[static_cast<size_t>(ch)].data(), kMaxSamples);
    return s;
}

TestRecord SomeAnalysis() {
    TestRecord a;
    a.Channel(0).headPos = 44;
    a.Channel(2).compactnessPct = 91;
    return a;
}

// Everything in a folder, hidden files included: what a writer left.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

#ifdef Q_OS_UNIX

// Things that are not regular files, each made under a test file's name.
struct NotAFile {
    const char* what;
    std::function<bool(const QString& path)> make;
    bool link;  // a save replaces a link, whatever it points to
};

const NotAFile kNotFiles[] = {
    {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; }, false},
    {"a socket",
     [](const QString& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         const QByteArray name = QFile::encodeName(p);
         if (s < 0 || name.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
         std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
         const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
         ::close(s);
         return ok;
     },
     false},
    {"a link to a device", [](const QString& p) { return QFile::link("/dev/zero", p); }, true},
    {"a folder", [](const QString& p) { return QDir().mkdir(p); }, false},
};

TEST(NotRegularFiles, AreRefusedByEveryReaderAndWriterWithoutWaiting) {
    for (const NotAFile& n : kNotFiles) {
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x.mg"));
        const QString good = dir.filePath(QStringLiteral("A02.mg"));
        ASSERT_TRUE(n.make(x)) << n.what;
        ASSERT_TRUE(test::WriteFile(good, SomeTest()));
        const QFileInfo before(x);

        TestFile file;
        const TestFile::ReadResult r = file.Read(x);
        EXPECT_EQ(r.status, TestFile::ReadStatus::CannotOpen) << n.what;
        EXPECT_TRUE(r.message.contains(NotRegularText())) << n.what;
        QByteArray image;
        EXPECT_FALSE(ReadWritableFile(x, image)) << n.what;
        EXPECT_FALSE(ReadWholeFile(x, image)) << n.what;
        int32_t pos = 0;
        QString reason;
        EXPECT_FALSE(WriteInfoBlock(x, pos, SomeBlock(), &reason)) << n.what;
        EXPECT_EQ(reason, CannotCreateFileMessage());
        const auto samples = SamplesOf(SomeTest());
        EXPECT_EQ(SaveAnalysisCopy(x, good, SomeAnalysis(), samples), SaveStatus::CannotRead)
            << n.what;
        if (!n.link) {
            EXPECT_EQ(SaveAnalysisCopy(good, x, SomeAnalysis(), samples), SaveStatus::CannotCreate)
                << n.what;
            EXPECT_FALSE(ReplaceFile(x, "bytes")) << n.what;
        }

        // Nothing was put in its place, and nothing was left beside it.
        const QFileInfo after(x);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << n.what;
        EXPECT_EQ(after.isFile(), before.isFile()) << n.what;
        EXPECT_EQ(after.isDir(), before.isDir()) << n.what;
        EXPECT_EQ(Entries(dir.path()), (QStringList{"A02.mg", "x.mg"})) << n.what;
    }
}

#endif

#ifdef Q_OS_UNIX

// Every writer of whole files, onto a name that holds a link.
struct LinkWriter {
    const char* name;
    // Writes to target; returns whether it reported success.
    std::function<bool(const QString& folder, const QString& target)> run;
};

const LinkWriter kLinkWriters[] = {
    {"ReplaceFile", [](const QString&, const QString& t) { return ReplaceFile(t, SomeTest()); }},
    {"SaveAnalysisCopy",
     [](const QString& folder, const QString& t) {
         return SaveAnalysisCopy(QDir(folder).filePath(QStringLiteral("a.mg")), t, SomeAnalysis(),
                                 SamplesOf(SomeTest())) == SaveStatus::Ok;
     }},
};

TEST(Links, ASaveReplacesTheLinkNeverWhatItPointsTo) {
    for (const LinkWriter& w : kLinkWriters) {
        for (const bool dangling : {true, false}) {
            QTemporaryDir dir, elsewhere;
            ASSERT_TRUE(test::WriteFile(dir.filePath(QStringLiteral("a.mg")), SomeTest()));
            const QString outside = elsewhere.filePath(QStringLiteral("outside.mg"));
            if (!dangling) {
                ASSERT_TRUE(test::WriteFile(outside, "someone else's file"));
            }
            const QString link = dir.filePath(QStringLiteral("b.mg"));
            ASSERT_TRUE(QFile::link(outside, link));

            EXPECT_TRUE(w.run(dir.path(), link)) << w.name << " dangling " << dangling;
            const QFileInfo now(link);
            EXPECT_FALSE(now.isSymLink()) << w.name;
            EXPECT_TRUE(now.isFile()) << w.name;
            EXPECT_EQ(GetI32(Slurp(link), mg::kAnalysisSaved), 1) << w.name;
            if (dangling) {
                EXPECT_FALSE(QFileInfo::exists(outside)) << w.name;
            } else {
                EXPECT_EQ(Slurp(outside), "someone else's file") << w.name;
            }
            EXPECT_EQ(Entries(elsewhere.path()).size(), dangling ? 0 : 1) << w.name;
        }
    }
}

TEST(Links, TheBlockWriterReplacesALinkedTestFileByItsOwnCopy) {
    QTemporaryDir dir, elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.mg"));
    ASSERT_TRUE(test::WriteFile(outside, SomeTest()));
    const QString link = dir.filePath(QStringLiteral("a.mg"));
    ASSERT_TRUE(QFile::link(outside, link));
    int32_t pos = 0;
    ASSERT_TRUE(WriteInfoBlock(link, pos, SomeBlock()));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Slurp(outside), SomeTest());
    TestFile back;
    ASSERT_TRUE(back.Read(link));
    EXPECT_EQ(back.info[0], QStringLiteral("检测报告"));
}

#endif

// Names up to the system's limit of 255 bytes: the temporary file beside
// them must not need more.
TEST(LongNames, FilesNamedUpToTheLimitCanBeRewritten) {
    for (const int bytes : {249, 255}) {
        QTemporaryDir dir;
        const QString name = QString(bytes - 3, QLatin1Char('a')) + QStringLiteral(".mg");
        const QString path = dir.filePath(name);
        ASSERT_TRUE(test::WriteFile(path, SomeTest())) << bytes;

        int32_t pos = 0;
        QString reason;
        const bool written = WriteInfoBlock(path, pos, SomeBlock(), &reason);
        EXPECT_TRUE(written) << bytes << " " << reason.toStdString();
        TestFile file;
        ASSERT_TRUE(file.Read(path));
        EXPECT_EQ(file.info[0], QStringLiteral("检测报告"));
        EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), file.data.rawSamples),
                  SaveStatus::Ok)
            << bytes;
        EXPECT_TRUE(ReplaceFile(path, Slurp(path) + "more")) << bytes;
        EXPECT_EQ(Entries(dir.path()), QStringList{name}) << bytes;  // no temporary file left
    }
}

// A second writer while the test holds the file's lock (waits cut to nothing).
class WriteLock : public ::testing::Test {
protected:
    void SetUp() override {
        SetWriteLockWaitForTests(0);
        path = dir.filePath(QStringLiteral("a.mg"));
        ASSERT_TRUE(test::WriteFile(path, SomeTest()));
    }
    void TearDown() override { SetWriteLockWaitForTests(-1); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(WriteLock, AWriterThatCannotGetTheLockWritesNothingAndSaysSo) {
    const QString copy = dir.filePath(QStringLiteral("copy.mg"));
    ASSERT_TRUE(test::WriteFile(copy, SomeTest()));
    const auto samples = SamplesOf(SomeTest());
    FileLock held;
    ASSERT_EQ(held.Lock(path, 0), FileLock::Result::Locked);
    // Reading the file (another descriptor opened and closed) keeps the lock.
    TestFile file;
    ASSERT_TRUE(file.Read(path));

    int32_t pos = 0;
    QString reason;
    EXPECT_FALSE(WriteInfoBlock(path, pos, SomeBlock(), &reason));
    EXPECT_EQ(reason, FileBusyMessage());
    EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), samples), SaveStatus::Busy);
    EXPECT_EQ(SaveAnalysisCopy(copy, path, SomeAnalysis(), samples), SaveStatus::Busy);
    FileLock second;
    EXPECT_EQ(second.Lock(path, 0), FileLock::Result::Busy);
    EXPECT_EQ(Slurp(path), SomeTest());
    EXPECT_EQ(Entries(dir.path()), (QStringList{"a.mg", "copy.mg"}));

    // The holder itself writes; once it lets go, so do the others.
    EXPECT_TRUE(WriteInfoBlock(path, pos, SomeBlock(), &reason, &held));
    held.Unlock();
    EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), samples), SaveStatus::Ok);
    EXPECT_EQ(second.Lock(path, 0), FileLock::Result::Locked);
}

TEST_F(WriteLock, ALockOnAFileReplacedMeanwhileIsNotTakenForTheNewOne) {
    FileLock old;
    ASSERT_EQ(old.Lock(path, 0), FileLock::Result::Locked);
    ASSERT_TRUE(ReplaceFile(path, SomeTest()));  // as the holder's own save does
    FileLock next;
    EXPECT_EQ(next.Lock(path, 0), FileLock::Result::Locked);
    EXPECT_EQ(next.Lock(dir.filePath(QStringLiteral("none.mg")), 0), FileLock::Result::CannotOpen);
}

#ifdef Q_OS_UNIX

// The id of a process that has ended.
int64_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(LeftFolders, OnlyOursOfEndedProcessesAreRemovedAndLinksAreNotFollowed) {
    QTemporaryDir temp, elsewhere;
    const QString prefix = wordlib::ReportFolderPrefix();
    const QString dead = QString::number(EndedProcess());
    const QString alive = QString::number(QCoreApplication::applicationPid());
    const QString keep = elsewhere.filePath(QStringLiteral("keep"));
    ASSERT_TRUE(QDir().mkpath(keep));
    ASSERT_TRUE(test::WriteFile(keep + QStringLiteral("/precious.txt"), "precious"));

    // A killed export's folder, with a link inside that leads out of it.
    const QString left = temp.filePath(prefix + dead + QStringLiteral("-a1B2c3"));
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/media")));
    ASSERT_TRUE(test::WriteFile(left + QStringLiteral("/document.xml"), "<w/>"));
    ASSERT_TRUE(test::WriteFile(left + QStringLiteral("/media/p1.png"), "png"));
    ASSERT_TRUE(QFile::link(keep, left + QStringLiteral("/media/out")));

    const QStringList kept = {
        prefix + alive + QStringLiteral("-zzzzzz"),  // this process's own
        prefix + dead + QStringLiteral("-abc12"),    // not the pattern
        prefix + QStringLiteral("abcdef"),           // no process id
        QStringLiteral("other-") + dead + QStringLiteral("-abcdef"),
    };
    for (const QString& k : kept) ASSERT_TRUE(QDir().mkpath(temp.filePath(k)));
    const QString linked = prefix + dead + QStringLiteral("-LINK00");
    ASSERT_TRUE(QFile::link(keep, temp.filePath(linked)));
    const QString plainFile = prefix + dead + QStringLiteral("-file00");
    ASSERT_TRUE(test::WriteFile(temp.filePath(plainFile), "x"));

    EXPECT_EQ(RemoveFoldersOfEndedProcesses(temp.path(), prefix), 1);
    QStringList expected = kept;
    expected << linked << plainFile;
    expected.sort();
    QStringList now = Entries(temp.path());
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_EQ(Slurp(keep + QStringLiteral("/precious.txt")), "precious");
}

#endif

TEST(LeftFolders, TheLibrarysFolderNamesCarryTheProcessId) {
    QTemporaryDir made(wordlib::ReportFolderTemplate());
    ASSERT_TRUE(made.isValid());
    const QString name = QFileInfo(made.path()).fileName();
    EXPECT_TRUE(name.startsWith(wordlib::ReportFolderPrefix() +
                                QString::number(QCoreApplication::applicationPid()) +
                                QLatin1Char('-')))
        << name.toStdString();
    EXPECT_EQ(name.size(), (wordlib::ReportFolderPrefix() +
                            QString::number(QCoreApplication::applicationPid()) + "-abcdef")
                               .size());
}

}  // namespace
}  // namespace ankora
