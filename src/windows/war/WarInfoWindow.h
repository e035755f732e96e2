#pragma once
// The mothership wars while they run: a framed entry per nation at war near the top of the
// screen with its remaining time and area, a row of map status icons per nation opened by a
// list button, and the leader's display-option panel that decides what those icons tell the
// nation. It owns the war declaration window.

#include "core/DateTime.h"
#include "faces/WarWindows.h"
#include "windows/war/WarWindowBase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CFourStateButton;
class CStatusGaugeWindow;
class CUIImageButton;
class CWarDeclarationWindow;
class CWarImages;
class CWarTextLines;

constexpr uint8_t WAR_NATION_BCU = 10;
constexpr uint8_t WAR_NATION_ANI = 11;

// One war in progress.
struct WAR_ENTRY
{
    std::string NationLine, TimeLine, AreaLine; // at most 260 characters each
    uint8_t Nation = 0;
    float fRemaining = 0.0f;
    int32_t Summon = 0;
    CDateTime Start;
    uint32_t MonsterNumber = 0;
};

class CWarInfoWindow : public CWarFacedWindow<IWarInfoWindow>
{
public:
    CWarInfoWindow();
    ~CWarInfoWindow() override;

    // 1 when "radio_17a", "radio_17b" or "mopt" is missing.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // The list buttons.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster) override;
    void EndWar(uint8_t nation) override;
    void OnMsWarInfo(std::span<const uint8_t> record) override;
    void OnDisplayOptionOK(uint16_t word) override;
    int OnTeleportClickOK(std::span<const uint8_t> body) override;
    int GetWarCount() const override { return m_nWarCount; }
    int IsWarActive(int nationIndex) const override;
    void GetWar(int index, uint8_t& nation, CDateTime& start, int32_t& summon, uint32_t& monster) const override;
    void OpenOptions() override;
    void CloseOptions() override { m_bOptionsOpen = 0; }
    int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderOptions() override;
    IWarDeclarationWindow* DeclarationWindow() override;

    // What a player sees.
    const WAR_ENTRY& GetEntry(int index) const { return m_Entries[index & 1]; }
    int IsOptionsOpen() const override { return m_bOptionsOpen; }
    uint16_t GetDisplayOptions() const { return m_nOptions; }
    uint16_t GetEditedOptions() const { return m_nEditedOptions; }
    int IsListShown(int nationIndex) const { return m_Lists[nationIndex & 1].bShown; }
    uint32_t GetRevealedIcons(int nationIndex) const { return m_Lists[nationIndex & 1].nRevealed; }
    size_t GetIconCount(int nationIndex) const { return m_Lists[nationIndex & 1].Icons.size(); }
    const CStatusGaugeWindow* FindIcon(int nationIndex, uint16_t map) const;
    POINT GetListButtonPosition(int nationIndex) const { return m_Lists[nationIndex & 1].ButtonPos; }
    POINT GetOptionsPosition() const { return {m_nOptionsX, m_nOptionsY}; }

private:
    struct MAP_ICON
    {
        uint16_t Map = 0;
        std::unique_ptr<CStatusGaugeWindow> pGauge;
    };
    struct ICON_LIST
    {
        std::unique_ptr<CFourStateButton> pButton;
        std::vector<MAP_ICON> Icons;
        uint32_t nRevealed = 0;
        int32_t bShown = 0;
        POINT ButtonPos{0, 0}; // 0, 0 while not placed
    };
    struct QUEUED_START
    {
        uint8_t Nation = 0;
        CDateTime Start;
        int32_t Summon = 0;
        uint32_t MonsterNumber = 0;
    };

    void AddWar(const QUEUED_START& war);
    void RevealIcons(float dt);
    void CountDown(float dt);
    void SendDisplayOption();
    void SetDisplayOptions(uint16_t word);
    void HitTestOption(int x, int y);
    void MeasurePanel();
    void RenderWarPanel();
    void DrawFrame(int x, int y, int w, int h) const;
    void PlaceList(ICON_LIST& list, int x, int y);
    void RenderList(const ICON_LIST& list) const;
    CStatusGaugeWindow* FindIconIn(ICON_LIST& list, uint16_t map);

    std::array<ICON_LIST, 2> m_Lists; // B.C.U, A.N.I
    uint16_t m_nOptions = 0;
    uint16_t m_nEditedOptions = 0;
    int32_t m_bOptionsChanged = 0;
    float m_fRevealTimer = 0.0f;
    int32_t m_bOptionsOpen = 0;
    std::unique_ptr<CUIImageButton> m_pOK, m_pCancel;
    float m_fOptionCooldown = 0.0f;
    int32_t m_nOptionsX = 0, m_nOptionsY = 0;
    int32_t m_nDragX = 0, m_nDragY = 0;
    int32_t m_bDragging = 0;
    std::unique_ptr<CWarDeclarationWindow> m_pDeclaration;
    CWarImages* m_pImages; // the option panel and the frame pieces
    CWarTextLines* m_pText;
    std::array<WAR_ENTRY, 2> m_Entries;
    std::array<QUEUED_START, 2> m_Queue;
    int m_nQueued = 0;
    std::array<int32_t, 2> m_bWarActive{};
    int m_nWarCount = 0;
    int32_t m_nPanelWidth = 0, m_nPanelHeight = 0;
};
