#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "mgsynth/MgBuilder.h"
#include "mgsynth/SynthTest.h"
#include "record/MgLayout.h"

namespace ankora {
namespace {

class RenderTest : public CliFixture {
protected:
    int Run(const QStringList& args) {
        return CliFixture::Run(QStringList{QStringLiteral("render")} + args);
    }
};

TEST_F(RenderTest, DrawsTheThreeViewsAsTheWindowShowsThem) {
    synth::SynthOptions o;
    o.withAnalysis = true;
    const QString path = Synth(QStringLiteral("a.mg"), o);
    const QString png = dir.filePath(QStringLiteral("a.png"));
    ASSERT_EQ(Run({path, QStringLiteral("--size"), QStringLiteral("800x650"),
                   QStringLiteral("--png"), png}),
              cli::kOk)
        << io.err.constData();
    const QImage img(png);
    ASSERT_EQ(img.size(), QSize(800, 650));
    // Three views of 200 at 10, 220 and 430; the first is the selected one.
    EXPECT_EQ(img.pixelColor(790 - 5, 10 + 195), QColor(204, 255, 255));
    EXPECT_EQ(img.pixelColor(790 - 5, 220 + 195), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(5, 215), QColor(240, 240, 240));  // between the views
    int black = 0;  // the trace of channel 3, off its centre line
    for (int y = 430; y < 630; ++y) {
        if (y == 530) continue;
        for (int x = 10; x < 790; ++x) black += img.pixelColor(x, y) == QColor(Qt::black);
    }
    EXPECT_GT(black, 300);

    for (const char* mode : {"spectrum", "phase", "energy"}) {
        EXPECT_EQ(Run({path, QStringLiteral("--mode"), QString::fromLatin1(mode),
                       QStringLiteral("--png"), png}),
                  cli::kOk);
        EXPECT_EQ(QImage(png).size(), QSize(1600, 900));
    }
}

TEST_F(RenderTest, RefusesWrongUsageAndReportsUnreadableFiles) {
    const QString good = Write(QStringLiteral("g.mg"), synth::MgBuilder().Bytes());
    const QString png = dir.filePath(QStringLiteral("x.png"));
    const QStringList bad[] = {
        {good},
        {good, QStringLiteral("--png")},
        {good, QStringLiteral("--mode"), QStringLiteral("xray"), QStringLiteral("--png"), png},
        {good, QStringLiteral("--size"), QStringLiteral("10x10"), QStringLiteral("--png"), png},
        {good, QStringLiteral("--size"), QStringLiteral("wide"), QStringLiteral("--png"), png},
        {good, good, QStringLiteral("--png"), png},
    };
    for (const QStringList& args : bad) {
        EXPECT_EQ(Run(args), cli::kUsage) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
    const QString empty = Write(QStringLiteral("e.mg"), QByteArray());
    EXPECT_EQ(Run({empty, QStringLiteral("--png"), png}), cli::kUnreadable);
    EXPECT_TRUE(io.out.contains("\"error\""));
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_EQ(Run({good, QStringLiteral("--png"), dir.filePath(QStringLiteral("no/dir.png"))}),
              cli::kUnreadable);
}

// Random bytes behind a valid header date, and a header full of extreme values:
// every mode ends with a picture.
TEST_F(RenderTest, HostileFilesEndWithAPictureOrAnError) {
    QRandomGenerator random(7);
    for (int i = 0; i < 6; ++i) {
        QByteArray bytes = synth::MgBuilder().Bytes();
        for (int k = 0; k < 540; k += 4) {
            if (k == mg::kSampleCount || (k >= mg::kNames && k < mg::kNames + 24)) continue;
            const quint32 v = random.generate();
            bytes[k] = char(v), bytes[k + 1] = char(v >> 8), bytes[k + 2] = char(v >> 16),
            bytes[k + 3] = char(v >> 24);
        }
        const QString path = Write(QStringLiteral("h%1.mg").arg(i), bytes);
        for (const char* mode : {"time", "spectrum", "phase", "energy"}) {
            const int code = Run({path, QStringLiteral("--mode"), QString::fromLatin1(mode),
                                  QStringLiteral("--size"), QStringLiteral("640x480"),
                                  QStringLiteral("--png"), dir.filePath(QStringLiteral("h.png"))});
            EXPECT_TRUE(code == cli::kOk || code == cli::kUnreadable) << i << mode;
        }
    }
}

}  // namespace
}  // namespace ankora
