// The command line on what is not an ordinary test file.
#include <gtest/gtest.h>

#include <QDir>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "mgsynth/MgBuilder.h"
#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "record/TestFile.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace ankora {
namespace {

using HostileCli = CliFixture;

#ifdef Q_OS_UNIX
TEST_F(HostileCli, APipeNamedLikeATestIsAnErrorLineNeverAWait) {
    const QString folder = dir.filePath(QStringLiteral("d"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString a02 = Write(QStringLiteral("d/A02.mg"), synth::SynthesiseFile({}));
    const QString x = QDir(folder).filePath(QStringLiteral("x.mg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(x), 0644), 0);
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));

    const QList<QStringList> commands = {
        {"info", x},
        {"summary", folder},
        {"set-info", "--title", "x", x},
        {"report", "--pdf", pdf, x},
        {"evaluate", x},
    };
    for (const QStringList& args : commands) {
        EXPECT_EQ(Run(args), cli::kUnreadable) << args.join(' ').toStdString();
        bool reported = false;
        for (const QJsonObject& line : Lines()) {
            const QString path = QDir::cleanPath(line[QStringLiteral("path")].toString());
            if (path == x) {
                reported = line[QStringLiteral("error")].toString().contains(NotRegularText());
            } else {
                EXPECT_EQ(path, a02);  // the folder's test is still done
                EXPECT_FALSE(line.contains(QStringLiteral("error")));
            }
        }
        EXPECT_TRUE(reported) << args.join(' ').toStdString() << io.out.constData();
    }
}
#endif

// set-info on files that used to lose bytes or refuse.
TEST_F(HostileCli, SetInfoKeepsHeaderAndSamplesWhateverOffsetZeroHolds) {
    const struct {
        const char* what;
        int32_t blockPos;
        int nameBytes;
    } cases[] = {
        {"a position inside the samples", 924, 5},
        {"a position inside the header", 1, 5},
        {"a name of 250 bytes", 0, 250},
    };
    for (const auto& c : cases) {
        QByteArray bytes = synth::SynthesiseFile({});
        PutI32(bytes, mg::kInfoBlockPos, c.blockPos);
        const QString path =
            Write(QString(c.nameBytes - 3, QLatin1Char('b')) + QStringLiteral(".mg"), bytes);
        ASSERT_EQ(Run({"set-info", "--title", "标题", path}), cli::kOk)
            << c.what << io.out.constData();
        const QByteArray after = Slurp(path);
        EXPECT_EQ(after.mid(4, mg::kCompleteFileSize - 4), bytes.mid(4, mg::kCompleteFileSize - 4))
            << c.what;
        TestFile back;
        ASSERT_TRUE(back.Read(path));
        EXPECT_EQ(back.data.infoValid, 1) << c.what;
        EXPECT_EQ(back.info[0], QStringLiteral("标题")) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.what;
        QFile::remove(path);
    }
}

TEST_F(HostileCli, SetInfoOnAFileAnotherProgramIsWritingWritesNothing) {
    SetWriteLockWaitForTests(0);
    const QString a = Synth(QStringLiteral("a.mg"), {});
    const QString b = Synth(QStringLiteral("b.mg"), {});
    const QByteArray before = Slurp(a);
    {
        FileLock other;
        ASSERT_EQ(other.Lock(a, 0), FileLock::Result::Locked);
        EXPECT_EQ(Run({"set-info", "--title", "T", a, b}), cli::kUnreadable);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0][QStringLiteral("error")].toString(), FileBusyMessage());
        EXPECT_TRUE(lines[1][QStringLiteral("written")].toBool());  // the other file is done
        EXPECT_EQ(Slurp(a), before);
    }
    EXPECT_EQ(Run({"set-info", "--title", "T", a}), cli::kOk);
    SetWriteLockWaitForTests(-1);
}

}  // namespace
}  // namespace ankora
