/*
 * Checks that the source folders under src/ form one-way layers. Every .h and .cpp file is found
 * recursively, its top folder is looked up in a fixed table of allowed folders, and the first path
 * part of each quoted include must be in that folder's set. A folder missing from the table fails
 * the test at once.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

// Which folders of src/ a folder may include: the layers point one way only,
// from the record and the signal processing up to the application.
const std::map<QString, std::set<QString>>& Allowed() {
    // The three lowest layers, which every higher layer may include.
    static const std::set<QString> base = {"record", "dsp", "text"};
    // Takes the set by value, so each call returns an extended copy and never alters base or core.
    static const auto with = [](std::set<QString> s, std::initializer_list<const char*> more) {
        for (const char* m : more) s.insert(QString::fromLatin1(m));
        return s;
    };
    static const std::set<QString> core = with(base, {"analysis", "session"});
    // Each folder may include itself. The three lowest layers and wordlib include nothing else,
    // and app can reach every layer except cli.
    static const std::map<QString, std::set<QString>> rules = {
        {"record", {"record"}},
        {"dsp", {"dsp"}},
        {"text", {"text"}},
        {"analysis", with(base, {"analysis"})},
        {"session", core},
        {"dialogs", with(core, {"dialogs"})},
        {"wave", with(core, {"wave", "dialogs"})},
        {"eval", with(core, {"eval", "dialogs"})},
        {"browser", with(core, {"browser", "dialogs"})},
        {"report", with(core, {"report", "dialogs"})},
        {"wordlib", {"wordlib"}},
        {"word", with(core, {"word", "report", "dialogs", "wordlib"})},
        {"cli", with(core, {"cli", "wave", "report", "word", "wordlib", "browser"})},
        {"app",
         with(core, {"app", "dialogs", "wave", "eval", "browser", "report", "word", "wordlib"})},
    };
    return rules;
}

TEST(Layering, NoFolderIncludesAFolderAboveIt) {
    const QString src = QStringLiteral(ANKORA_SOURCE_DIR "/src");
    // Matches only quoted includes whose path starts with a word-character folder and a slash.
    // Angle-bracket includes and quoted includes with no folder are not checked.
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"(\w+)/)"));
    int files = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The first path part below src/. A file lying directly in src/ gives its own file name
        // here, finds no rule and fails the assertion below.
        const QString folder = QDir(src).relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        const auto rule = Allowed().find(folder);
        ASSERT_NE(rule, Allowed().end()) << "a folder without a layer: " << folder.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++files;
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch()) continue;
            EXPECT_TRUE(rule->second.count(m.captured(1)))
                << path.toStdString() << ":" << line << " includes " << m.captured(1).toStdString();
        }
    }
    // A wrong source directory would otherwise find no files and pass without checking anything.
    EXPECT_GT(files, 0);
}

}  // namespace
