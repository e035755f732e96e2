#include "samplecontent/SampleHelpText.h"

#include "core/Settings.h"
#include "orvpack/ArchiveWriter.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace
{
// The tips the game asks for by number: the city greeting, the events of the craft and the level
// tips; every other line is a general tip.
const std::map<int, const char*> kNamedTips = {
    {0, "欢迎来到城市. 点击下方的建筑按钮可以进入商店和仓库."},
    {13, "靠近掉落的道具, 按Q键可以拾取."},
    {14, "按住鼠标左键发射主武器, 右键发射副武器."},
    {15, "飞进传送门可以前往其他地图."},
    {17, "打开任务窗口(P键)可以接受新的任务."},
    {23, "达到5级了! 按V键查看战机信息, 分配奖励属性点."},
    {24, "达到7级了! 可以在商店购买更好的武器."},
    {25, "任务开始了. 任务目标显示在画面右上方."},
    {40, "达到8级了! 和其他飞行员组成编队会更安全."},
    {41, "达到9级了! 可以在技能商店学习新的技能."},
    {43, "达到6级了! 可以选择势力了."},
    {56, "达到10级了! 可以参加竞技场的比赛."},
};
constexpr int kTipCount = 57;
} // namespace

bool WriteSampleHelpText(const std::string& texDir, std::string& error)
{
    std::string text;
    for (int tip = 0; tip < kTipCount; ++tip)
    {
        const auto named = kNamedTips.find(tip);
        char line[96];
        if (named == kNamedTips.end())
            std::snprintf(line, sizeof(line), "提示%d: 按F1键可以查看操作说明.", tip);
        text += named != kNamedTips.end() ? named->second : line;
        text += "\r\n";
    }
    return orvpack::WriteArchive((std::filesystem::path(texDir) / "helptext.tex").string(),
                                 {{"help", std::vector<uint8_t>(text.begin(), text.end())}},
                                 GetClientSettings().keyHelpText, error);
}
