#pragma once

#include <QDialog>

namespace ankora {

// 关于 KX-7DB.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace ankora
