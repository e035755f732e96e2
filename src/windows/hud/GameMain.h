#pragma once
// The in-game main interface: creates and owns the HUD's windows, lays out, feeds input to, ticks
// and draws the in-game screen, and is bound as the HUD family while it exists. Its windows are
// not children in the node tree: it registers them in the interface's window list, which keeps
// the order they are drawn and offered input in, and forwards the other operations by hand. The
// other families own their windows (made with the game window set) and register them in the same
// list; the game main reaches them through their holders, and they reach it through its face
// (windows/GameMainFace.h).

#include "faces/HudWindows.h"
#include "ui/UIWindow.h"
#include "windows/GameMainFace.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMessageBoxManager;
class CCenterNoticeImage;
class CCharacterInfoWindow;
class CCouponWindow;
class CJoystickSetupWindow;
class CChatBalloonWindow;
class CChatWindow;
class CCommunityWindow;
class CHitDirectionHud;
class CItemWindow;
class IItemInfoWindow;
class CMainHud;
class CMusicPlayerWindow;
class CSecondaryPasswordManager;
class COptionWindow;
class COutpostStatusWindow;
class CQuickSlotBar;
class CRadarWindow;
class CRespawnNotice;
class CStatusIconBar;
class CTargetHud;
class CTradeWindow;
class CWeaponHud;
class CFaqWindow;
class CVoiceChatMenuWindow;
class CUserInfoWindow;
class CPlayerMenuWindow;
class COtherGear;
class CMonsterUnit;
class CGameData;
class CTextureFont;
class CWindowList;
class CUIImage;
class CUIImageButton;
class CUITooltipBox;
template <class Face>
class CFacedWindow;

class CGameMain;
inline CGameMain* g_pGameMain = nullptr;

// The slide machine of one side panel: the weapon HUD's side moves out, the frame grows, and back.
struct PANEL_SLIDE
{
    int nState;
    int nMode;
    int nHeight;
    int bSliding;
    int nTop;
    // The frame stands open: the panel sits at the base offset (the left one is framed by the
    // message-box manager).
    int bOpen;
};

class CGameMain : public CUIWindow, public IGameMainFace
{
public:
    CGameMain();
    ~CGameMain() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // Offers the message to the child windows in their priority order, then to the hot keys.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    int OpenInterfaceArchive(const char* path);

