#include "windows/hud/GameMain.h"

#include "app/AppServices.h"
#include "faces/Faces.h"
#include "net/CharacterInfo.h"
#include "ui/MessageBoxManager.h"
#include "ui/MessageList.h"
#include "windows/city/SystemWindows.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/TargetHud.h"
#include "windows/hud/WeaponHud.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/TimedItemWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/select/MusicPlayerWindow.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialStandIns.h"
#include "windows/social/TradeWindow.h"
#include "windows/war/WarStandIns.h"
#include "world/MyGear.h"

#include <algorithm>

CGameMain::CGameMain()
    : m_pMessageBoxManager(std::make_unique<CMessageBoxManager>()), m_pMainHud(std::make_unique<CMainHud>()),
      m_pQuickSlotBar(std::make_unique<CQuickSlotBar>()),
      m_pStatusIconBar(std::make_unique<CStatusIconBar>()), m_pWeaponHud(std::make_unique<CWeaponHud>()),
      m_pHitDirectionHud(std::make_unique<CHitDirectionHud>()),
      m_pRadarWindow(std::make_unique<CRadarWindow>()),
      m_pOutpostStatusWindow(std::make_unique<COutpostStatusWindow>()),
      m_pTargetHud(std::make_unique<CTargetHud>()), m_pOperatorWindow(std::make_unique<COperatorWindow>()),
      m_pCenterNotice(std::make_unique<CCenterNoticeImage>()),
      m_pRespawnNotice(std::make_unique<CRespawnNotice>()),
      m_pCharacterInfoWindow(std::make_unique<CCharacterInfoWindow>()),
      m_pChatWindow(std::make_unique<CChatWindow>()),
      m_pChatBalloonWindow(std::make_unique<CChatBalloonWindow>()),
      m_pCommunityWindow(std::make_unique<CCommunityWindow>()),
      m_pTradeWindow(std::make_unique<CTradeWindow>()),
      m_pMusicPlayerWindow(std::make_unique<CMusicPlayerWindow>()),
      m_pMissionWindow(std::make_unique<CMissionWindow>()),
      m_pTimedItemWindow(std::make_unique<CTimedItemWindow>()),
      m_pItemWindow(std::make_unique<CItemWindow>()),
      m_pDamageNumberWindow(std::make_unique<CDamageNumberWindow>()),
      m_pOptionWindow(std::make_unique<COptionWindow>()),
      m_pFormationCreateWindow(std::make_unique<CFormationCreateWindow>()),
      m_pFaqWindow(std::make_unique<CFaqWindow>()),
      m_pJoystickSetupWindow(std::make_unique<CStandInWindow<IWindow>>()),
      m_pVoiceChatMenuWindow(std::make_unique<CVoiceChatMenuWindow>()),
      m_pWarInfoWindow(std::make_unique<CWarInfoWindow>()),
      m_pBattleCountdown(std::make_unique<CBattleCountdown>()),
      m_pPlayerMenuWindow(std::make_unique<CStandInWindow<IWindow>>()),
      m_pRankingWindow(std::make_unique<CStandInWindow<IWindow>>()),
      m_pSpeakerTickerWindow(std::make_unique<CStandInWindow<IWindow>>()),
      m_pWarDeclarationWindow(std::make_unique<CStandInWindow<IWindow>>())
{
    g_pGameMain = this;
    faces::Bind(*this);
}

CGameMain::~CGameMain()
{
    faces::Unbind(*this);
    if (g_pGameMain == this) g_pGameMain = nullptr;
}

namespace
{
// The windows the game main makes with its own device objects and hands its archive to.
template <typename Step>
void ForEachSharedWindow(CUIWindow* const (&windows)[4], Step step)
{
    for (CUIWindow* window : windows) step(*window);
}
} // namespace

HRESULT CGameMain::InitDeviceObjects()
{
    if (!m_pChatWindow) m_pChatWindow = std::make_unique<CChatWindow>();
    CUIWindow* const shared[] = {m_pTargetHud.get(), m_pCenterNotice.get(), m_pOperatorWindow.get(),
                                 m_pRespawnNotice.get()};
    ForEachSharedWindow(shared,
                        [&](CUIWindow& window)
                        {
                            window.SetGameData(GetGameData());
                            window.InitDeviceObjects();
                        });
    return S_OK;
}

