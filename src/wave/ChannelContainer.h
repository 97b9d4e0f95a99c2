#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QScrollBar;

namespace ankora {

class ChannelView;
class Session;
class WaveHost;

// The container of the three channel views: lays them out stacked, or the
// selected one alone while a channel is maximised.
class ChannelContainer : public QWidget {
    Q_OBJECT
public:
    ChannelContainer(WaveHost& host, QWidget* parent);
    ~ChannelContainer() override;

    ChannelView* View(int channel) const { return views_[static_cast<size_t>(channel)]; }
    // Shown while a zoomed plot is wider than the views.
    QScrollBar* ScrollBar() const { return scrollBar_; }

    // Called on every repaint while a file is loaded (the status bar texts).
    std::function<void()> onRepaint;

    // Places the views by the session's maximised channel.
    void Arrange();
    // Arranges and repaints the views.
    void RepaintContainer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateScrollBar();

    WaveHost& host_;
    std::array<ChannelView*, 3> views_{};
    QScrollBar* scrollBar_ = nullptr;
};

}  // namespace ankora
