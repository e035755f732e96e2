#pragma once
// The in-game main window: the HUD and the windows of the game, bound as the HUD family while it
// exists. Stand-in until the in-game interface is built: it owns the stand-ins of its windows,
// keeps the state that other code reads back, and draws nothing of its own. The other families'
// stand-ins reach the windows it owns through g_pGameMain.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class CMessageBoxManager;
class CCenterNoticeImage;
class CCharacterInfoWindow;
class CChatBalloonWindow;
class CChatWindow;
class CCommunityWindow;
class CDamageNumberWindow;
class CFormationCreateWindow;
class CHitDirectionHud;
class CItemWindow;
class CMainHud;
class CMissionWindow;
class CMusicPlayerWindow;
class COperatorWindow;
class COptionWindow;
class COutpostStatusWindow;
class CQuickSlotBar;
class CRadarWindow;
class CRespawnNotice;
class CStatusIconBar;
class CTargetHud;
class CTimedItemWindow;
class CTradeWindow;
class CWeaponHud;
class CBattleCountdown;
class CFaqWindow;
class CVoiceChatMenuWindow;
class CWarInfoWindow;

class CGameMain;
inline CGameMain* g_pGameMain = nullptr;

class CGameMain : public CStandInWindow<IHudWindows>
{
public:
    CGameMain();
    ~CGameMain() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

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
    IOperatorWindow* OperatorWindow() override;
    ICenterNoticeImage* CenterNotice() override;
    IRespawnNotice* RespawnNotice() override;
    ICharacterInfoWindow* CharacterInfoWindow() override;
    ICharacterWindow* CharacterWindow() override { return nullptr; }

    // The other families' windows that the game main owns.
    CChatWindow* GetChatWindow() const { return m_pChatWindow.get(); }
    CChatBalloonWindow* GetChatBalloonWindow() const { return m_pChatBalloonWindow.get(); }
    CCommunityWindow* GetCommunityWindow() const { return m_pCommunityWindow.get(); }
    CTradeWindow* GetTradeWindow() const { return m_pTradeWindow.get(); }
    CMusicPlayerWindow* GetMusicPlayerWindow() const { return m_pMusicPlayerWindow.get(); }
    CMissionWindow* GetMissionWindow() const { return m_pMissionWindow.get(); }
    CTimedItemWindow* GetTimedItemWindow() const { return m_pTimedItemWindow.get(); }
    CItemWindow* GetItemWindow() const { return m_pItemWindow.get(); }
    CDamageNumberWindow* GetDamageNumberWindow() const { return m_pDamageNumberWindow.get(); }
    COptionWindow* GetOptionWindow() const { return m_pOptionWindow.get(); }
    CFormationCreateWindow* GetFormationCreateWindow() const { return m_pFormationCreateWindow.get(); }
    CFaqWindow* GetFaqWindow() const { return m_pFaqWindow.get(); }
    IWindow* GetJoystickSetupWindow() const { return m_pJoystickSetupWindow.get(); }
    CVoiceChatMenuWindow* GetVoiceChatMenuWindow() const { return m_pVoiceChatMenuWindow.get(); }
    CWarInfoWindow* GetWarInfoWindow() const { return m_pWarInfoWindow.get(); }
    CBattleCountdown* GetBattleCountdown() const { return m_pBattleCountdown.get(); }
    // The windows with no operations of their own yet.
    IWindow* GetPlayerMenuWindow() const { return m_pPlayerMenuWindow.get(); }
    IWindow* GetRankingWindow() const { return m_pRankingWindow.get(); }
    IWindow* GetSpeakerTickerWindow() const { return m_pSpeakerTickerWindow.get(); }
    IWindow* GetWarDeclarationWindow() const { return m_pWarDeclarationWindow.get(); }

    CGameDataEntry* FindImage(std::string_view name) const override;
    CGameDataEntry* FindOperatorImage(std::string_view) const override { return nullptr; }

