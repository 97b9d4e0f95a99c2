#include <QApplication>
#include <QDir>
#include <QLocale>

#include "app/AnkoraApp.h"
#include "dialogs/Icons.h"
#include "dialogs/Prompter.h"
#include "record/PlatformFile.h"
#include "wordlib/ReportFolderName.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("应用程序向导生成的本地应用程序"));
    QApplication::setApplicationName(QStringLiteral("Ankora"));
    QApplication::setWindowIcon(ankora::AppIcon());
    // The program speaks Chinese, Qt's own dialogs and their dates included.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ankora::AnkoraApp::LoadChineseTranslations(app);
    // What a Word export that was killed left in the temporary folder.
    ankora::RemoveFoldersOfEndedProcesses(QDir::tempPath(), ankora::wordlib::ReportFolderPrefix());

    ankora::QtPrompter prompter;
    ankora::AnkoraApp ankoraApp(prompter);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!ankoraApp.InitInstance(args)) return ankoraApp.HandedOver() ? 0 : 1;
    return QApplication::exec();
}
