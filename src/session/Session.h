#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "analysis/ChannelAverage.h"
#include "analysis/ChannelLoad.h"
#include "analysis/ChannelState.h"
#include "analysis/EvaluationModel.h"
#include "analysis/Markers.h"
#include "record/AnalysisWriter.h"
#include "record/TestFile.h"
#include "session/FrameState.h"

namespace ankora {

// Automatic picking places markers on a channel only when it is at least this sure.
inline constexpr float kAutoPickMinConfidence = 0.5f;
// Markers picked less sure than this are marked unsure (drawn dashed) until
// the analyst places them.
inline constexpr float kAutoPickSureConfidence = 0.8f;

// What a command did, for the window to show: a warning, new texts for the
// ribbon's boxes, a panel to redraw, views to repaint.
struct Outcome {
    QString warning;                                    // shown in a box titled "错误"
    std::optional<std::pair<int32_t, int32_t>> speeds;  // body, system
    std::optional<std::pair<float, float>> lengths;     // exposed, anchored
    bool panel = false;                                 // the panel shows something new
    uint8_t repaint = 0;                                // one bit per channel view
    bool layout = false;  // the container arranges its views and repaints them all

    void Repaint(int ch) { repaint |= static_cast<uint8_t>(1u << ch); }
    bool Repaints(int ch) const { return layout || (repaint >> ch & 1u) != 0; }
};

// A command on the session, as the window runs it: its undo history
// records what the command changed. Every command returning an Outcome can
// be run so, by one line: [&] { return session.PlaceMarker(...); }.
using SessionCommand = std::function<Outcome()>;

// The analysis of the open test at one moment: what undo puts back.
struct AnalysisSnapshot {
    struct Channel {
        ChannelAnalysis analysis;
        ChannelMarks marks;
        ChannelCursor cursor;
        int32_t defectStartCount = 0;
        int32_t defectEndCount = 0;
    };
    std::array<Channel, 3> channels;
    EvaluationModel panel;
    int selectedChannel = 0;

    // Whether the analysis differs: the cursor, the selection and what the
    // panel happens to show do not count.
    bool SameAnalysis(const AnalysisSnapshot& other) const;
};

// The analysis session behind the window: the test file shown, the three
// channels being analysed, the selection, the plot mode, zoom and fills, and
// the evaluation panel's state. The window turns events into these commands
// and paints what the session holds; painting never changes it.
class Session {
public:
    Session();
    ~Session();

    // --- what is shown
    const TestFile& Current() const { return *current_; }
    TestFile& Current() { return *current_; }
    const QString& CurrentPath() const { return currentPath_; }
    const QString& CurrentFolder() const { return currentFolder_; }
    const ChannelState& Channel(int ch) const { return channels_[static_cast<size_t>(ch)]; }
    ChannelState& Channel(int ch) { return channels_[static_cast<size_t>(ch)]; }
    const std::array<ChannelState, 3>& Channels() const { return channels_; }
    int SelectedChannel() const { return selectedChannel_; }
    int MaximisedChannel() const { return maximisedChannel_; }
    const FrameState& Frame() const { return frame_; }
    FrameState& Frame() { return frame_; }
    bool SpectralMode() const { return frame_.SpectralMode(); }
    bool PhaseShown() const { return frame_.viewMode == ID_VIEW_PHASE; }
    const EvaluationModel& Panel() const { return panel_; }
    int32_t Method() const { return panel_.method; }
    int32_t& DefectStartCount(int ch) { return defectStartCount_[static_cast<size_t>(ch)]; }
    int32_t& DefectEndCount(int ch) { return defectEndCount_[static_cast<size_t>(ch)]; }

    // The client size of a channel's view, which the pixel commands need.
    void SetViewSize(int ch, QSize size);
    QSize ViewSize(int ch) const { return sizes_[static_cast<size_t>(ch)]; }
    TimeScale Scale(int ch) const;

    // --- opening
    struct OpenResult {
        bool ok = false;
        QString message;  // why it could not be read
        Outcome outcome;
    };
    OpenResult Open(const QString& path, const QString& folder, AnchorRule rule);
    // The same from bytes already open (size more than 0), for the fuzzers.
    OpenResult Open(QIODevice& device, int64_t size, const QString& path, const QString& folder,
                    AnchorRule rule);
    void RenameCurrent(const QString& from, const QString& to);
    // Nothing open any more (the open test was deleted): empty views and panel.
    Outcome Close();

    // --- undo
    AnalysisSnapshot Snapshot() const;
    // Puts a snapshot back: buffers follow a restored filter, the ribbon the
    // selected channel.
    Outcome Restore(const AnalysisSnapshot& snapshot);

    // --- scrolling a zoomed plot (pixels of the plot left of the views' left edge)
    int ScrollRange() const;
    int Scroll() const;  // within the range as the views are now
    Outcome ScrollTo(int x);
    // Zooms in or out keeping the point under x (a view pixel) where it is.
    Outcome ZoomAt(int ch, int x, bool in);