    int ShowPrivilegedNotice(const char* text, DWORD colour, int kind) override;
    void ShowCharacterMessage(const char*, DWORD, int) override {}
    void ShowFirstOperatorMessage() override {}
    void ShowHelpPointer(int, int, int) override {}
    void ShowHelpWindow(int) override {}
    void AskUnlockSecondaryPassword() override {}
    void ClearItemToolTip() override {}
    void ShowCenterNotice(int image, int, float, float) override { m_nCenterNoticeImage = image; }
    int GetCenterNoticeImage() const override { return m_nCenterNoticeImage; }
    void NotifyBonusStat(int) override {}
    void ApplySecondaryPasswordResult(int, int) override {}
    void ShowCouponButton() override {}
    void HideCouponButton() override {}
    DWORD GetBlinkColor(float time, int mode, float period, float fade) const override;
    void SetGaugePosition(int, int, int, int) override {}
    void RenderWaitMark(float) override {}
    void SetGiftTarget(const std::string& name) override { m_strGiftTarget = name; }
    std::string GetGiftTarget() const override { return m_strGiftTarget; }

    void StartCountdown(int32_t minutes, int32_t elapsed, const char*) override;
    void StopCountdown() override { m_bCountdownRunning = 0; }
    float GetCountdownSeconds() const override { return m_fCountdownSeconds; }

    void SetMissionStartPrompt(int) override {}
    void SetPendingMission(const CQuestInfo*) override {}
    void SetMissionRefresh(int) override {}
    void SetMissionActive(int on, uint32_t, uint32_t) override { m_bMissionActive = on; }
    int IsMissionActive() const override { return m_bMissionActive; }
    void RefreshAvailableMissions(int32_t, int32_t) override {}
    void UpdateMissionList(int32_t) override {}
    void ShowMissionMaster(int32_t, int32_t) override {}
    void SelectMissionOnMap(int32_t) override {}
    void RefreshMissionState() override {}
    int32_t GetMissionQuestMap() const override { return 0; }
    int IsMissionHelpOpen() const override { return 0; }
    void NotifyMapLoaded(int) override {}
    void ResetMissionSelection() override {}
    void RefreshWarSignBoard() override {}

    void CloseAllWindows() override {}
    void CloseTradeWindow(int shown) override { m_bTradeOpen = shown; }
    void OpenInventory(int, int) override {}
    void ChangeCursorMode(int mode, int) override { m_nCursorMode = mode; }
    void OpenSpecialItemWindow(int) override {}
    void ClearQueuedLists() override {}
    void ClearItemMarks() override {}
    void RefreshEquipCache() override {}
    void RadarPassThrough() override {}
    void ShowItemPreviewAt(int, int) override {}
    void PlaceTargetMarker(float, float, float, bool) override {}
    void OnItemUseTimer(int32_t) override {}
    void NextQuickSlotPage() override {}
    int32_t GetQuickSlotItem(int, int) const override { return 0; }
    float GetQuickSlotCountdown() const override { return 0.0f; }
    void SetBuildingKind(int) override {}
    BOOL IsJoystickSetupOpen() const override { return FALSE; }
    void SaveJoystickSettings(const std::string&) override {}
    BOOL IsWarInfoVisible() const override { return FALSE; }
    int32_t SetWarInfoValue(int) override { return 0; }
    bool IsOperatorMap(uint16_t) const override { return false; }
    bool IsRejectedName(const char* name) const override;
    void AddSpeakerMessage(const char*, int, int) override {}
    void OnChatHotKey() override {}
    void SetVoiceChatActive(int on) override { m_bVoiceChatActive = on; }
    int IsVoiceChatActive() const override { return m_bVoiceChatActive; }
    void SetVoiceVolume(int) override {}

    int IsBlockingWindow() const override { return m_bBlockingWindow; }
    void SetBlockingWindow(int on) override { m_bBlockingWindow = on; }
    void ReleaseBlock() override;
    void ResetBlockCount() override { m_nBlockCount = 0; }
    int IsBlockingMode() const override { return 0; }
    int IsTradeWindowOpen() const override { return m_bTradeOpen; }
    BOOL IsTradeInProgress() const override { return FALSE; }
    BOOL IsTradeLayout() const override { return FALSE; }
    int GetShopDialogState() const override { return 0; }
    int IsOptionWindowShown() const override { return 0; }
    void CloseCommunityAndOptionWindows() override {}
    void HideOptionWindow() override {}
    bool HoldsJoystickCursor() const override { return false; }
    int GetVerticalOffset() const override { return 0; }
    int IsAltPick() const override { return 0; }
    int GetLayout() const override { return 0; }
    int GetCursorMode() const override { return m_nCursorMode; }
    ITEM_PANEL_LAYOUT& PanelLayout() override { return m_PanelLayout; }

