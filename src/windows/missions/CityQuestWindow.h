#pragma once
// The quest counter of a city's mission building: the quests the building's NPC hands out or
// takes back, the details of the selected one (title, properties, level limit, items, rewards),
// and the buttons to accept or finish it and to abandon it. The NPC's talk goes to the city
// screen's text pane. The city screen owns the window and draws it inside a frame of its own.

#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class CScrollBar;
class CTextureFont;
class CUIImage;
struct QUEST_PAY_ITEM;

class CCityQuestWindow : public CUIWindow, public ICityQuestWindow
{
public:
    // Room of the window: rows, detail lines and the bytes of each text with its terminator.
    static constexpr int MAX_ROWS = 30;
    static constexpr int MAX_INFO_LINES = 30;
    static constexpr int TEXT_SIZE = 50;
    static constexpr int VISIBLE_ROWS = 11;
    // Button states: the index of the picture shown.
    static constexpr int BUTTON_POINTED = 0;
    static constexpr int BUTTON_PRESSED = 1;
    static constexpr int BUTTON_IDLE = 3;

    explicit CCityQuestWindow(ICityQuestOwner& owner);
    ~CCityQuestWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face.
    void Reset() override;
    void AddQuest(const CQuestInfo& quest) override;
    int GetQuestCount() const override { return static_cast<int>(m_mapQuest.size()); }
    void ClearPendingMark() override;

    void ShowQuestInfo(const CQuestInfo& quest);
    // 0 accepts or finishes the selected quest, 1 abandons it.
    void OnQuestButton(int button);

    // Detail lines: each writes info line k and returns the lines written (0 when the line names
    // something without a definition, or k is past the window's room).
    int SetInfoLine(int k, const char* text);
    int SetTitleLine(int k, const char* name);
    int SetRepeatLine(int k);
    int SetLevelLine(int k, const CQuestInfo& quest);
    int SetNextQuestLine(int k, int32_t questIndex);
    int SetItemLine(int k, int32_t item, int32_t count);
    // Writes from the running line count on and advances it.
    int SetPayItemLine(const QUEST_PAY_ITEM& pay);
    int SetChanceItemLine(int k, int32_t item, int32_t count, uint16_t percent);
    int SetBonusStatLine(int k, uint8_t value);
    int SetFameLine(int k, int32_t value);
    int SetStatusLine(int k, int32_t value);
    int SetLevelRewardLine(int k, uint8_t value);
    int SetExperienceLine(int k, int32_t value);
    int SetPropensityLine(int k, int32_t value);

    const char* GetQuestName(int row) const;
    const char* GetInfoLine(int line) const;
    int GetInfoLineCount() const { return m_nInfoLineCount; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    int IsMarkedInProgress(int row) const;
    const CQuestInfo* GetRowQuest(int row) const;
    int GetPrimaryState() const { return m_nPrimaryState; }
    int GetAbandonState() const { return m_nAbandonState; }
    int GetPendingRow() const { return m_nPendingRow; }
    // The primary button shows the finish pictures: the selected quest can be finished here.
    bool IsPrimaryFinish() const;

private:
    int ScreenX() const;
    int ScreenHeight() const;
    void PlaceScrollBars();
    bool FindOwnerNpc(int32_t& npc) const;
    const CQuestInfo* SelectedQuest() const;
    int AppendLine(const char* text);
    void ShowQuestTalk(const CQuestInfo& quest);
    void ButtonInput(UINT msg, int x, int y);
    template <class Each>
    void ForEachDeviceObject(Each each);

    ICityQuestOwner& m_Owner;
    int m_bRestored = 0;
    std::unique_ptr<CScrollBar> m_pListScroll;
    std::unique_ptr<CScrollBar> m_pInfoScroll;
    std::array<std::unique_ptr<CUIImage>, 4> m_pAcceptImages;
    std::array<std::unique_ptr<CUIImage>, 4> m_pFinishImages;
    std::array<std::unique_ptr<CUIImage>, 4> m_pAbandonImages;
    int m_nPrimaryState = BUTTON_IDLE;
    int m_nAbandonState = BUTTON_IDLE;
    std::unique_ptr<CUIImage> m_pBackground;
    std::unique_ptr<CUIImage> m_pTitle;
    std::unique_ptr<CUIImage> m_pSelectionBar;
    std::array<std::unique_ptr<CTextureFont>, VISIBLE_ROWS> m_pListFonts;
    std::array<std::unique_ptr<CTextureFont>, VISIBLE_ROWS> m_pInfoFonts;
    char m_szQuestName[MAX_ROWS][TEXT_SIZE] = {};
    char m_szInfoLine[MAX_INFO_LINES][TEXT_SIZE] = {};
    int m_nInfoLineCount = 0;
    int m_nSelectedRow = -1;
    std::map<int, const CQuestInfo*> m_mapQuest;
    int m_bInProgress[MAX_ROWS] = {};
    int m_nPendingRow = 0;
};
