#pragma once

#include <QImage>
#include <QWidget>

#include "wave/ChannelState.h"
#include "wave/Markers.h"
#include "wave/WavePainter.h"

namespace ankora {

class CDrawView;
class CFileData;
class WaveHost;

// The waveform view of one channel: paints the plot of the current mode
// through two off-screen images (the plot, then the plot with its overlay
// lines) and turns mouse and keys into marker, cursor and display changes.
class CMyView : public QWidget {
    Q_OBJECT
public:
    CMyView(CDrawView& container, WaveHost& host, int channel);

    ChannelState& State() { return state_; }
    const ChannelState& State() const { return state_; }
    int Channel() const { return state_.channel; }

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
    void RefreshEvaluation();
    void ClearMarkers();
    void PublishToRibbon();
    void OpenFilterDialog();
    void OpenAmplitudeDialog();
    void ApplyRibbon(const RibbonValues& values, bool fixedSpeed, bool fixedLength);

    TimeScale Scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const CFileData& Record() const;
    bool Selected() const;
    bool TimeDomain() const;
    void MarkerCommand(MarkerKind kind);
    void ShowContextMenu(const QPoint& globalPos);
    void PlaceCursorAt(int32_t cursorX);
    void MoveCursorBy(int delta);
    void Integrate();       // M: toggles the integrated display
    void IntegrateTrace();  // velocity from the time buffer

    CDrawView& container_;
    WaveHost& host_;
    ChannelState state_;
    QImage base_;
    QImage composed_;
    TraceBuffers buffers_;
};

}  // namespace ankora
