#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "CliFixture.h"
#include "cli/Commands.h"
#include "mgsynth/SynthTest.h"
#include "record/SafeWrite.h"

namespace ankora {
namespace {

class ReportCli : public CliFixture {
protected:
    QString Make(const QString& name, bool analysed, bool block = false) {
        synth::SynthOptions o;
        o.withAnalysis = analysed;
        o.withInfoBlock = block;
        return Synth(name, o);
    }
};

TEST_F(ReportCli, TextsGiveEachTestsPlaceAndWhatItPrints) {
    const QString plain = Make(QStringLiteral("a.mg"), true);
    const QString empty = Write(QStringLiteral("empty.mg"), QByteArray());
    QStringList args{"report", "--per-page", "4", "--texts"};
    args << plain << empty << plain << plain << plain;
    EXPECT_EQ(Run(args), cli::kUnreadable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("error")));
    EXPECT_EQ(lines[4][QStringLiteral("page")].toInt(), 2);
    EXPECT_EQ(lines[4][QStringLiteral("cell")].toInt(), 1);
    EXPECT_EQ(lines[3][QStringLiteral("cell")].toInt(), 4);
    const QJsonObject t = lines[0];
    for (const char* key : {"path", "page", "cell", "channel", "qualified", "title", "header",
                            "longSentence", "lengthSentence", "compactnessSentence", "defectsCm",
                            "defectsMm", "items", "resultDescription", "design", "test"})
        EXPECT_TRUE(t.contains(QLatin1String(key))) << key;
    EXPECT_EQ(t[QStringLiteral("title")].toString(), QString());  // no block, no title
    const QJsonArray design = t[QStringLiteral("design")].toArray();
    ASSERT_EQ(design.size(), 5);
    EXPECT_EQ(design[0].toString(), QStringLiteral("—"));  // no block: no diameter
    EXPECT_EQ(design[1].toString(), QStringLiteral("3.000"));
    EXPECT_EQ(design[4].toString(), QStringLiteral("A"));
    EXPECT_TRUE(t[QStringLiteral("longSentence")].toString().contains(QStringLiteral("\r\n")));
    EXPECT_EQ(t[QStringLiteral("items")].toArray().size(), 4);
    EXPECT_EQ(t[QStringLiteral("items")].toArray()[0].toArray()[0].toString(),
              QStringLiteral("工程名称"));

    EXPECT_EQ(Run({"report", "--show", "none", "--design-grade", "C", "--texts", plain}), cli::kOk);
    EXPECT_EQ(Lines()[0][QStringLiteral("items")].toArray().size(), 0);
    EXPECT_EQ(Lines()[0][QStringLiteral("design")].toArray()[4].toString(), QStringLiteral("C"));

    // A test never analysed certifies nothing.
    const QString never = Make(QStringLiteral("never.mg"), false);
    EXPECT_EQ(Run({"report", "--texts", never}), cli::kOk);
    EXPECT_TRUE(io.out.contains("未分析"));
    EXPECT_FALSE(io.out.contains("合格"));
    EXPECT_EQ(Lines()[0][QStringLiteral("status")].toString(), QStringLiteral("not analysed"));
    EXPECT_TRUE(Lines()[0][QStringLiteral("qualified")].isNull());

