// ankora-cli render: the three channel views of a file as the window shows
// them, drawn by the window's own painter, written as a PNG picture.

#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "record/SafeWrite.h"
#include "session/Session.h"
#include "wave/ContainerPicture.h"

namespace ankora::cli {

namespace {

bool ParseMode(const QString& text, int& mode) {
    static const std::pair<const char*, int> modes[] = {{"time", ID_VIEW_TIME},
                                                        {"spectrum", ID_VIEW_SPECTRUM},
                                                        {"phase", ID_VIEW_PHASE},
                                                        {"energy", ID_VIEW_ENERGY}};
    for (const auto& [name, id] : modes) {
        if (text == QLatin1String(name)) {
            mode = id;
            return true;
        }
    }
    return false;
}

bool ParseSize(const QString& text, QSize& size) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return false;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    // Large enough for three views, small enough to stay a picture.
    if (!okW || !okH || w < 64 || h < 96 || w > 8192 || h > 8192) return false;
    size = QSize(w, h);
    return true;
}

}  // namespace

int RunRender(const QStringList& given, Output& io) {
    QStringList args = given;
    QString modeText = QStringLiteral("time"), sizeText = QStringLiteral("1600x900"), png;
    bool hasMode = false, hasSize = false, hasPng = false;
    int mode = ID_VIEW_TIME;
    QSize size;
    if (!TakeOption(args, QStringLiteral("--mode"), modeText, hasMode) ||
        !TakeOption(args, QStringLiteral("--size"), sizeText, hasSize) ||
        !TakeOption(args, QStringLiteral("--png"), png, hasPng) || !hasPng || png.isEmpty() ||
        args.size() != 1 || args[0].startsWith(QStringLiteral("--")) ||
        !ParseMode(modeText, mode) || !ParseSize(sizeText, size)) {
        io.Err(UsageText());
        return kUsage;
    }
    const QString path = args[0];
    Session session;
    const Session::OpenResult opened = session.Open(path, QString(), AnchorRule::TotalMinusExposed);
    if (!opened.ok) {
        ErrorLine(io, path, opened.message);
        return kUnreadable;
    }
    session.FrameCommand(mode);
    const QImage picture = ContainerPicture(session, size);

    if (!WritePng(picture, png)) {
        ErrorLine(io, png, CannotCreateFileMessage());
        return kUnreadable;
    }
    io.Out(JsonObject().Str("path", path).Str("png", png).Line());
    return kOk;
}

}  // namespace ankora::cli
