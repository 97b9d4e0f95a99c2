// Fuzz target for opening and drawing: a fuzzed file goes through the open
// sequence of the window (reading, conditioning, spectra, the saved analysis)
// into one session, which then paints its three views in all four plot modes,
// maximised and not, into small images.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "session/Session.h"
#include "wave/ChannelPainter.h"
#include "wave/WaveFont.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The painters need it until the last input; it keeps a reference to its
    // argument count, which must outlive it.
    static int count = 1;
    static char* name = (*argv)[0];
    static char** names = &name;
    (void)argc;
    new QGuiApplication(count, names);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ankora;
    if (size == 0) return 0;
    static Session session;  // reused, as the window reuses its own
    static const QFont font = WaveFont();
    static TraceBuffers buffers;
    static QImage base(320, 120, QImage::Format_RGB32), composed(320, 120, QImage::Format_RGB32);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!session
             .Open(buffer, static_cast<int64_t>(size), QStringLiteral("fuzz.mg"), QString(),
                   (size & 1) ? AnchorRule::PanelAnchorLength : AnchorRule::TotalMinusExposed)
             .ok)
        return 0;
    for (int ch = 0; ch < 3; ++ch) session.SetViewSize(ch, base.size());
    for (const int mode : {ID_VIEW_TIME, ID_VIEW_SPECTRUM, ID_VIEW_PHASE, ID_VIEW_ENERGY}) {
        session.FrameCommand(mode);
        for (int ch = 0; ch < 3; ++ch) PaintChannel(session, ch, base, composed, font, buffers);
    }
    // The time axis of a maximised view, and a cursor placed at the last column.
    session.FrameCommand(ID_VIEW_TIME);
    session.ToggleMaximise(0);
    session.Release(0, base.width() - 1);
    PaintChannel(session, 0, base, composed, font, buffers);
    session.ToggleMaximise(0);
    return 0;
}

#ifndef ANKORA_LIBFUZZER
#include "FuzzMain.h"
int main(int argc, char** argv) {
    const int code = ReplayMain(argc, argv);
    delete qGuiApp;
    return code;
}
#endif
