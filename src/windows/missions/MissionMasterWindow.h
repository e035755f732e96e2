#pragma once
// The large mission window: the missions and quests of the player's nation grouped by episode and
// kind with a solved/unsolved filter; the selected quest's title, talk, goals or unmet start
// conditions, its map, its rewards and the mission NPC; and the buttons to start the quest, fly
// to it, abandon it, ask mentors for help, prepare a formation and register as a quest mentor.

#include "data/QuestInfo.h"
#include "ui/UIWindow.h"
#include "windows/missions/MissionTexts.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCheckBox;
class CItem;
struct ITEM_INFO;
class CMissionMapWindow;
class CMissionNpcAnimationSet;
class CMissionScenarioList;
class CMissionTextBox;
class CMissionWindow;
class CTextureFont;
class CUIImage;
class CUIImageButton;

class CMissionMasterWindow : public CUIWindow
{
public:
    // One row of a section list.
    struct SCENARIO_ENTRY
    {
        int32_t nCompleted = 0;
        int32_t nKind = 0;
        int32_t nQuest = 0;
        int32_t nSection = 0; // group x 3 + section
        int32_t nRow = 0;     // from 1 within the section
        uint32_t dwColour = 0;
        int32_t nSortKey = 0;
        std::string strText;
        int32_t nMinLevel = 0, nMaxLevel = 0;
        uint8_t byEpisode = 0;
    };

    explicit CMissionMasterWindow(CMissionWindow* owner);
    ~CMissionMasterWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // The owner's message call: 2 when consumed, 1 when not.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void Open(int withSound, int32_t quest);
    void SelectQuest(int32_t quest);
    // 1 when the player may start the quest; the unmet conditions are kept.
    int CheckStart(const CQuestInfo& quest);
    void RefreshButtons();
    int32_t GetFormationQuest() const { return m_nFormationQuest; }

    void ApplyFilter(int filter);
    void ShowQuest(int32_t quest);
    void ClearSelection(int reset);
    void GoToMission(int32_t quest);
    void Abandon(int32_t quest);
    void RequestMentorHelp();
    void OfferFormation();
    void OnMentorButton();

    int32_t GetSelectedQuest() const { return m_nSelectedQuest; }
    int GetFilter() const { return m_nFilter; }
    const std::vector<SCENARIO_ENTRY>& GetSection(int index) const { return m_Sections[index]; }
    const std::vector<std::string>& GetBodyLines() const { return m_BodyLines; }
    const std::vector<std::string>& GetTitleLines() const { return m_TitleLines; }
    float GetLeft() const { return m_fLeft; }
    float GetTop() const { return m_fTop; }
    CUIImageButton* GetButton(int index) const;
    CMissionScenarioList* GetScenarioList() const { return m_pScenarioList.get(); }
    CMissionMapWindow* GetMapWindow() const { return m_pMapWindow.get(); }
    float GetHelpTimer() const { return m_fHelpTimer; }

    // The eight buttons, in the order of GetButton.
    enum BUTTON
    {
        BUTTON_START,
        BUTTON_GO,
        BUTTON_GIVE_UP,
        BUTTON_HELP,
        BUTTON_FORMATION,
        BUTTON_REGISTER,
        BUTTON_UNREGISTER,
        BUTTON_CLOSE,
        BUTTON_COUNT
    };

private:
    void Layout();
    void HideActionButtons();
    void PlaceHelpButtons(bool goShown);
    const SCENARIO_ENTRY* FindEntry(int32_t quest, int firstSection, int step) const;
    void SelectRow(const SCENARIO_ENTRY& entry);
    int InsideWindow(int x, int y) const;
    void RenderRewards();
    int OnRewardHover(int x, int y);
    CItem* RewardToolTipItem(size_t index, const ITEM_INFO& info);
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);
    int OnMouseMove(int x, int y);
    int OnWheel(int x, int y, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<CUIImage> m_pBackground;
    std::array<std::unique_ptr<CCheckBox>, 3> m_pFilterBoxes;
    int m_nFilter = 2;
    std::array<std::vector<SCENARIO_ENTRY>, 6> m_Sections;
    float m_fLeft = 0, m_fTop = 0, m_fWidth = 1, m_fHeight = 1;
    MISSION_START_CHECK m_Check;
    std::vector<std::string> m_TitleLines;
    std::vector<std::string> m_BodyLines;
    std::unique_ptr<CTextureFont> m_pRewardFont;
    std::vector<QUEST_PAY_ITEM> m_RewardItems;
    // The item tooltip's items of the reward strip, by reward index, made once their definitions came.
    std::map<size_t, std::unique_ptr<CItem>> m_RewardToolTipItems;
    // The value rewards of the shown quest, as the strip shows them; empty while it is blocked.
    std::vector<MISSION_REWARD_VALUE> m_RewardValues;
    std::array<int32_t, 5> m_RewardHover{};
    std::unique_ptr<CMissionScenarioList> m_pScenarioList;
    std::unique_ptr<CMissionTextBox> m_pTextBox;
    std::array<std::unique_ptr<CUIImageButton>, BUTTON_COUNT> m_pButtons;
    float m_fHelpTimer = 0;
    std::unique_ptr<CMissionMapWindow> m_pMapWindow;
    std::unique_ptr<CMissionNpcAnimationSet> m_pNpcSet;
    int32_t m_nSelectedQuest = 0;
    CMissionWindow* m_pOwner;
    int32_t m_nFormationQuest = 0;
    // The icons of the reward strip, by image name.
    std::vector<std::pair<std::string, std::unique_ptr<CUIImage>>> m_RewardIcons;
};