    // --- a channel view's mouse and keys (x in the view's pixels)
    Outcome Press(int ch);
    Outcome Release(int ch, int x);
    Outcome Drag(int ch, int x);
    Outcome Arrow(int ch, int direction);  // -1 left, +1 right
    Outcome Amplitude(int ch, bool up);
    Outcome ToggleIntegrate(int ch);
    Outcome ToggleMaximise(int ch);

    // --- the context menu and the dialogs of a channel view
    Outcome PlaceMarker(int ch, MarkerKind kind, const RibbonValues& typed);
    // Finds the head, free end and bottom on a channel (0..2) or on all three
    // (-1) and places them with the marker commands, replacing those three
    // markers, on each channel whose pick is at least kAutoPickMinConfidence
    // sure. typed: the ribbon's boxes, which belong to the selected channel.
    struct AutoPickResult {
        Outcome outcome;
        std::array<std::optional<float>, 3> confidence;  // the channels looked at
        std::array<bool, 3> placed{};
    };
    AutoPickResult AutoPick(int channel, const RibbonValues& typed);
    // A placed head, free end or bottom moved to view pixel x by hand: the
    // marker command on the sample there, as after a click at x.
    Outcome MoveMarker(int ch, MarkerKind kind, int x, const RibbonValues& typed);
    // The head, free-end or bottom line of the time domain nearest to view
    // pixel x, within kMarkerGrabPixels.
    std::optional<MarkerKind> MarkerAt(int ch, int x) const;
    static constexpr int kMarkerGrabPixels = 4;
    // The sample under view pixel x of the time domain, within the record.
    int32_t SampleAt(int ch, int x) const;
    Outcome Segment(int ch, SegmentCommand command);
    Outcome ClearMarkers(int ch);
    Outcome SetFilter(int ch, int32_t filterHz);
    Outcome SetAmplitude(int ch, int32_t maxAmplitude);
    void SetSystemSpeed(int32_t speed);

    // --- frame commands: plot modes, zoom, fills, the ribbon's check boxes
    Outcome FrameCommand(int id);
    // Typed ribbon values take effect on the selected channel.
    Outcome ApplyRibbon(const RibbonValues& typed);
    // 指数放大's factor, bounded to 0..kExpGainMaxPerMs.
    Outcome SetExpGain(double perMs);

    // --- 通道平均: the mean of the channels aligned at their heads, on the
    // selected channel's samples. Worked out again only when a channel's
    // samples, head or speeds, or the selection, change.
    const ChannelMean& Mean() const;
    // Changes whenever the mean is worked out again.
    uint64_t MeanVersion() const;
    // Each channel's head for the mean: its head marker, else the picker's.
    std::array<std::optional<int32_t>, 3> AlignmentHeads() const;

    // --- the evaluation panel's handlers. Typed results stay until the
    // markers or the method change.
    Outcome SetMethod(int32_t method, const QString& percentText);
    Outcome PercentEdited(const QString& text);
    Outcome GradePicked(int32_t index);
    Outcome QualityPicked(int32_t index);

    // --- saving
    TestRecord CollectRecord() const;
    SaveStatus SaveAs(const QString& target) const;

private:
    OpenResult Loaded(const TestFile::ReadResult& read, const QString& path, const QString& folder,
                      AnchorRule rule);
    Outcome Mark(int ch, MarkerKind kind, std::optional<int32_t> sample, const RibbonValues& typed);
    Outcome RefreshEvaluation(int ch);
    // After a change of the markers: results are worked out again.
    Outcome Reevaluate(int ch);
    Outcome PanelClear();
    ChannelState* Selected() {
        return Valid(selectedChannel_) ? &Channel(selectedChannel_) : nullptr;
    }
    int ContentWidth(int ch) const;
    float PixelsPerEntry(int ch) const;
    void PlaceCursorAt(int ch, int32_t cursorX);
    int ClampToView(int ch, int x) const;
    bool Valid(int ch) const { return ch >= 0 && ch < 3; }

    std::unique_ptr<TestFile> current_;
    QString currentPath_;
    QString currentFolder_;
    std::array<ChannelState, 3> channels_;
    std::array<QSize, 3> sizes_{};
    int selectedChannel_ = 0;
    int maximisedChannel_ = -1;
    FrameState frame_;
    EvaluationModel panel_;
    std::array<int32_t, 3> defectStartCount_{};
    std::array<int32_t, 3> defectEndCount_{};

    // What the mean was worked out from, and the mean.
    struct MeanInputs {
        std::array<uint64_t, 3> buffers{};
        std::array<int32_t, 3> heads{};  // placed head, or 0
        std::array<int32_t, 3> bodySpeeds{};
        std::array<int32_t, 3> systemSpeeds{};
        int selected = -1;
        bool operator==(const MeanInputs&) const = default;
    };
    MeanInputs CurrentMeanInputs() const;
    mutable std::optional<MeanInputs> meanInputs_;
    mutable ChannelMean mean_;
    mutable uint64_t meanVersion_ = 0;
};

// The status bar's line after 自动判读: each channel looked at, its confidence
// and what was placed.
QString AutoPickStatusText(const Session::AutoPickResult& result);

}  // namespace ankora
