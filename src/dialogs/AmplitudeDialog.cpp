#include "dialogs/AmplitudeDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "text/NumberText.h"

namespace ankora {

AmplitudeDialog::AmplitudeDialog(QWidget* parent, int32_t amplitude,
                                 std::function<void(int32_t)> send)
    : QDialog(parent), edit_(DigitsEdit(this)), send_(std::move(send)) {
    setWindowTitle(QStringLiteral("设置幅值"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("最大幅值"), this));
    row->addWidget(edit_);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, &AmplitudeDialog::OnOK);
    edit_->setText(QString::number(amplitude));
}

void AmplitudeDialog::OnOK() {
    if (send_) send_(LeadingInt(edit_->text()));
    accept();
}

}  // namespace ankora