HRESULT CGameMain::RestoreDeviceObjects()
{
    CUIWindow* const shared[] = {m_pTargetHud.get(), m_pCenterNotice.get(), m_pOperatorWindow.get(),
                                 m_pRespawnNotice.get()};
    ForEachSharedWindow(shared, [](CUIWindow& window) { window.RestoreDeviceObjects(); });
    return m_pChatWindow ? m_pChatWindow->RestoreDeviceObjects() : S_OK;
}

HRESULT CGameMain::InvalidateDeviceObjects()
{
    CUIWindow* const shared[] = {m_pTargetHud.get(), m_pCenterNotice.get(), m_pOperatorWindow.get(),
                                 m_pRespawnNotice.get()};
    ForEachSharedWindow(shared, [](CUIWindow& window) { window.InvalidateDeviceObjects(); });
    return S_OK;
}

HRESULT CGameMain::DeleteDeviceObjects()
{
    CUIWindow* const shared[] = {m_pTargetHud.get(), m_pCenterNotice.get(), m_pOperatorWindow.get(),
                                 m_pRespawnNotice.get()};
    ForEachSharedWindow(shared, [](CUIWindow& window) { window.DeleteDeviceObjects(); });
    m_pChatWindow.reset();
    return S_OK;
}

IMessageBoxes* CGameMain::MessageBoxes()
{
    return m_pMessageBoxManager.get();
}
IMainHud* CGameMain::MainHud()
{
    return m_pMainHud.get();
}
IQuickSlotBar* CGameMain::QuickSlotBar()
{
    return m_pQuickSlotBar.get();
}
IStatusIconBar* CGameMain::StatusIconBar()
{
    return m_pStatusIconBar.get();
}
IWeaponHud* CGameMain::WeaponHud()
{
    return m_pWeaponHud.get();
}
IHitDirectionHud* CGameMain::HitDirectionHud()
{
    return m_pHitDirectionHud.get();
}
IRadarWindow* CGameMain::RadarWindow()
{
    return m_pRadarWindow.get();
}
IOutpostStatusWindow* CGameMain::OutpostStatusWindow()
{
    return m_pOutpostStatusWindow.get();
}
ITargetHud* CGameMain::TargetHud()
{
    return m_pTargetHud.get();
}
IOperatorWindow* CGameMain::OperatorWindow()
{
    return m_pOperatorWindow.get();
}
ICenterNoticeImage* CGameMain::CenterNotice()
{
    return m_pCenterNotice.get();
}
IRespawnNotice* CGameMain::RespawnNotice()
{
    return m_pRespawnNotice.get();
}
ICharacterInfoWindow* CGameMain::CharacterInfoWindow()
{
    return m_pCharacterInfoWindow.get();
}

CGameDataEntry* CGameMain::FindImage(std::string_view name) const
{
    return CUIWindow::FindImage(name);
}

int CGameMain::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    if (!g_pMyGear || (g_pMyGear->m_Character.Race & RACE_PRIVILEGED) == 0) return 0;
    if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, colour, kind);
    return 1;
}

DWORD CGameMain::GetBlinkColor(float time, int, float period, float fade) const
{
    const float alpha = time < fade ? time / fade : time > period - fade ? (period - time) / fade : 1.0f;
    const auto a = static_cast<DWORD>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return (a << 24) | 0x00FFFFFF;
}

void CGameMain::StartCountdown(int32_t minutes, int32_t elapsed, const char*)
{
    m_bCountdownRunning = 1;
    m_fCountdownSeconds = static_cast<float>(minutes) * 60.0f - static_cast<float>(elapsed);
}

bool CGameMain::IsRejectedName(const char* name) const
{
    return m_pCommunityWindow && m_pCommunityWindow->m_RejectListWindow.Contains(name);
}

void CGameMain::ReleaseBlock()
{
    if (m_nBlockCount > 0 && --m_nBlockCount == 0) m_bBlockingWindow = 0;
}

int CGameMain::MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pMissionWindow->WndProc(msg, wParam, lParam);
}

int CGameMain::LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pOptionWindow->WndProc(msg, wParam, lParam);
}

int CGameMain::PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pItemWindow->WndProc(msg, wParam, lParam);
}

void CGameMain::RenderMissionWindow()
{
    m_pMissionWindow->Render();
}
void CGameMain::RenderInventory()
{
    m_pItemWindow->Render();
}
void CGameMain::RenderJoystickSetup()
{
    m_pJoystickSetupWindow->Render();
}
void CGameMain::RenderCharacterInfo()
{
    m_pCharacterInfoWindow->Render();
}
void CGameMain::RenderRankingWindow()
{
    m_pRankingWindow->Render();
}
