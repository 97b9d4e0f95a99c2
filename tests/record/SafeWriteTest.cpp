#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "browser/FolderListing.h"
#include "common/TempFiles.h"
#include "mgsynth/MgBuilder.h"
#include "record/AnalysisWriter.h"
#include "record/InfoBlockWriter.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "record/TestFile.h"
#include "record/TestRecord.h"

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace ankora {
namespace {

using test::Slurp;

// A test with a wave and a project-information block, and the samples as a
// record read from it holds them.
struct Fixture {
    QByteArray bytes;
    std::array<SampleArray, kChannels> samples{};
};

Fixture MakeTest(int seed) {
    synth::MgBuilder b;
    Fixture f;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::vector<int16_t> s(2048);
        for (int k = 0; k < 2048; ++k) s[k] = static_cast<int16_t>((k * (seed + ch)) % 3000 - 1500);
        b.Samples(ch, s);
        std::copy(s.begin(), s.end(), f.samples[ch].begin());
    }
    InfoBlock block;
    block.info[0] = QStringLiteral("检测报告");
    b.InfoBlock(block);
    f.bytes = b.Bytes();
    return f;
}

TestRecord SomeAnalysis() {
    TestRecord a;
    a.Channel(0).headPos = 40;
    a.Channel(1).compactnessPct = 80;
    a.analysisSaved = 1;
    return a;
}

struct Writer {
    const char* name;
    // Writes into folder; true when it reported success. target is the file it writes.
    std::function<bool(const QString& folder, const Fixture& f, QString& target)> run;
};

const Writer kWriters[] = {
    {"ReplaceFile",
     [](const QString& folder, const Fixture& f, QString& target) {
         target = QDir(folder).filePath(QStringLiteral("a.mg"));
         return ReplaceFile(target, f.bytes + QByteArray(64, 'x'));
     }},
    {"WriteInfoBlock",
     [](const QString& folder, const Fixture&, QString& target) {
         target = QDir(folder).filePath(QStringLiteral("a.mg"));
         int32_t pos = 0;  // appends a second block
         InfoBlock block;
         block.info[1] = QStringLiteral("工程");
         return WriteInfoBlock(target, pos, block);
     }},
    {"SaveAnalysisOverItself",
     [](const QString& folder, const Fixture& f, QString& target) {
         target = QDir(folder).filePath(QStringLiteral("a.mg"));
         return SaveAnalysisCopy(target, target, SomeAnalysis(), f.samples) == SaveStatus::Ok;
     }},
    {"SaveAnalysisToANewName",
     [](const QString& folder, const Fixture& f, QString& target) {
         target = QDir(folder).filePath(QStringLiteral("new.mg"));
         return SaveAnalysisCopy(QDir(folder).filePath(QStringLiteral("a.mg")), target,
                                 SomeAnalysis(), f.samples) == SaveStatus::Ok;
     }},
};

// After a failed write the target is exactly what it was before (or absent).
void ExpectUntouched(const QString& target, const QByteArray& before, bool existed) {
    EXPECT_EQ(QFile::exists(target), existed);
    if (existed) {
        EXPECT_EQ(Slurp(target), before);
    }
}

TEST(AtomicWrite, AnInjectedWriteFailureIsReportedByEveryWriter) {
    const Fixture f = MakeTest(3);
    for (const Writer& w : kWriters) {
        for (const int64_t failAfter : {int64_t{0}, int64_t{100}, int64_t{4096}, int64_t{13000}}) {
            QTemporaryDir dir;
            const QString a = dir.filePath(QStringLiteral("a.mg"));
            ASSERT_TRUE(ReplaceFile(a, f.bytes));
            QString target;
            InjectWriteFailureAfter(failAfter);
            const bool ok = w.run(dir.path(), f, target);
            InjectWriteFailureAfter(-1);
            EXPECT_FALSE(ok) << w.name << " after " << failAfter;
            ExpectUntouched(target, f.bytes, target == a);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
                << w.name;  // no leftovers
        }
        // Without the failure each writer works.
        QTemporaryDir dir;
        ASSERT_TRUE(ReplaceFile(dir.filePath(QStringLiteral("a.mg")), f.bytes));
        QString target;
        EXPECT_TRUE(w.run(dir.path(), f, target)) << w.name;
    }
}

#ifdef Q_OS_LINUX
// A real file system that runs full: a small tmpfs, which only root can mount.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_TRUE(dir.isValid());
        mountPoint = dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=40k") !=
            0) {
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount(QFile::encodeName(mountPoint).constData());
    }
    // Fills the disk so that only `pages` pages stay free.
    void LeaveFree(int pages) {
        struct statvfs st;
        ASSERT_EQ(::statvfs(QFile::encodeName(mountPoint).constData(), &st), 0);
        const int64_t page = static_cast<int64_t>(st.f_bsize);
        const int64_t freeBytes = static_cast<int64_t>(st.f_bavail) * page;
        const int64_t fill = freeBytes - pages * page;
        ASSERT_GT(fill, 0);
        QFile filler(QDir(mountPoint).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        ASSERT_EQ(filler.write(QByteArray(fill, 'f')), fill);
        ASSERT_TRUE(filler.flush());
    }
    QTemporaryDir dir;
    QString mountPoint;
    bool mounted = false;
};

