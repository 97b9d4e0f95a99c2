#include "browser/RenameDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "dialogs/Prompter.h"

namespace ankora {

RenameDialog::RenameDialog(QWidget* parent, Prompter& prompter,
                           std::function<QString(const QString&)> rename, const QString& current)
    : QDialog(parent), edit_(new QLineEdit(this)), prompter_(prompter), rename_(std::move(rename)) {
    setWindowTitle(QStringLiteral("重命名"));
    edit_->setMaxLength(10);
    // A longer name would be cut: OK would then rename the file by accident.
    if (current.size() <= edit_->maxLength()) {
        edit_->setText(current);
        edit_->selectAll();
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("文件名："), this));
    row->addWidget(edit_);
    row->addWidget(new QLabel(QStringLiteral("(*.mg)"), this));
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, &RenameDialog::OnOK);
}

void RenameDialog::OnOK() {
    const QString problem = rename_ ? rename_(edit_->text()) : QString();
    if (!problem.isEmpty()) {
        prompter_.Message(this, problem, windowTitle(), Prompter::Icon::Warning);
        return;
    }
    accept();
}

}  // namespace ankora
