#include "dialogs/AboutDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ankora {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 KX-7DB"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    for (const QString& t :
         {QStringLiteral("锚杆无损检测仪分析软件"),
          QStringLiteral("版本号: %1").arg(QStringLiteral(ANKORA_VERSION)),
          QStringLiteral("更新日期: %1").arg(QStringLiteral(ANKORA_BUILD_DATE)),
          QStringLiteral("适用仪器: KX-7DB 锚杆无损检测仪"),
          QStringLiteral("Ankora, Qt %1").arg(QString::fromLatin1(qVersion()))}) {
        texts->addWidget(new QLabel(t, this));
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addLayout(texts, 0, 1);
    grid->addWidget(ok, 1, 1, Qt::AlignRight);
}

}  // namespace ankora
