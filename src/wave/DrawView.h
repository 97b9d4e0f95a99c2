#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "record/FileData.h"

namespace ankora {

class CMyView;
class WaveHost;

// The container of the three channel views. Owns the current test file (the
// one shown) and the print test file, and lays the views out: stacked, or
// the selected one alone when a channel is maximised.
class CDrawView : public QWidget {
    Q_OBJECT
public:
    CDrawView(WaveHost& host, QWidget* parent);
    ~CDrawView() override;

    TestFile& Current() { return *current_; }
    TestFile& Print() { return *print_; }
    CMyView* View(int channel) const { return views_[static_cast<size_t>(channel)]; }

    int selectedChannel = 0;
    int maximisedChannel = -1;
    int spectralMode = 0;
    std::array<int32_t, 3> defectStartCount{};
    std::array<int32_t, 3> defectEndCount{};
    QString currentPath;
    QString currentFolder;

    // Places the views by maximisedChannel.
    void Arrange();
    // Arranges and repaints the views, and refreshes the status bar texts.
    void RepaintContainer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WaveHost& host_;
    std::unique_ptr<TestFile> current_;
    std::unique_ptr<TestFile> print_;
    std::array<CMyView*, 3> views_{};
};

}  // namespace ankora
