// The nation choice and its popup without a device: the confirmation texts by the nation shares,
// the popup taking the mouse while it is open, no request without a quest in progress, and the
// request that completes the quest in progress with the chosen nation.
#include "support/InterfaceFixture.h"

#include "data/QuestManager.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "ui/ImageButton.h"
#include "windows/account/InfluenceSelectWindow.h"

#include <string>
#include <vector>

namespace
{
// Drives the nation choice window and its confirmation popup through direct calls and mouse
// messages, without drawing them. The window keeps a pointer to a source of nation shares that the
// tests can change between choices. One fixture checks texts, placement and mouse handling with no
// quest at hand. The other adds a connected test server and a quest in progress, so that OK sends
// a request whose bytes are read back.
class InfluenceShares : public INationShares
{
public:
    float GetNationRatio1() const override { return first; }
    float GetNationRatio2() const override { return second; }
    float first = 60.0f, second = 40.0f;
};

class InfluenceSelect : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        choice.InitDeviceObjects();
        choice.RestoreDeviceObjects();
    }
    // Copies the popup's texts in order, so that a case can compare them all at once.
    std::vector<std::string> PopupLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : choice.GetConfirmPopup()->GetLines()) lines.emplace_back(line->text);
        return lines;
    }

    // Must stay ahead of the window, which takes its address when built; members are built in
    // order and destroyed in reverse.
    InfluenceShares shares;
    CInfluenceSelectWindow choice{&shares};
};
} // namespace

TEST_F(InfluenceSelect, TheConfirmationWarnsOnlyForACrowdedNation)
{
    // A chosen nation with a share of 60 brings the three warning lines with both shares and the
    // price; at 40 or 50 the plain two-line question comes.
    struct CASE
    {
        float first, second;
        bool chooseFirst;
        std::vector<std::string> lines;
    } cases[] = {
        {60, 40, true,
         {"目前势力分布情况:本杰明\\e60\\e%,艾林顿\\e40\\e%.", "\\y本杰明\\y势力的商店价格贵\\r10\\r%的情况下",
          "还要选择\\y本杰明\\y势力吗?"}},
        {60, 40, false, {"国家选择后无法变更。", "确定选择\\y艾林顿\\y国家吗？"}},
        {50, 50, true, {"国家选择后无法变更。", "确定选择\\y本杰明\\y国家吗？"}},
    };
    for (const CASE& c : cases)
    {
        // Set before the choice, because the popup's lines are read straight after it.
        shares.first = c.first;
        shares.second = c.second;
        if (c.chooseFirst)
            choice.OnChooseFirstNation();
        else
            choice.OnChooseSecondNation();
        EXPECT_EQ(PopupLines(), c.lines);
        EXPECT_EQ(choice.GetChosenInfluence(), c.chooseFirst ? INFLUENCE_FIRST_NATION : INFLUENCE_SECOND_NATION);
        const CInfluenceInfoWindow& popup = *choice.GetConfirmPopup();
        EXPECT_TRUE(popup.IsVisible());
        EXPECT_EQ(popup.GetX(), static_cast<int>(choice.GetX()) + 156);
        EXPECT_EQ(popup.GetLines().front()->x, popup.GetX() + 48);
        // Lines are 15 pixels apart from 77 below the popup's top: the last of three lies at 107,
        // the last of two at 92.
        EXPECT_EQ(popup.GetLines().back()->y, popup.GetY() + 77 + 15 * static_cast<int>(c.lines.size() - 1));
        choice.CloseConfirm();
        EXPECT_FALSE(popup.IsVisible());
        // Closing also empties the lines, so the next case does not find those of this one.
        EXPECT_TRUE(popup.GetLines().empty());
    }
}

