#include "dialogs/Prompter.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace ankora {

QString MgFileFilter() { return QStringLiteral(" Files (*.mg);;All Files (*.*)"); }

void QtPrompter::Message(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == Icon::Warning    ? QMessageBox::Warning
                : icon == Icon::Critical ? QMessageBox::Critical
                                         : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QString QtPrompter::OpenFile(QWidget* parent, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), dir, filter);
}

QString QtPrompter::SaveFile(QWidget* parent, const QString& dir, const QString& proposedName,
                             const QString& filter) {
    QFileDialog dialog(parent, QString(), dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(QStringLiteral("mg"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

int QtPrompter::Exec(QDialog& dialog) { return dialog.exec(); }

QAction* QtPrompter::Popup(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

void QtPrompter::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace ankora
