#include "app/AnkoraApp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "app/LaunchChannel.h"
#include "app/MainWindow.h"
#include "app/RecentFileList.h"
#include "app/SingleInstance.h"
#include "browser/FolderListing.h"
#include "dialogs/Prompter.h"
#include "record/Gbk.h"

namespace ankora {

AnkoraApp::AnkoraApp(Prompter& prompter, const QString& settingsFile, const QString& lockFolder)
    : prompter_(prompter), lockFolder_(lockFolder) {
    settings_ = settingsFile.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("应用程序向导生成的本地应用程序"),
                                                  QStringLiteral("Ankora"))
                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
}

AnkoraApp::~AnkoraApp() = default;

QString AnkoraApp::StartFile(const QStringList& arguments) {
    if (arguments.isEmpty()) return QString();
    const QFileInfo info(arguments.first());
    if (info.isDir()) {
        const auto entries = ListTestFiles(QDir::fromNativeSeparators(info.absoluteFilePath()));
        return entries.empty() ? QString()
                               : QDir(info.absoluteFilePath()).filePath(entries.front().name);
    }
    return QDir::fromNativeSeparators(info.absoluteFilePath());
}

bool AnkoraApp::LoadChineseTranslations(QCoreApplication& app) {
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            translator.release();  // the application owns it now
            return true;
        }
    }
    return false;
}

bool AnkoraApp::InitInstance(const QStringList& arguments, bool show) {
    instance_ = std::make_unique<SingleInstance>(lockFolder_);
    channel_ = std::make_unique<LaunchChannel>(lockFolder_);
    if (instance_->Acquire() == SingleInstance::Result::HeldByOther) {
        // The running copy takes the file (or only comes to the front).
        const QString given =
            arguments.isEmpty()
                ? QString()
                : QDir::fromNativeSeparators(QFileInfo(arguments.first()).absoluteFilePath());
        if (channel_->Send(given)) {
            handedOver_ = true;
            return false;
        }
        prompter_.Message(nullptr, QStringLiteral("软件正在运行中"), QStringLiteral("错误"),
                          Prompter::Icon::Critical);
        return false;
    }
    if (!GbkAvailable()) {
        prompter_.Message(nullptr, GbkMissingMessage(), MessageCaption(), Prompter::Icon::Warning);
    }
    recent_ = std::make_unique<RecentFileList>(settings_.get(), 5);
    frame_ = std::make_unique<MainWindow>(prompter_, settings_.get(), *recent_);
    if (show) {
        // Without a window manager a maximise request does nothing: size it first.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame_->setGeometry(screen->availableGeometry());
        frame_->showMaximized();
    }
    // A later launch hands its file over to this window.
    channel_->Listen([this](const QString& path) { frame_->OnHandOver(path); });
    // The frame and its views exist now; the file opens once the window is up.
    const QString start = StartFile(arguments);
    if (!start.isEmpty()) {
        QTimer::singleShot(0, frame_.get(), [this, start] {
            if (frame_->OpenDocument(start)) return;
            recent_->Remove(start);
        });
    } else if (arguments.isEmpty()) {
        frame_->ShowLastFolder();  // where the work stopped last time
    }
    return true;
}

}  // namespace ankora