    // A damaged file is printed with what it holds, and named on the error stream.
    QByteArray cut = synth::SynthesiseFile([] {
        synth::SynthOptions o;
        o.withAnalysis = true;
        return o;
    }());
    cut.truncate(7000);
    const QString damaged = Write(QStringLiteral("cut.mg"), cut);
    EXPECT_EQ(Run({"report", "--texts", damaged}), cli::kUnreadable);
    EXPECT_EQ(Lines()[0][QStringLiteral("status")].toString(), QStringLiteral("damaged"));
    EXPECT_TRUE(io.err.contains("\"error\":\"文件不完整")) << io.err.toStdString();
}

TEST_F(ReportCli, PdfAndPagePicturesAndWrongUsage) {
    const QString a = Make(QStringLiteral("a.mg"), true, true);
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString png = dir.filePath(QStringLiteral("pages"));
    // Without the summary page, exactly one page per test.
    ASSERT_EQ(Run({"report", "--per-page", "1", "--summary-page", "off", "--pdf", pdf, "--png", png,
                   a, a}),
              cli::kOk);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_EQ(QDir(png).entryList(QDir::Files), (QStringList{"page-001.png", "page-002.png"}));
    ASSERT_EQ(Run({"report", "--per-page", "1", "--png", png, a, a}), cli::kOk);
    EXPECT_EQ(QDir(png).entryList(QDir::Files).size(), 3);  // and the 汇总表
    const QImage page(QDir(png).filePath(QStringLiteral("page-001.png")));
    EXPECT_EQ(page.size(), QSize(1240, 1754));
    // --exp-gain draws the figure with 指数放大.
    const QString gained = dir.filePath(QStringLiteral("gained"));
    ASSERT_EQ(Run({"report", "--per-page", "1", "--exp-gain", "2.5", "--png", gained, a, a}),
              cli::kOk);
    EXPECT_NE(QImage(QDir(gained).filePath(QStringLiteral("page-001.png"))), page);
    for (const QStringList& bad :
         {QStringList{"report", a}, QStringList{"report", "--per-page", "5", "--texts", a},
          QStringList{"report", "--fill", "both", "--texts", a},
          QStringList{"report", "--show", "works,colour", "--texts", a},
          QStringList{"report", "--summary-page", "yes", "--texts", a},
          QStringList{"report", "--wave-range", "half", "--texts", a},
          QStringList{"report", "--signers", "a,b,c,d", "--texts", a},
          QStringList{"report", "--exp-gain", "5.5", "--texts", a},
          QStringList{"report", "--exp-gain", "much", "--texts", a},
          QStringList{"report", "--texts"}}) {
        EXPECT_EQ(Run(bad), cli::kUsage) << bad.join(' ').toStdString();
    }
}

// Every file the command line writes is whole or absent, a failing disk included.
TEST_F(ReportCli, AFailingWriteLeavesNoFileAndSaysSo) {
    const QString a = Make(QStringLiteral("a.mg"), true);
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    const QString pages = dir.filePath(QStringLiteral("pages"));
    const QString png = dir.filePath(QStringLiteral("v.png"));
    const QStringList runs[] = {
        {"report", "--pdf", pdf, a},
        {"report", "--png", pages, a},
        {"summary", "--csv", csv, a},
        {"render", a, "--png", png},
    };
    for (const QStringList& args : runs) {
        InjectWriteFailureAfter(50);
        const int code = Run(args);
        InjectWriteFailureAfter(-1);
        EXPECT_EQ(code, cli::kUnreadable) << args.join(' ').toStdString();
        EXPECT_TRUE(io.out.contains("无法创建文件"));
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_TRUE(QDir(pages).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportCli, SummaryTableOfAFolder) {
    Make(QStringLiteral("b.mg"), true);
    Make(QStringLiteral("A.mg"), false);
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_EQ(Run({"summary", "--csv", csv, dir.path()}), cli::kOk);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList rows =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
              QStringLiteral("序号,文件,锚杆编号,锚杆位置,信号,设计L(m),实测L(m),Lo(m),Lr(m),"
                             "杆体波速(m/s),杆系波速(m/s),密实度(%),密实度等级,锚固质量等级,评定,"
                             "缺陷,文件状态"));
    // Never analysed: no values and no verdict but 未分析.
    const QStringList a = rows[1].split(QLatin1Char(','));
    EXPECT_EQ(a.mid(0, 2), (QStringList{QStringLiteral("1"), QStringLiteral("A.mg")}));
    EXPECT_EQ(a[6], QStringLiteral("—"));
    EXPECT_EQ(a[14], QStringLiteral("未分析"));
    const QStringList b = rows[2].split(QLatin1Char(','));
    EXPECT_EQ(b[1], QStringLiteral("b.mg"));
    EXPECT_TRUE(b[14] == QStringLiteral("合格") || b[14] == QStringLiteral("不合格"));

    ASSERT_EQ(Run({"summary", dir.filePath(QStringLiteral("b.mg"))}), cli::kOk);
    const QJsonObject j = Lines().at(0);
    for (const char* key : {"path", "channel", "totalLength", "exposedLength", "anchorLength",
                            "bodySpeed", "systemSpeed", "compactnessPct", "compactnessGrade",
                            "qualityGrade", "verdict", "defects"})
        EXPECT_TRUE(j.contains(QLatin1String(key))) << key;
}

// The document is done only when it is there; a refused name leaves every file as it was.
TEST_F(ReportCli, WordSaysDoneOnlyForAWrittenDocument) {
    cli::SetWordLibraryPathForTesting(QStringLiteral(REAL_LIBRARY));
    const QString a = Make(QStringLiteral("a.mg"), true);
    const QByteArray original = Slurp(a);
    QDir(dir.path()).mkdir(QStringLiteral("folder.docx"));
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QStringList refused{a, dir.filePath(QStringLiteral("folder.docx")),
                        dir.filePath(QStringLiteral("x.mg"))};
#ifndef Q_OS_WIN  // folder permission bits are not what forbids writing there
    refused << dir.filePath(QStringLiteral("locked/w.docx"));
#endif
    for (const QString& out : refused) {
        EXPECT_EQ(Run({"word", "--out", out, a}), cli::kUnreadable) << out.toStdString();
        EXPECT_TRUE(Lines().at(0).contains(QStringLiteral("error")));
        EXPECT_FALSE(io.out.contains("\"out\""));
    }
    EXPECT_EQ(Slurp(a), original);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("locked"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.mg"))));

    const QString doc = dir.filePath(QStringLiteral("w.docx"));
    EXPECT_EQ(Run({"word", "--out", doc, a}), cli::kOk);
    EXPECT_EQ(Lines().at(0)[QStringLiteral("tests")].toInt(), 1);
    EXPECT_TRUE(Slurp(doc).startsWith("PK"));
    // Records of a test never analysed carry no values.
    const QString never = Make(QStringLiteral("n.mg"), false);
    QByteArray bytes = Slurp(never);
    bytes[132] = 1;  // saved, but head and bottom never placed
    Write(QStringLiteral("n.mg"), bytes);
    EXPECT_EQ(Run({"word", "--records", never}), cli::kOk);
    EXPECT_TRUE(io.out.contains("null"));
    EXPECT_FALSE(io.out.contains("nan"));
}

}  // namespace
}  // namespace ankora
