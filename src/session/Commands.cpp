#include "session/Commands.h"

#include <algorithm>

#include "session/FrameState.h"

namespace ankora {

namespace {

using E = EnableRule;
using G = Glyph;

// clang-format off
const CommandInfo kCommands[] = {
    {ID_FILE_OPEN, u"打开", u"打开(&O)...", u"打开现有文档\n打开", "Ctrl+O", G::Open, E::Always, false},
    {ID_FILE_SAVE, u"保存", u"保存(&S)", u"保存活动文档\n保存", "Ctrl+S", G::Save, E::FileLoaded, false},
    {ID_FILE_PRINT, u"打印", u"打印(&P)", u"打印活动文档\n打印", "Ctrl+P", G::Print, E::PrintListReady, false},
    {ID_FILE_PRINT_PREVIEW, u"打印预览", u"打印预览(&V)", u"显示整页\n打印预览", nullptr, G::Preview, E::PrintListReady, false},
    {ID_FILE_EXPORT_PDF, u"导出PDF", nullptr, u"将报告导出为PDF文件\n将报告导出为PDF文件", nullptr, G::Pdf, E::PrintListReady, false},
    {ID_FILE_PRINT_SETUP, u"打印设置", u"打印设置(&R)", u"设置报告内容和打印选项\n打印设置", nullptr, G::PrintSetup, E::FileLoaded, false},
    {ID_FILE_WORD_EXPORT, u"生成Word", nullptr, u"\t\n生成Word文档", nullptr, G::Word, E::PrintListReady, false},
    {ID_EDIT_UNDO, u"撤销", u"撤销(&U)", u"撤销上一次分析操作\n撤销", "Ctrl+Z", G::None, E::CanUndo, false},
    {ID_EDIT_REDO, u"重做", u"重做(&Y)", u"重做撤销的分析操作\n重做", "Ctrl+Y", G::None, E::CanRedo, false},
    {ID_APP_EXIT, u"退出", u"退出(&X)", u"退出应用程序\n退出", nullptr, G::None, E::Always, false},
    {ID_VIEW_TIME, u"时域分析", nullptr, u"\t\n时域分析 ( S )", nullptr, G::TimeDomain, E::NotCurrentMode, false},
    {ID_VIEW_SPECTRUM, u"频谱分析", nullptr, u"\t\n频谱分析 ( Y )", nullptr, G::Spectrum, E::NotCurrentMode, false},
    {ID_VIEW_PHASE, u"相位分析", nullptr, u"\t\n相位分析 ( X )", nullptr, G::Phase, E::NotCurrentMode, false},
    {ID_VIEW_ENERGY, u"瞬时能量", nullptr, u"\t\n瞬时能量 ( E )", nullptr, G::Energy, E::NotCurrentMode, false},
    {ID_ZOOM_OUT, u"压缩", nullptr, u"\t\n压缩 ( [ )", nullptr, G::Compress, E::CanCompress, false},
    {ID_ZOOM_IN, u"拉伸", nullptr, u"\t\n拉伸 ( ] )", nullptr, G::Expand, E::CanExpand, false},
    {ID_FILL_UPPER, u"填充上半周", nullptr, u"\t\n填充上半周", nullptr, G::FillUpper, E::Always, true},
    {ID_FILL_LOWER, u"填充下半周", nullptr, u"\t\n填充下半周", nullptr, G::FillLower, E::Always, true},
    {ID_AUTO_PICK, u"自动判读", nullptr, u"定位所选通道的桩顶、外露和桩底（Shift：全部通道）\n自动判读 ( A )", nullptr, G::AutoPick, E::FileInTimeDomain, false},
    {ID_AUTO_PICK_ALL, u"自动判读(全部)", nullptr, u"定位三个通道的桩顶、外露和桩底\n自动判读(全部) ( Shift+A )", nullptr, G::AutoPickAll, E::FileInTimeDomain, false},
    {ID_CHANNEL_AVERAGE, u"通道平均", nullptr, u"所选通道显示三个通道按桩顶对齐后的平均波形\n通道平均 ( P )", nullptr, G::ChannelAverage, E::Always, true},
    {ID_EXP_GAIN, u"指数放大", nullptr, u"波形自桩顶起乘以 e^(a·t)，只改变显示\n指数放大 ( G，+/- 调节系数 )", nullptr, G::None, E::Always, true},
    {ID_APP_ABOUT, u"版本号", nullptr, u"显示程序信息和版本号\n版本号", nullptr, G::About, E::Always, false},
    {ID_CONTACT, u"联系我们", nullptr, u"\tAnkora\n联系我们", nullptr, G::Contact, E::Always, false},
    {ID_MARK_HEAD, u"端      部", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_FREE_END, u"自 由 端", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_BOTTOM, u"底      部", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_DEFECT_START, u"缺陷起点", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_DEFECT_END, u"缺陷终点", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_SEGMENT_INCIDENT, u"入射能量段", nullptr, nullptr, nullptr, G::None, E::CombinedMethod, false},
    {ID_SEGMENT_REFLECTED, u"反射能量段", nullptr, nullptr, nullptr, G::None, E::CombinedMethod, false},
    {ID_SEGMENT_CLEAR, u"清除能量段", nullptr, nullptr, nullptr, G::None, E::CombinedMethod, false},
    {ID_MARK_SPEED, u"波      速", nullptr, nullptr, nullptr, G::None, E::Never, false},
    {ID_MARK_AMPLITUDE, u"幅      值", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_CLEAR, u"清除定位    Space", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_MARK_FILTER, u"数字滤波    b", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_TREE_DELETE, u"删除", nullptr, nullptr, nullptr, G::None, E::Always, false},
    {ID_TREE_RENAME, u"重命名", nullptr, nullptr, nullptr, G::None, E::Always, false},
};

const int kChannelMenu[] = {
    ID_MARK_HEAD, ID_MARK_FREE_END, ID_MARK_BOTTOM, ID_MARK_DEFECT_START, ID_MARK_DEFECT_END, 0,
    ID_SEGMENT_INCIDENT, ID_SEGMENT_REFLECTED, ID_SEGMENT_CLEAR, 0,
    ID_MARK_SPEED, ID_MARK_AMPLITUDE, ID_MARK_CLEAR, ID_MARK_FILTER,
};
// clang-format on

QString Resource(int id) {
    const CommandInfo* c = FindCommand(id);
    return c && c->resource ? QString::fromUtf16(c->resource) : QString();
}

}  // namespace

std::span<const CommandInfo> AllCommands() { return kCommands; }

const CommandInfo* FindCommand(int id) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo& c) { return c.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

QString CommandText(int id) {
    const CommandInfo* c = FindCommand(id);
    return c ? QString::fromUtf16(c->text) : QString();
}

QString CommandTip(int id) {
    const QString s = Resource(id);
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    return nl < 0 ? s : s.mid(nl + 1);
}

QString CommandDescription(int id) {
    return Resource(id).section(QLatin1Char('\n'), 0, 0).trimmed();
}

std::span<const int> ChannelMenuIds() { return kChannelMenu; }

bool CommandEnabled(int id, const CommandContext& context) {
    const CommandInfo* c = FindCommand(id);
    if (!c) return false;
    const FrameState& f = context.frame;
    switch (c->enable) {
        case EnableRule::Always:
            return true;
        case EnableRule::FileLoaded:
            return f.fileLoaded == 1;
        case EnableRule::FileInTimeDomain:
            return f.fileLoaded == 1 && !f.SpectralMode();
        case EnableRule::PrintListReady:
            return context.printListReady;
        case EnableRule::NotCurrentMode:
            return f.ModeEnabled(id);
        case EnableRule::CanCompress:
            return f.CanCompress();
        case EnableRule::CanExpand:
            return f.CanExpand();
        case EnableRule::CombinedMethod:
            return context.method == 2;
        case EnableRule::CanUndo:
            return context.canUndo;
        case EnableRule::CanRedo:
            return context.canRedo;
        case EnableRule::Never:
            return false;
    }
    return false;
}

}  // namespace ankora