TEST_F(FullDisk, NoWriterReportsSuccessOrCutsTheFile) {
    const Fixture f = MakeTest(5);
    for (const int pages : {1, 3}) {
        for (const Writer& w : kWriters) {
            for (const QString& name : QDir(mountPoint).entryList(QDir::Files))
                QFile::remove(QDir(mountPoint).filePath(name));
            const QString a = QDir(mountPoint).filePath(QStringLiteral("a.mg"));
            ASSERT_TRUE(ReplaceFile(a, f.bytes));
            LeaveFree(pages);
            QString target;
            EXPECT_FALSE(w.run(mountPoint, f, target)) << w.name << " with " << pages;
            ExpectUntouched(target, f.bytes, target == a);
            EXPECT_EQ(Slurp(a), f.bytes);
        }
    }
}
#else
TEST(FullDisk, NoWriterReportsSuccessOrCutsTheFile) {
    GTEST_SKIP() << "the full disk is a small tmpfs mounted for the test, which needs Linux";
}
#endif

TEST(SaveAnalysis, RefusesWhenTheFileOnDiskNoLongerHoldsTheWaveOnScreen) {
    QTemporaryDir dir;
    const Fixture shown = MakeTest(3);
    const Fixture other = MakeTest(7);
    const QString path = dir.filePath(QStringLiteral("a.mg"));
    const QString copy = dir.filePath(QStringLiteral("copy.mg"));

    // Replaced by another test after it was opened.
    ASSERT_TRUE(ReplaceFile(path, other.bytes));
    EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), shown.samples),
              SaveStatus::ChangedOnDisk);
    EXPECT_EQ(Slurp(path), other.bytes);
    EXPECT_EQ(SaveAnalysisCopy(path, copy, SomeAnalysis(), shown.samples),
              SaveStatus::ChangedOnDisk);
    EXPECT_FALSE(QFile::exists(copy));

    // Cut short.
    ASSERT_TRUE(ReplaceFile(path, shown.bytes.left(100)));
    EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), shown.samples),
              SaveStatus::ChangedOnDisk);
    EXPECT_EQ(Slurp(path).size(), 100);

    // Unchanged: saved.
    ASSERT_TRUE(ReplaceFile(path, shown.bytes));
    EXPECT_EQ(SaveAnalysisCopy(path, path, SomeAnalysis(), shown.samples), SaveStatus::Ok);
    EXPECT_TRUE(HoldsSamples(Slurp(path), shown.samples));
}

TEST(RenameNoReplace, NeverReplacesNorWritesThroughALink) {
    QTemporaryDir dir, elsewhere;
    const QString a01 = dir.filePath(QStringLiteral("A01.mg"));
    const QString taken = dir.filePath(QStringLiteral("B.mg"));
    ASSERT_TRUE(ReplaceFile(a01, "a01"));
    ASSERT_TRUE(ReplaceFile(taken, "b"));
    const QString dangling = dir.filePath(QStringLiteral("Dang.mg"));
    const QString outside = elsewhere.filePath(QStringLiteral("nothing.mg"));
    ASSERT_TRUE(QFile::link(outside, dangling));

    EXPECT_TRUE(PathTaken(dangling));
    EXPECT_TRUE(PathTaken(taken));
    EXPECT_FALSE(PathTaken(dir.filePath(QStringLiteral("free.mg"))));

    QString why;
    EXPECT_FALSE(RenameNoReplace(a01, dangling, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(RenameNoReplace(a01, taken, &why));
    EXPECT_EQ(Slurp(a01), "a01");
    EXPECT_EQ(Slurp(taken), "b");
    EXPECT_FALSE(QFile::exists(outside));

    EXPECT_TRUE(RenameNoReplace(a01, dir.filePath(QStringLiteral("free.mg")), &why));
    EXPECT_FALSE(QFile::exists(a01));
    EXPECT_EQ(Slurp(dir.filePath(QStringLiteral("free.mg"))), "a01");
}

// Chinese folder names nested past the 260 characters of a classic Windows path,
// the paths written with the platform's separators (backslashes on Windows).
TEST(LongChinesePath, ReadWriteListRenameAndDelete) {
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() < 320) folder += QStringLiteral("/锚杆检测数据第一批次 文件夹");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/青石岭K1.mg"));
    const QString renamed = QDir::toNativeSeparators(folder + QStringLiteral("/青石岭K2.mg"));
    const Fixture f = MakeTest(7);

    ASSERT_TRUE(ReplaceFile(path, f.bytes));
    TestFile file;
    ASSERT_TRUE(file.Read(path));
    EXPECT_EQ(file.info[0], QStringLiteral("检测报告"));
    EXPECT_EQ(ListTestFileNames(folder), QStringList{QStringLiteral("青石岭K1.mg")});

    QString why;
    EXPECT_TRUE(RenameNoReplace(path, renamed, &why)) << why.toStdString();
    EXPECT_FALSE(PathTaken(path));
    EXPECT_TRUE(PathTaken(renamed));
    ASSERT_TRUE(ReplaceFile(path, "other"));
    EXPECT_FALSE(RenameNoReplace(path, renamed, &why));
    EXPECT_EQ(Slurp(renamed), f.bytes);
    EXPECT_TRUE(QFile::remove(renamed));
    EXPECT_FALSE(PathTaken(renamed));
}

}  // namespace
}  // namespace ankora