    BOOL IsVoiceMenuShown() const override { return FALSE; }
    BOOL HasItemAtCursor() const override { return FALSE; }
    BOOL WantsMenuButtonLayout() const override { return FALSE; }
    void ClearHover() override {}
    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderMissionWindow() override;
    void RenderInventory() override;
    void RenderJoystickSetup() override;
    void RenderCommunityWindow() override {}
    void RenderCharacterInfo() override;
    void RenderRankingWindow() override;
    void RenderTooltips() override {}
    void RenderItemIconAtCursor() override {}
    void RenderItemInfoWindows() override {}
    void LayoutMenuButtons() override {}
    void RenderQuestProgress() override {}
    void RenderGaugeCaption() override {}
    void RenderObserverView() override {}
    void TickItemUseQueues() override {}
    void TickLayout() override {}
    void OnFullInterfaceChanged() override {}

private:
    std::unique_ptr<CMessageBoxManager> m_pMessageBoxManager;
    std::unique_ptr<CMainHud> m_pMainHud;
    std::unique_ptr<CQuickSlotBar> m_pQuickSlotBar;
    std::unique_ptr<CStatusIconBar> m_pStatusIconBar;
    std::unique_ptr<CWeaponHud> m_pWeaponHud;
    std::unique_ptr<CHitDirectionHud> m_pHitDirectionHud;
    std::unique_ptr<CRadarWindow> m_pRadarWindow;
    std::unique_ptr<COutpostStatusWindow> m_pOutpostStatusWindow;
    std::unique_ptr<CTargetHud> m_pTargetHud;
    std::unique_ptr<COperatorWindow> m_pOperatorWindow;
    std::unique_ptr<CCenterNoticeImage> m_pCenterNotice;
    std::unique_ptr<CRespawnNotice> m_pRespawnNotice;
    std::unique_ptr<CCharacterInfoWindow> m_pCharacterInfoWindow;
    // Made with the game main's device objects and restored with them.
    std::unique_ptr<CChatWindow> m_pChatWindow;
    std::unique_ptr<CChatBalloonWindow> m_pChatBalloonWindow;
    std::unique_ptr<CCommunityWindow> m_pCommunityWindow;
    std::unique_ptr<CTradeWindow> m_pTradeWindow;
    std::unique_ptr<CMusicPlayerWindow> m_pMusicPlayerWindow;
    std::unique_ptr<CMissionWindow> m_pMissionWindow;
    std::unique_ptr<CTimedItemWindow> m_pTimedItemWindow;
    std::unique_ptr<CItemWindow> m_pItemWindow;
    std::unique_ptr<CDamageNumberWindow> m_pDamageNumberWindow;
    std::unique_ptr<COptionWindow> m_pOptionWindow;
    std::unique_ptr<CFormationCreateWindow> m_pFormationCreateWindow;
    std::unique_ptr<CFaqWindow> m_pFaqWindow;
    std::unique_ptr<CStandInWindow<IWindow>> m_pJoystickSetupWindow;
    std::unique_ptr<CVoiceChatMenuWindow> m_pVoiceChatMenuWindow;
    std::unique_ptr<CWarInfoWindow> m_pWarInfoWindow;
    std::unique_ptr<CBattleCountdown> m_pBattleCountdown;
    std::unique_ptr<CStandInWindow<IWindow>> m_pPlayerMenuWindow;
    std::unique_ptr<CStandInWindow<IWindow>> m_pRankingWindow;
    std::unique_ptr<CStandInWindow<IWindow>> m_pSpeakerTickerWindow;
    std::unique_ptr<CStandInWindow<IWindow>> m_pWarDeclarationWindow;

    int m_nCenterNoticeImage = -1;
    std::string m_strGiftTarget;
    float m_fCountdownSeconds = 0.0f;
    int m_bCountdownRunning = 0;
    int m_bMissionActive = 0;
    int m_bVoiceChatActive = 0;
    int m_bBlockingWindow = 0;
    int m_nBlockCount = 0;
    int m_bTradeOpen = 0;
    int m_nCursorMode = 1;
    ITEM_PANEL_LAYOUT m_PanelLayout;
};
