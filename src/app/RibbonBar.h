#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <initializer_list>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace ankora {

// The ribbon: an application button with its menu, and categories of titled
// panels holding large buttons, edit boxes and check boxes. Every button is a
// QAction made from the command table and keyed by its command id; triggering
// one emits commandTriggered.
//
// It also owns the rule for typed values: they take effect at the first left
// press outside the pair of boxes that was clicked into (typedValuesApply).
class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent);
    ~RibbonBar() override;

    QAction* Action(int id) const { return actions_.value(id); }
    // Every action of a command: the ribbon's and the application menu's.
    QList<QAction*> ActionsFor(int id) const { return all_.values(id); }
    QLineEdit* Edit(int id) const { return edits_.value(id); }
    QCheckBox* Check(int id) const { return checks_.value(id); }
    QDoubleSpinBox* Spin(int id) const { return spins_.value(id); }
    QToolButton* AppButton() const { return appButton_; }
    QMenu* AppMenu() const { return appMenu_; }
    QTabWidget* Tabs() const { return tabs_; }

    QStringList CategoryNames() const;
    QStringList PanelNames(int category) const;
    // Texts of the large buttons of a panel, in order.
    QStringList PanelButtonTexts(int category, int panel) const;

    void SetRecentFiles(const QStringList& paths);
    void SetEnabled(int id, bool on);

Q_SIGNALS:
    void commandTriggered(int id);
    void recentFileChosen(const QString& path);
    void typedValuesApply();
    // 指数放大's factor was changed in its box.
    void expGainEdited(double perMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(int id);
    QWidget* AddPanel(QWidget* page, const QString& title);
    void AddLargeButtons(QWidget* panel, std::initializer_list<int> ids,
                         bool separatorFirst = false);
    void AddBoxes(QWidget* panel, int edit1, const QString& label1, int edit2,
                  const QString& label2, int check, const QString& checkText);
    void AddExpGainBox(QWidget* panel);

    QToolButton* appButton_;
    QMenu* appMenu_;
    QAction* recentAnchor_ = nullptr;
    QTabWidget* tabs_;
    QMap<int, QAction*> actions_;
    QMap<int, QLineEdit*> edits_;
    QMap<int, QCheckBox*> checks_;
    QMap<int, QDoubleSpinBox*> spins_;
    QList<QAction*> recentActions_;
    QMultiMap<int, QAction*> all_;
    struct Panel {
        int category;
        QString title;
        QWidget* content;
    };
    QList<Panel> panels_;
    bool speedEditTouched_ = false;
    bool lengthEditTouched_ = false;
};

}  // namespace ankora
