// The command line on what is not an ordinary test file.
#include <gtest/gtest.h>

#include <QDir>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "mgsynth/MgBuilder.h"
#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

using HostileCli = CliFixture;

// set-info on files that used to lose bytes or refuse.
TEST_F(HostileCli, SetInfoKeepsHeaderAndSamplesWhateverOffsetZeroHolds) {
    const struct {
        const char* what;
        int32_t blockPos;
        int nameBytes;
    } cases[] = {
        {"a position inside the samples", 924, 5},
        {"a position inside the header", 1, 5},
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

}  // namespace
}  // namespace ankora