    // Input routing and hot keys (GameMainInput.cpp).
    int MenuBarMouseProc(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnHotKey(int key, LPARAM lParam);
    // 1 refused, 0 allowed; any check value but 1 allows everything.
    int FilterHotKey(int key, LPARAM lParam, int check) const;
    int OnSysKeyDown(int key, LPARAM lParam);
    void OnMenuButton(int button);
    // The digit of a top-row or keypad key press (repeat count 1), else -1.
    static int ScanCodeToDigit(LPARAM lParam);
    // The menu button under a point in client coordinates, -1 when none.
    static int MenuButtonAt(int x, int y, int width, int height);
    int PanelWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    int GetMenuButtonState(int button) const { return m_nMenuButtonState[button]; }
    int IsPlayerMenuOpen() const override { return m_bPlayerMenuOpen; }
    bool IsFlightInputWalk() const override { return m_InputWalk.flightInput; }
    bool IsCityInputWalk() const override { return m_InputWalk.city; }
    int IsFaqShown() const override { return m_bFaqShown; }
    void SetFaqShown(int shown) override { m_bFaqShown = shown; }

    // Side panels, window toggles and closing (GameMainPanels.cpp).
    void OpenInventory(int show, int mode) override;
    void ShowRightPanel(int show, int mode) override;
    int GetRightPanelMode() const override { return m_Right.nMode; }
    int IsRightPanelSliding() const override { return m_Right.bSliding; }
    void AnimatePanels();
    int AnimateLeftPanel();
    int AnimateRightPanel();
    void RenderPanelWindows() override;
    void ToggleOptionWindow() override;
    void ToggleCommunityWindow();
    void ShowCouponWindow(int show);
    void ShowJoystickSetup(int show) override;
    void CloseAllWindows() override;
    void CloseByKind(int kind) override;
    const PANEL_SLIDE& GetLeftPanel() const { return m_Left; }
    const PANEL_SLIDE& GetRightPanel() const { return m_Right; }
    // The weapon HUD's two sides as the slides move them.
    int GetWeaponHudLeftX() const { return m_nWeaponHudLeftX; }
    int GetWeaponHudRightX() const { return m_nWeaponHudRightX; }
    // Blocking windows: while one is open the game screen takes no world input.
    void RaiseBlock() override;
    int GetBlockCount() const override { return m_nBlockCount; }

    // Frame (GameMainFrame.cpp).
    void DrawAltitudeGauge(float terrain, float scene, float craftHeight);
    bool HelpWindowOn() const;
    void PlaceAltitudeGauge(int x, int y, int offset);
    void RenderMenuBar();

    // Services (GameMainServices.cpp).
    // The hot keys open and close it with its sound; closing everything closes it quietly.
    void ShowMissionMasterWindow(int show, int withSound);
    int IsMissionMasterShown() const;
    int IsSecurityLockActive() const;
    void OnSecurityHotKey();
    // Made once when the account uses the secondary password; every game starts locked when a
    // password is set.
    void CreateSecondaryPasswordManager();
    CSecondaryPasswordManager* GetSecondaryPasswordManager() const;
    int GetSecondaryPasswordState() const;
    void ClearBonusStatNotice();
    // Unspent bonus stat points are announced while a help window is present; the second only
    // for a pilot without a nation.
    void NotifyPendingStatPoints();
    void NotifyStatPointsIfAny();
    int IsBonusStatNoticeShown() const { return m_bBonusStatNotice; }
    void SendVoiceVolume(int volume) override;
    void SetVoiceMode(int mode) override;
    int GetVoiceMode() const override { return m_nVoiceMode; }
    unsigned GetVoiceVolume() const override { return m_nVoiceVolume; }

    // Tooltips, help and the server time (GameMainToolTips.cpp).
    int SetToolTipText(int x, int y, const char* text) override;
    void RenderToolTip();
    const char* GetToolTipText() const { return m_szToolTip; }
    POINT GetToolTipPosition() const { return {m_nToolTipX, m_nToolTipY}; }
    void ToggleHelpImages();
    void RenderHelpImages();
    int AreHelpImagesShown() const { return m_bHelpImagesShown; }
    void ToggleServerClock();
    void ShowServerClock(int show);
    void UpdateServerClock();

    // The icon drawn at the pointer while a slot is dragged.
    void SetCursorIcon(int shown, int x, int y);
    POINT GetCursorIconPosition() const { return {m_nCursorIconX, m_nCursorIconY}; }

    // The HUD family.
    IMessageBoxes* MessageBoxes() override;
    IMainHud* MainHud() override;
    IQuickSlotBar* QuickSlotBar() override;
    IStatusIconBar* StatusIconBar() override;
    IWeaponHud* WeaponHud() override;
    IHitDirectionHud* HitDirectionHud() override;
    IRadarWindow* RadarWindow() override;
    IOutpostStatusWindow* OutpostStatusWindow() override;
    ITargetHud* TargetHud() override;
    ICenterNoticeImage* CenterNotice() override;
    IRespawnNotice* RespawnNotice() override;

    // The other families' windows that the game main owns; null before its device objects exist.
    // The context menu on another pilot's craft, at the pointer; an empty name keeps it closed.
    void OpenPlayerMenu(uint16_t clientIndex, const char* name, int x, int y);
    void ClosePlayerMenu() override { m_bPlayerMenuOpen = 0; }
    void SetVoiceMenuShown(int shown) override { m_bVoiceMenuShown = shown; }
    // The Alt-click's pick: the other pilot nearest to the pointer on screen, within 50 pixels.
    const COtherGear* NearestPilotOnScreen(POINT point) const;
    // The Alt-click's first pick: the monster nearest to the pointer on screen, within 50 pixels.
    const CMonsterUnit* NearestMonsterOnScreen(POINT point) const;
    bool CanPickCharacter(const COtherGear& craft) const;
    // A clickable monster picked by Alt-click: an outpost's guard asks for the outpost's reset,
    // any other takes a leader to it while a war is listed.
    void OnAltClickMonster(const CMonsterUnit& monster);
    CUITooltipBox* GetServerClockBox() const { return m_pToolTipBox.get(); }

    CGameDataEntry* FindImage(std::string_view name) const override;

    int ShowPrivilegedNotice(const char* text, DWORD colour, int kind) override;
    void ShowCharacterMessage(const char* text, DWORD colour, int type) override;
    void BlinkFaqButton(int on) override;
    void ShowHelpPointer(int tip, int x, int y) override;
    void ShowHelpWindow(int on) override;
    int IsHelpAttentionSet(int panel) const override;
    // Raises or lowers the attention flag of menu button 0 or 1.
    void SetHelpAttention(int panel, int on);
    void ShowCenterNotice(int image, int flag, float seconds, float fade) override;
    int GetCenterNoticeImage() const override;
    void NotifyBonusStat(int points) override;
    void ShowCouponButton() override;
    void HideCouponButton() override;
    DWORD GetBlinkColor(float time, int mode, float period, float hold) const override;
    void SetGaugePosition(int x, int y, int width, int shown) override;
    void RenderWaitMark(float phase) override;
    void DrawSmallText(int x, int y, const char* text) override;

    int ScaleByEventBonus(int value) const override;


    void ChangeCursorMode(int mode, int) override { m_nCursorMode = mode; }
    void SetMusicEnabled(int enabled) override { m_bMusicEnabled = enabled ? 1 : 0; }
    int IsMusicEnabled() const override { return m_bMusicEnabled; }
    void RadarPassThrough() override;
    void NextQuickSlotPage() override;
    int32_t GetQuickSlotItem(int row, int slot) const override;
    void SetBuildingKind(int kind) override { m_nLastBuildingKind = kind; }
    // The kind of the building the pilot was in when he last asked to enter or leave one; -1 before.
    int GetLastBuildingKind() const { return m_nLastBuildingKind; }
    void SetVoiceChatActive(int on) override { m_bVoiceChatActive = on; }
    int IsVoiceChatActive() const override { return m_bVoiceChatActive; }
    void SetVoiceVolume(int volume) override;

    int IsBlockingWindow() const override { return m_bInputBlocked; }
    void SetBlockingWindow(int on) override { m_bInputBlocked = on; }
    void ReleaseBlock() override;
    void ResetBlockCount() override { m_nBlockCount = 0; }
    int GetShopDialogState() const override;
    bool HoldsJoystickCursor() const override;
    // The shop preview subtracts this shift, but no step of the game main moves its interface up.
    int GetVerticalOffset() const override { return 0; }
    int IsAltPick() const override { return m_bAltPick; }
    bool IsFlightInputAllowed() const override;
    int GetLayout() const override { return m_Left.nMode; }
    int GetCursorMode() const override { return m_nCursorMode; }
    // The panels' tops, the left mode and both heights as they stand; the drag positions are the
    // manager's to move.
    ITEM_PANEL_LAYOUT& PanelLayout() override;

    BOOL IsVoiceMenuShown() const override { return m_bVoiceMenuShown; }
    BOOL HasItemAtCursor() const override { return m_bCursorIconShown; }
    // The interface offers these passes, but no step of the game main gives them work: it never
    // asks for the menu buttons' layout pass, keeps no hover word that anything reads, and has no
    // observer view of its own (the radar and the arena overlay draw what an observer sees).
    BOOL WantsMenuButtonLayout() const override { return FALSE; }
    void ClearHover() override {}
    int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam) override { return PanelWndProc(msg, wParam, lParam); }
    void RenderTooltips() override;
    void RenderItemIconAtCursor() override;
    void LayoutMenuButtons() override {}
    void RenderGaugeCaption() override { RenderToolTip(); }
    void RenderObserverView() override {}
    void TickLayout() override { AnimatePanels(); }
    void OnFullInterfaceChanged(int full) override;

private:
    // The other families' windows it works with, reached through their holders; null outside
    // the game (GameMainFamilies.cpp).
    CChatWindow* GetChatWindow() const;
    CChatBalloonWindow* GetChatBalloonWindow() const;
    CCommunityWindow* GetCommunityWindow() const;
    CVoiceChatMenuWindow* GetVoiceChatMenuWindow() const;
    CPlayerMenuWindow* GetPlayerMenuWindow() const;
    CUserInfoWindow* GetUserInfoWindow() const;
    COptionWindow* GetOptionWindow() const;
    CFaqWindow* GetFaqWindow() const;
    CCouponWindow* GetCouponWindow() const;
    CJoystickSetupWindow* GetJoystickSetupWindow() const;
    CMusicPlayerWindow* GetMusicPlayerWindow() const;
    CTradeWindow* GetTradeWindow() const;
    CItemWindow* GetItemWindow() const;
    // The item tooltip (0) and, beside it, the equipped item to compare with (1).
    IItemInfoWindow* GetItemInfoWindow(size_t index) const;
    CCharacterInfoWindow* GetCharacterInfoWindow() const;

