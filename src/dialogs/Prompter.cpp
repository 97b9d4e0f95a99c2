#include "dialogs/Prompter.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "record/PlatformFile.h"

namespace ankora {

namespace {

// The question before a save replaces what is at path.
QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName());
}

}  // namespace

QString MgFileFilter() { return QStringLiteral(" Files (*.mg);;All Files (*.*)"); }

void QtPrompter::Message(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == Icon::Warning       ? QMessageBox::Warning
                : icon == Icon::Critical    ? QMessageBox::Critical
                : icon == Icon::Information ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Prompter::SaveChoice QtPrompter::AskSave(QWidget* parent, const QString& text,
                                         const QString& caption) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::Save;
    if (box.clickedButton() == discard) return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

bool QtPrompter::Confirm(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Enter alone never deletes or overwrites.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

QString QtPrompter::OpenFile(QWidget* parent, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), dir, filter);
}

QString Prompter::SaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                           const QString& filter, const QString& defaultSuffix,
                           const QString& title) {
    QString name = proposedName;
    for (;;) {
        const QString chosen = ChooseSaveFile(parent, dir, name, filter, defaultSuffix, title);
        // The dialog's own check follows links, so a link that points nowhere
        // would pass for a free name: the question is asked here instead.
        if (chosen.isEmpty() || !PathTaken(QDir::fromNativeSeparators(chosen))) return chosen;
        if (ConfirmReplace(parent, chosen)) return chosen;
        name = QFileInfo(QDir::fromNativeSeparators(chosen)).fileName();
    }
}

bool QtPrompter::ConfirmReplace(QWidget* parent, const QString& path) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("确认另存为"));
    box.setText(ReplaceQuestion(path));
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompter::ChooseSaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                                   const QString& filter, const QString& defaultSuffix,
                                   const QString& title) {
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

int QtPrompter::Exec(QDialog& dialog) { return dialog.exec(); }

bool QtPrompter::PrintSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompter::PrintPreview(QPrinter& printer, QWidget* parent,
                              const std::function<void(QPrinter*)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    dialog.exec();
}

QAction* QtPrompter::Popup(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

bool QtPrompter::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace ankora
