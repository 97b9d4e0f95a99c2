#pragma once

#include <QDialog>

namespace ankora {

// 关于 KX-7DB.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace ankora