    // Its windows' entries in the interface's window list, at their places in the order they are
    // ticked, drawn and offered input (GameMainFrame.cpp, GameMainInput.cpp).
    void RegisterTickOrder(CWindowList& list);
    void RegisterDrawOrder(CWindowList& list);
    void RegisterInputOrder(CWindowList& list);
    void CreateImages();
    void RestoreFirstGroup();
    void InvalidateFirstGroup();
    void DeleteImages();
    int RunHotKey(int key);
    void RunEscapeChain();
    int OnMenuBarLButtonUp(POINT point);
    int OnMenuBarLButtonDown(POINT point, bool usable);
    // The common steps of both panel operations after the mode's own.
    void ResetPointerState();
    void ShowSubWindowsAt(POINT inventory, POINT equip);
    // The left panel's open flag is the message-box manager's too: it frames the panel by it.
    void SetLeftPanelOpen(int open);
    void HandleLetterKey(LPARAM lParam);

    // Owned by the interface manager by rights; kept here until it owns them.
    std::unique_ptr<CTargetHud> m_pTargetHud;
    std::unique_ptr<CCenterNoticeImage> m_pCenterNotice;
    std::unique_ptr<CRespawnNotice> m_pRespawnNotice;

    std::unique_ptr<CGameData> m_pInterfaceArchive;
    std::unique_ptr<CHitDirectionHud> m_pHitDirectionHud;
    std::unique_ptr<CStatusIconBar> m_pStatusIconBar;
    std::unique_ptr<CQuickSlotBar> m_pQuickSlotBar;
    std::unique_ptr<CMainHud> m_pMainHud;
    std::unique_ptr<CRadarWindow> m_pRadarWindow;
    std::unique_ptr<CMessageBoxManager> m_pMessageBoxManager;
    std::unique_ptr<CWeaponHud> m_pWeaponHud;
    std::array<std::array<std::unique_ptr<CUIImage>, 4>, 5> m_pMenuImages;
    std::array<std::unique_ptr<CUIImage>, 2> m_pHelpImages;
    std::array<std::unique_ptr<CUIImage>, 3> m_pGaugeImages;
    std::unique_ptr<COutpostStatusWindow> m_pOutpostStatusWindow;
    std::array<int, 5> m_nMenuButtonState{3, 3, 3, 3, 3};
    PANEL_SLIDE m_Left{0, LEFT_PANEL_NONE, 71, 0, 0, 0};
    PANEL_SLIDE m_Right{4, RIGHT_PANEL_NONE, 71, 0, 0, 0};
    int m_nWeaponHudLeftX = 0;
    int m_nWeaponHudRightX = 0;
    int m_bHelpMode = 0;
    int m_bHelpAttention[2] = {0, 0};
    int m_bMusicEnabled = 1;
    std::array<std::unique_ptr<CTextureFont>, 3> m_pFonts;
    char m_szToolTip[128] = {};
    int m_nToolTipX = 0;
    int m_nToolTipY = 0;
    int m_bHelpImagesShown = 0;
    int m_bRestored = 0;
    int m_bFaqShown = 0;
    int m_bPlayerMenuOpen = 0;
    int m_bAltPick = 0;
    std::array<std::unique_ptr<CUIImage>, 2> m_pWaitMarkImages;
    std::array<std::unique_ptr<CUIImage>, 2> m_pAltitudeImages;
    std::array<int, 4> m_nAltitudeImageSize{};
    int m_bInputBlocked = 0;
    int m_nBlockCount = 0;
    int m_nLastBuildingKind = -1;
    int m_bCursorIconShown = 0;
    int m_nCursorIconX = 0;
    int m_nCursorIconY = 0;
    int m_bVoiceMenuShown = 0;
    std::unique_ptr<CUIImageButton> m_pCouponButton;
    std::unique_ptr<CUIImageButton> m_pFaqButton;
    int m_bBonusStatNotice = 0;
    uint8_t m_nVoiceMode = 0;
    unsigned m_nVoiceVolume = 100;
    int m_bVoiceChatActive = 0;
    std::unique_ptr<CUITooltipBox> m_pToolTipBox;

    int m_nCursorMode = 1;
    ITEM_PANEL_LAYOUT m_PanelLayout;

    // The list its windows are registered in; null without an interface manager.
    CWindowList* m_pWindowList = nullptr;
    // What the input walk decides once per message, before the first window is offered it.
    struct INPUT_WALK
    {
        int state;
        bool flightInput;
        // The city's screen with its window: the city's offers, not the field's.
        bool city;
    };
    INPUT_WALK m_InputWalk{};
};
