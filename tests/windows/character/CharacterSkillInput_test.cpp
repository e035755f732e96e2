// The skill page's mouse: a press on a usable skill hands it to the pointer, a release off the
// quick-slot bar lets go of it and one over the bar leaves it for the bar, a press elsewhere with a
// skill at the pointer goes no further, and the item tooltip follows the pointer over the cells;
// the city skill-shop grid picks and drops the same way. Using the skill of a running personal shop
// asks whether to end that shop, by the shop's kind.
#include "windows/character/CharacterInfoWindow.h"

#include "data/InfoRecords.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr POINT kSkillOrigin{100, 50};
// A usable timed skill in column 1, row 0; a passive one in column 0, row 0.
constexpr int32_t kUsableSkill = 7811011, kPassiveSkill = 7820010;

LPARAM SkillPoint(POINT at)
{
    return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

class CharacterSkillInput : public testing::Test
{
protected:
    void SetUp() override
    {
        gear.SetSkillManager(std::make_unique<CSkillManager>());
        for (const auto& [number, kind] : {std::pair{kUsableSkill, uint8_t{1}}, std::pair{kPassiveSkill, uint8_t{0}}})
        {
            infos.push_back(std::make_unique<ITEM_INFO>());
            ITEM_INFO& info = *infos.back();
            info.ItemNum = static_cast<uint32_t>(number);
            info.Kind = 51;
            info.Carried204[0] = kind;
            SKILL_RECORD record;
            record.Kind = 51;
            record.ItemNum = number;
            record.UniqueNumber = static_cast<uint64_t>(number) * 3;
            record.pInfo = &info;
            gear.GetSkillManager()->AddSkill(record);
        }
        info.InitDeviceObjects();
        info.ShowSkillIcons();
        info.ShowWindow(1, &kSkillOrigin);
        info.SetPage(CCharacterInfoWindow::PAGE_SKILL);
        ResetFaceRecord();
    }
    void TearDown() override
    {
        info.DeleteDeviceObjects();
        ResetFaceRecord();
    }
    static POINT PageAt(int x, int y) { return {kSkillOrigin.x + x, kSkillOrigin.y + y}; }
    int Send(UINT msg, POINT at)
    {
        if (msg == WM_MOUSEMOVE) SetCursorPos(at.x, at.y);
        return info.WndProc(msg, 0, SkillPoint(at));
    }

    CWindowScreenApp app{nullptr, 1024, 768};
    CFakeWindows windows;
    CMyGear gear;
    std::vector<std::unique_ptr<ITEM_INFO>> infos;
    CCharacterInfoWindow info;
};

TEST_F(CharacterSkillInput, APressHandsAUsableSkillToThePointerUntilAReleaseOffTheBar)
{
    const POINT usable = PageAt(144 + 15, 217 + 15), passive = PageAt(31 + 15, 217 + 15), away{900, 700};
    EXPECT_EQ(Send(WM_LBUTTONDOWN, passive), UI_MESSAGE_NOT_CONSUMED) << "a passive skill is not picked";
    EXPECT_EQ(windows.items.pickSource, 0);
    EXPECT_EQ(Send(WM_LBUTTONDOWN, away), UI_MESSAGE_NOT_CONSUMED) << "nothing at the pointer";

    EXPECT_EQ(Send(WM_LBUTTONDOWN, usable), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(windows.items.pickSource, PICK_SOURCE_SKILL);
    Send(WM_LBUTTONUP, usable);
    EXPECT_EQ(windows.items.pickSource, PICK_SOURCE_SKILL) << "a click without a move keeps it";
    EXPECT_EQ(Send(WM_LBUTTONDOWN, away), UI_MESSAGE_CONSUMED) << "the press with the skill goes no further";
    Send(WM_LBUTTONUP, away);
    EXPECT_EQ(windows.items.pickSource, 0) << "let go off the bar";

    // Dragged onto the bar: the bar takes it, the window lets it be.
    SetFaceAnswer("IQuickSlotBar::IsInside", 1);
    Send(WM_LBUTTONDOWN, usable);
    Send(WM_MOUSEMOVE, {481, 748});
    TakeFaceCalls();
    Send(WM_LBUTTONUP, {481, 748});
    EXPECT_EQ(windows.items.pickSource, PICK_SOURCE_SKILL);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IItemWindows::SetPickedItem(0)"), 0);
}

// The tooltip's area reaches 20 pixels left of the first column, where the cell test still counts
// the first column; it is hidden once when the pointer leaves the skills.
TEST_F(CharacterSkillInput, TheItemTooltipFollowsThePointerOverTheCells)
{
    struct CASE
    {
        POINT at;
        int32_t shown; // the skill number of the tooltip; 0 hidden; -1 nothing asked
    };
    const CASE cases[] = {
        {PageAt(144 + 15, 217 + 15), kUsableSkill},
        {PageAt(20, 220), kPassiveSkill},
        {PageAt(144 + 15, 217 + 31), 0},  // below the cell
        {PageAt(600, 400), -1},           // already hidden
        {PageAt(31 + 29, 217 + 29), kPassiveSkill},
        {PageAt(31 + 30, 217 + 10), 0},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        TakeFaceCalls();
        Send(WM_MOUSEMOVE, c.at);
        const std::vector<FACE_CALL> calls = TakeFaceCalls();
        std::vector<std::string> tips;
        for (const FACE_CALL& call : calls)
            if (call.name == "IItemWindows::SetItemToolTip" || call.name == "IItemWindows::ClearItemToolTip")
                tips.push_back(call.name == "IItemWindows::ClearItemToolTip" ? "0" : call.args.at(1));
        if (c.shown < 0)
            EXPECT_TRUE(tips.empty());
        else
            EXPECT_EQ(tips, std::vector<std::string>{std::to_string(c.shown)});
    }
}

// The skill-shop grid under the building window: a press picks, any release lets go.
TEST_F(CharacterSkillInput, TheShopGridPicksOnThePressAndDropsOnTheRelease)
{
    const int x0 = (1024 - 720) / 2, top = 768 - 398;
    const POINT usable{x0 + 20 + 116 + 15, top + 15}, passive{x0 + 20 + 15, top + 15};
    info.SkillShopGridWndProc(WM_LBUTTONDOWN, 0, SkillPoint(passive));
    EXPECT_EQ(windows.items.pickSource, 0);
    EXPECT_EQ(info.SkillShopGridWndProc(WM_LBUTTONDOWN, 0, SkillPoint(usable)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(windows.items.pickSource, PICK_SOURCE_SKILL);
    info.SkillShopGridWndProc(WM_LBUTTONUP, 0, SkillPoint(usable));
    EXPECT_EQ(windows.items.pickSource, 0);
}

TEST_F(CharacterSkillInput, TheRunningShopsSkillAsksWhetherToEndTheShopOfItsKind)
{
    ITEM_INFO shopInfo{};
    shopInfo.ItemNum = 7821090;
    shopInfo.Kind = 52;
    shopInfo.ParamKind[0] = 163;
    shopInfo.Carried204[0] = 3;
    SKILL_RECORD record;
    record.Kind = 52;
    record.ItemNum = 7821090;
    record.UniqueNumber = 0x5000000001;
    record.pInfo = &shopInfo;
    CSkill* skill = gear.GetSkillManager()->AddSkill(record);
    ASSERT_NE(skill, nullptr);
    gear.GetSkillManager()->ListUsingSkill(skill);
    struct CASE
    {
        int kind, running;
        const char* question; // null: the skill may be used
    };
    const CASE cases[] = {{1, 1, "要结束出售商店吗?"}, {2, 1, "要结束购买商店吗?"}, {1, 0, nullptr}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.kind * 10 + c.running);
        SetFaceAnswer("IBazaarWindow::GetKind", c.kind);
        SetFaceAnswer("IBazaarWindow::IsRunning", c.running);
        TakeFaceCalls();
        EXPECT_EQ(info.CheckPersonalShopSkill(skill), c.question ? 0 : 1);
        std::vector<std::string> questions;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IMessageBoxes::AddMessageBox") questions.push_back(call.args.at(0) + " " + call.args.at(1));
        EXPECT_EQ(questions, c.question ? std::vector<std::string>{std::string(c.question) + " 92"}
                                        : std::vector<std::string>{});
    }
}
} // namespace