TEST_F(InfluenceSelect, WhileThePopupIsOpenOnlyItsButtonsTakeTheMouse)
{
    choice.OnChooseFirstNation();
    CInfluenceInfoWindow& popup = *choice.GetConfirmPopup();
    const CUIImageButton& ok = *popup.GetOKButton();
    // The button's top left corner is used as the point to press; it counts as inside the button.
    const LPARAM onOk = MAKELPARAM(static_cast<int>(ok.m_fX), static_cast<int>(ok.m_fY));
    const LPARAM onNation = MAKELPARAM(static_cast<int>(choice.GetNationButton(0)->m_fX),
                                       static_cast<int>(choice.GetNationButton(0)->m_fY));
    // The nation button lies outside the popup's own buttons, so neither press nor release is
    // consumed and the open question is left as it was.
    EXPECT_EQ(choice.WndProc(WM_LBUTTONDOWN, 0, onNation), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(choice.WndProc(WM_LBUTTONUP, 0, onNation), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_TRUE(popup.IsVisible());
    // OK without a quest in progress: nothing is asked and the popup stays.
    EXPECT_EQ(choice.WndProc(WM_LBUTTONDOWN, 0, onOk), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(choice.WndProc(WM_LBUTTONUP, 0, onOk), UI_MESSAGE_CONSUMED);
    EXPECT_TRUE(popup.IsVisible());
    const CUIImageButton& cancel = *popup.GetCancelButton();
    const LPARAM onCancel = MAKELPARAM(static_cast<int>(cancel.m_fX), static_cast<int>(cancel.m_fY));
    choice.WndProc(WM_LBUTTONDOWN, 0, onCancel);
    // Cancel is carried through by press and release together, and it closes the popup with no
    // quest needed.
    EXPECT_EQ(choice.WndProc(WM_LBUTTONUP, 0, onCancel), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(InfluenceSelect, AHiddenPopupTakesNothingAndKeepsItsButtonsWhenHidden)
{
    CInfluenceInfoWindow popup;
    popup.InitDeviceObjects();
    // A value the test picks itself, to show that a hidden popup leaves the caller's answer
    // unwritten.
    int answer = -1;
    EXPECT_EQ(popup.OnLButtonDown(0, MAKELPARAM(1, 1)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(popup.OnLButtonUp(0, MAKELPARAM(1, 1), answer), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(answer, -1);
    popup.Show(1, 100, 50);
    // The buttons follow the corner given to Show: 100 + 163 = 263 for OK across, 50 + 136 = 186
    // for cancel down.
    EXPECT_EQ(popup.GetOKButton()->m_fX, 263.0f);
    EXPECT_EQ(popup.GetCancelButton()->m_fY, 186.0f);
    // A first argument of 0 hides the popup and its position is ignored; had it been used, OK
    // would be at 463.
    popup.Show(0, 300, 300);
    EXPECT_EQ(popup.GetOKButton()->m_fX, 263.0f) << "hiding keeps the corner";
    std::string longText(2000, 'x');
    popup.AddLine(0, 0, longText.c_str());
    // Text that is too long is cut to leave room for the closing zero.
    EXPECT_EQ(std::string(popup.GetLines().back()->text).size(), static_cast<size_t>(INFLUENCE_LINE_SIZE - 1));
}

namespace
{
using InfluenceBytes = std::vector<uint8_t>;

// Gives the window what a request needs: a field connection, and quest 31 both defined and in
// progress.
class InfluenceRequest : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        quests.CompileQuestTexts({"\n", "quest(31) { BASIC_INFO { QUEST_INDEX = 31; QUEST_KIND = 2; }; };\n"});
        CHARACTER_QUEST running{};
        running.QuestIndex = 31;
        running.QuestState = QUEST_STATE_IN_PROGRESS;
        quests.AddCharacterQuest(running);
        // The quest manager is reached through this global, which is cleared again in TearDown
        // before the member it points to is destroyed.
        g_pQuestManager = &quests;
        choice.InitDeviceObjects();
    }
    void TearDown() override
    {
        g_pQuestManager = nullptr;
        ManagerAgainstServers::TearDown();
    }
    // The button's place is read anew at each press, because showing the popup sets it.
    void PressOk()
    {
        const CUIImageButton& ok = *choice.GetConfirmPopup()->GetOKButton();
        const LPARAM onOk = MAKELPARAM(static_cast<int>(ok.m_fX), static_cast<int>(ok.m_fY));
        choice.WndProc(WM_LBUTTONDOWN, 0, onOk);
        choice.WndProc(WM_LBUTTONUP, 0, onOk);
    }

    CInterfaceTestApp app;
    CFieldSocketManager field{window.Handle()};
    CQuestManager quests;
    InfluenceShares shares;
    CInfluenceSelectWindow choice{&shares};
};
} // namespace

TEST_F(InfluenceRequest, OkCompletesTheQuestInProgressWithTheChosenNation)
{
    const struct
    {
        bool chooseFirst;
        uint8_t selection;
    } cases[] = {{true, INFLUENCE_FIRST_NATION}, {false, INFLUENCE_SECOND_NATION}};
    // Both cases use one connection, whose log keeps growing, so the first waits for one message
    // and the second for two.
    size_t sent = 0;
    for (const auto& c : cases)
    {
        c.chooseFirst ? choice.OnChooseFirstNation() : choice.OnChooseSecondNation();
        PressOk();
        ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, ++sent));
        const std::vector<InfluenceBytes> received = main->Received(ServerChannel::Field);
        const InfluenceBytes& body = received.back();
        ASSERT_EQ(body.size(), 2u + 20u);
        // After the two type bytes comes the quest number 31 in four bytes, lowest first, then the
        // chosen nation and three zeros. The remaining 12 of the 22 bytes are not compared.
        EXPECT_EQ(InfluenceBytes(body.begin(), body.begin() + 10),
                  (InfluenceBytes{0x04, 0x3D, 31, 0, 0, 0, c.selection, 0, 0, 0}));
        // Once the request has gone out the popup closes, unlike OK with no quest in progress,
        // which leaves it open.
        EXPECT_FALSE(choice.GetConfirmPopup()->IsVisible());
    }
}
