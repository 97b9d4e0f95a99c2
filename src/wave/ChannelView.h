#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "analysis/ChannelState.h"
#include "wave/ChannelPainter.h"

namespace ankora {

class ChannelContainer;
class Session;
class WaveHost;

// The waveform view of one channel: turns mouse and keys into session commands
// and paints the channel through two off-screen images (the plot, then the
// plot with its overlay lines).
class ChannelView : public QWidget {
    Q_OBJECT
public:
    ChannelView(ChannelContainer& container, WaveHost& host, int channel);

    ChannelState& State();
    const ChannelState& State() const;
    int Channel() const { return channel_; }

    // Recreates the two off-screen images for a client size.
    void Relayout(int cx, int cy);
    // Paints everything into the composed image (what the screen shows next).
    void Render();
    const QImage& Composed() const { return composed_; }

    void OnSetFilter(int32_t filterHz);
    void OnSetAmplitude(int32_t maxAmplitude);
    void OnSetSystemSpeed(int32_t speed);

    // Context-menu commands (marker, segment, clearing, dialogs) by id.
    void RunMenuCommand(int id);
    void OpenFilterDialog();
    void OpenAmplitudeDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Session& S();
    void ShowContextMenu(const QPoint& globalPos);

    ChannelContainer& container_;
    WaveHost& host_;
    int channel_;
    QImage base_;
    QImage composed_;
    TraceBuffers buffers_;
    TraceLayer trace_;
    int panFromX_ = 0;  // a middle-button drag: where it started
    int panFromScroll_ = 0;
    // A marker line taken with the left button: it follows the pointer once
    // the pointer has moved a few pixels, and is placed where it is let go.
    std::optional<MarkerKind> grabbed_;
    int grabFromX_ = 0;
    std::optional<MarkerPreview> dragged_;
};

}  // namespace ankora
