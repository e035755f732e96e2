// What the game main does for other windows and the handlers: notices, the mission master, the
// countdown, the voice-chat settings, the secondary-password key, and small forwarders.
#include "windows/hud/GameMain.h"

#include "data/QuestInfo.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/QuestManager.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "ui/ImageButton.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "ui/UIImage.h"
#include "windows/account/AccountWindows.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/SecondaryPasswordWindows.h"
#include "windows/FacedWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/LoudspeakerTicker.h"
#include "windows/social/RankingWindow.h"
#include "engine/MapObject.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

using namespace gamemain;

namespace
{
constexpr uint8_t kVoiceVolumeCommand = 0xA7;
constexpr uint8_t kVoiceTalkStart = 0xA4;
constexpr uint8_t kVoiceTalkStop = 0xA5;
constexpr uint8_t kVoiceTalkSubCode = 0x02;
constexpr int kUnlockBox = 109;
// The mission that ends in the choice of a nation.
constexpr int32_t kNationChoiceQuest = 112;
constexpr uint8_t kGameMainNoNation = 0x01;
// The cities whose sortie asks the server for the way out instead of walking to the warp point,
// and the event objects that lead out of them: the lift first, else the lift's exit.
constexpr uint16_t kGameMainServerSortieFirst = 2004;
constexpr uint16_t kGameMainServerSortieLast = 2006;
constexpr int kGameMainSortieLiftKind = 21;
constexpr int kGameMainSortieExitKind = 24;
} // namespace

int CGameMain::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    if ((OwnAccountBits() & RACE_PRIVILEGED) == 0) return 0;
    AppAddMessage(text, colour, kind);
    return 1;
}

void CGameMain::ShowCharacterMessage(const char* text, DWORD colour, int type)
{
    ShowPrivilegedNotice(text, colour, type);
}

void CGameMain::ShowFirstOperatorMessage()
{
    if (m_pOperatorWindow) m_pOperatorWindow->ShowOperator(1, 1, 0);
}

void CGameMain::TutorialNextPhase()
{
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>()) tutorial->NextPhase();
}

void CGameMain::TutorialRestartPhase()
{
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>()) tutorial->RestartPhase();
}

void CGameMain::TutorialLessonMenu()
{
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>()) tutorial->StartLesson(0, 1);
}

void CGameMain::BlinkFaqButton(int on)
{
    if (m_pFaqButton) m_pFaqButton->SetBlink(on, 1.0f);
}

CGameDataEntry* CGameMain::FindOperatorImage(std::string_view name) const
{
    return m_pOperatorWindow ? m_pOperatorWindow->FindImage(name) : nullptr;
}

// Only a pilot without a nation is told; the others know the character window.
void CGameMain::NotifyBonusStat(int points)
{
    if (!g_pMyGear || (g_pMyGear->Pilot().InfluenceType() & kGameMainNoNation) == 0) return;
    if (m_pOperatorWindow)
    {
        char text[192];
        std::snprintf(text, sizeof(text),
                      "已增加奖励属性点%d点. 停止战机以后点击战机信息或按V键选择要增加的属性提升战机的性能", points);
        m_pOperatorWindow->ShowText(text);
    }
    m_bBonusStatNotice = 1;
}

void CGameMain::NotifyPendingStatPoints()
{
    if (!faces::Window<&IShopWindows::HelpWindow>() || !g_pMyGear) return;
    if (const int points = g_pMyGear->Pilot().Record().BonusStat; points > 0) NotifyBonusStat(points);
}

void CGameMain::NotifyStatPointsIfAny()
{
    if (g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & kGameMainNoNation)) NotifyPendingStatPoints();
}

void CGameMain::ClearBonusStatNotice()
{
    m_bBonusStatNotice = 0;
    if (m_pOperatorWindow) m_pOperatorWindow->SetEnabled(0);
}

int CGameMain::ShowMissionMasterWindow(int show)
{
    if (RestrictedMap() || !GetMissionWindow()) return 0;
    // Shown, the mission master no longer needs the tutorial's hold.
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>(); show && tutorial) tutorial->ClearJustEnded();
    GetMissionWindow()->ShowMissionMaster(show, 1);
    return 1;
}

int CGameMain::IsMissionMasterShown() const
{
    return GetMissionWindow() && GetMissionWindow()->IsMasterShown();
}

void CGameMain::ToggleMissionMaster()
{
    ShowMissionMasterWindow(IsMissionMasterShown() ? 0 : 1);
    BringToFront(6);
}

namespace
{
constexpr int kArenaStateInArena = 5;
} // namespace

int CGameMain::IsSecurityLockActive() const
{
    return IsAppSecondaryPasswordEnabled() && GetSecondaryPasswordManager() && GetAppArenaState() != kArenaStateInArena &&
                   SecondaryPasswordLocked()
               ? 1
               : 0;
}

void CGameMain::CreateSecondaryPasswordManager()
{
    if (CAccountWindows* account = CAccountWindows::Bound()) account->CreateSecondaryPasswordManager(GetGameData());
}

// F10 opens and closes the lock panel; Ctrl+F10 asks whether to remove the password.
void CGameMain::OnSecurityHotKey()
{
    CSecondaryPasswordManager* manager = GetSecondaryPasswordManager();
    if (!IsAppSecondaryPasswordEnabled() || !manager || GetAppArenaState() == kArenaStateInArena) return;
    if (Ctrl())
    {
        if (!manager->IsWindowVisible(SECPASS_WINDOW_LOCK) && HasAppSecondaryPassword())
            AskName("要解除安全系统吗?", kUnlockBox);
        return;
    }
    if (HasBox(kUnlockBox)) return;
    if (manager->IsWindowVisible(SECPASS_WINDOW_LOCK))
        manager->ResetWindows();
    else if (!manager->IsWindowVisible(SECPASS_WINDOW_INPUT))
        manager->ShowWindow(SECPASS_WINDOW_LOCK, 1, 0);
}

void CGameMain::AskUnlockSecondaryPassword()
{
    if (GetSecondaryPasswordManager()) GetSecondaryPasswordManager()->ShowWindow(SECPASS_WINDOW_INPUT, 1, SECPASS_MODE_REMOVE);
}

void CGameMain::ApplySecondaryPasswordResult(int unlock, int success)
{
    SetAppSecondaryPasswordLocked(success == 0 || unlock == 0);
    if (IsAppSecondaryPasswordEnabled() && GetSecondaryPasswordManager())
        GetSecondaryPasswordManager()->OnLockResult(unlock, success);
    else
        SetAppRequestEnable(true);
}

void CGameMain::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    if (GetSecondaryPasswordManager())
        GetSecondaryPasswordManager()->OnUpdatePasswordResult(success, firstSet);
    else
        SetAppRequestEnable(true);
}

int CGameMain::GetSecondaryPasswordState() const
{
    return GetSecondaryPasswordManager() ? GetSecondaryPasswordManager()->GetState() : -1;
}

DWORD CGameMain::GetBlinkColor(float time, int mode, float period, float hold) const
{
    constexpr DWORD kWhite = 0x00FFFFFF;
    const auto withAlpha = [](float alpha)
    { return (static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | kWhite; };
    switch (mode)
    {
    case 0:
    {
        if (period <= 0.0f) return withAlpha(255.0f);
        const float t = std::fmod(time, period) / period;
        return withAlpha(t < 0.5f ? 2.0f * t * 255.0f : (2.0f - 2.0f * t) * 255.0f);
    }
    case 1:
    {
        const float fade = (period - hold) / 2.0f;
        if (fade <= 0.0f || (time >= fade && time <= fade + hold)) return 0xFFFFFFFF;
        if (time < fade) return withAlpha(time / fade * 255.0f);
        return withAlpha((period - time) / fade * 255.0f);
    }
    case 2:
        if (time < 0.0f) return withAlpha(0.0f);
        return withAlpha(period > 0.0f && time < period ? time / period * 255.0f : 255.0f);
    case 3:
        if (time < 0.0f) return withAlpha(255.0f);
        return withAlpha(period > 0.0f && time < period ? (1.0f - time / period) * 255.0f : 0.0f);
    default:
        return kWhite;
    }
}

void CGameMain::RenderWaitMark(float phase)
{
    if (phase < 0.0f) return;
    const float x = static_cast<float>((ScreenWidth() - 255) / 2);
    const float y = static_cast<float>((ScreenHeight() - 35) / 2);
    if (CUIImage* back = m_pWaitMarkImages[0].get())
    {
        back->Move(x, y);
        back->Render();
    }
    if (CUIImage* front = m_pWaitMarkImages[1].get())
    {
        const float alpha = phase <= 0.5f ? 510.0f * phase : (2.0f - 2.0f * phase) * 255.0f;
        front->SetColor((static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | 0x00FFFFFF);
        front->Move(x, y);
        front->Render();
    }
}

void CGameMain::StartCountdown(int32_t minutes, int32_t elapsed, const char*)
{
    m_fCountdownSeconds = static_cast<float>(minutes) * 60.0f;
    if (elapsed != 0) m_fCountdownSeconds -= static_cast<float>(elapsed);
    m_nCountdownWhole = static_cast<int>(m_fCountdownSeconds);
    m_bCountdownShown = 1;
}

bool CGameMain::IsRejectedName(const char* name) const
{
    return GetCommunityWindow() && GetCommunityWindow()->m_RejectListWindow.Contains(name);
}

void CGameMain::SetVoiceMode(int mode)
{
    if (mode == m_nVoiceMode) return;
    m_nVoiceMode = static_cast<uint8_t>(mode);
    const uint32_t word = mode == 1 ? 0xCA : mode == 2 ? 0xCB : mode == 3 ? 0xCC : 0xC9;
    SendVoipSet(word);
}

void CGameMain::SendVoiceVolume(int volume)
{
    const unsigned clamped = static_cast<unsigned>(std::clamp(volume, 1, 100));
    if (m_nVoiceMode == 0 || clamped == m_nVoiceVolume) return;
    SendVoiceCommand(kVoiceVolumeCommand, m_nVoiceMode == 1 ? 1 : 2, static_cast<int16_t>(clamped));
    m_nVoiceVolume = clamped;
}

void CGameMain::SetVoiceVolume(int volume)
{
    // The voice program reports its own volume: kept and shown, not sent back to it.
    m_nVoiceVolume = static_cast<unsigned>(std::clamp(volume, 1, 100));
    if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->UpdateVolumeThumb();
}

void CGameMain::OnChatHotKey()
{
    if (m_bVoiceChatActive == 1)
        EndVoiceTalk();
    else
        SendVoiceCommand(kVoiceTalkStart, kVoiceTalkSubCode, 0);
}

void CGameMain::EndVoiceTalk()
{
    if (m_bVoiceChatActive) SendVoiceCommand(kVoiceTalkStop, kVoiceTalkSubCode, 0);
}

void CGameMain::ShowCouponButton()
{
    if (!m_pCouponButton) return;
    m_pCouponButton->ShowWindow(1);
    m_pCouponButton->EnableBtn(1);
}

void CGameMain::HideCouponButton()
{
    if (!m_pCouponButton) return;
    m_pCouponButton->ShowWindow(0);
    m_pCouponButton->EnableBtn(0);
}

void CGameMain::SetMissionStartPrompt(int on)
{
    if (GetMissionWindow()) GetMissionWindow()->SetStartPrompt(on);
}

void CGameMain::SetPendingMission(const CQuestInfo* quest)
{
    if (GetMissionWindow()) GetMissionWindow()->SetPendingQuest(quest);
}

void CGameMain::SetMissionRefresh(int on)
{
    if (GetMissionWindow()) GetMissionWindow()->SetCompletionCheck(on);
}

void CGameMain::SetMissionActive(int on, uint32_t a, uint32_t b)
{
    m_bMissionActive = on;
    // The nation choice's two shares come as the float bits of the message.
    if (GetMissionWindow()) GetMissionWindow()->ShowNationChoice(on, std::bit_cast<float>(a), std::bit_cast<float>(b));
}

void CGameMain::RefreshAvailableMissions(int32_t level, int32_t quest)
{
    int32_t next = 0;
    if (!GetMissionWindow() || !GetMissionWindow()->FindNextMission(level, quest, next)) return;
    // The nation mission offered in a city waits for the announcer's welcome of the own nation
    // to close; anywhere else it pops up at once and nothing waits.
    if (IsAppCityMode() && quest == kNationChoiceQuest)
    {
        const uint8_t influence = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
        for (const int nation : {2, 4})
            if ((influence & nation) && g_pInterface) g_pInterface->ShowMissionOperatorMessage(nation);
    }
    else
    {
        GetMissionWindow()->ShowMissionPopup(1, next);
        next = 0;
    }
    GetMissionWindow()->SetPendingPopupQuest(next);
}

void CGameMain::UpdateMissionList(int32_t withSound)
{
    if (!GetMissionWindow()) return;
    const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    GetMissionWindow()->OpenMissionMaster(withSound, running ? running->QUEST_INDEX : 0);
}

void CGameMain::SelectMissionOnMap(int32_t quest)
{
    if (GetMissionWindow()) GetMissionWindow()->SelectMissionOnMap(quest);
}

int CGameMain::IsMissionHelpOpen() const
{
    return GetMissionHelpWindow() && GetMissionHelpWindow()->IsShown();
}

void CGameMain::ResetMissionSelection()
{
    if (GetMissionWindow()) GetMissionWindow()->ResetButtonCache();
}

void CGameMain::RenderMissionWindow()
{
    if (GetMissionWindow()) GetMissionWindow()->Render();
}

// The running mission's goal lines lie over every window of the layers.
void CGameMain::RenderQuestProgress()
{
    if (GetMissionWindow()) GetMissionWindow()->RenderGoalProgress();
}

int CGameMain::ScaleByEventBonus(int value) const
{
    return GetAppPremiumCardWord() != 0 ? value * 2 : value;
}

// A personal shop's window open keeps the pilot on foot from walking off its dialog.
int CGameMain::GetShopDialogState() const
{
    constexpr int kShopDialogOpen = 2;
    return g_pInterface && g_pInterface->GetBazaarWindow() ? kShopDialogOpen : 0;
}

void CGameMain::RenderJoystickSetup()
{
    if (GetJoystickSetupWindow() && GetJoystickSetupWindow()->IsShown()) GetJoystickSetupWindow()->Render();
}

void CGameMain::RenderCommunityWindow()
{
    if (GetCommunityWindow()) GetCommunityWindow()->Render();
}

void CGameMain::RenderCharacterInfo()
{
    if (!GetCharacterInfoWindow() || m_Right.bSliding) return;
    GetCharacterInfoWindow()->RestoreDeviceObjects();
    GetCharacterInfoWindow()->Render();
}

void CGameMain::AddSpeakerMessage(const char* text, int system, int colour)
{
    if (GetSpeakerTickerWindow()) GetSpeakerTickerWindow()->AddMessage(text, system, colour);
}

void CGameMain::RenderRankingWindow()
{
    if (GetRankingWindow()) GetRankingWindow()->Render();
}

// The war maps' sign boards follow the map, and the own nation after an influence change.
void CGameMain::NotifyMapLoaded(int mapNumber)
{
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>())
    {
        boards->OnMapLoaded(static_cast<uint16_t>(mapNumber));
        boards->RestoreDeviceObjects();
    }
}

void CGameMain::RefreshWarSignBoard()
{
    IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>();
    if (!boards || !g_pMyGear) return;
    boards->ClearStrings();
    NotifyMapLoaded(g_pMyGear->Pilot().MapIndex());
}

int32_t CGameMain::GetMissionQuestMap() const
{
    return GetMissionWindow() ? GetMissionWindow()->GetMissionQuest() : 0;
}

void CGameMain::OnMissionStarted(int32_t quest)
{
    if (m_pOperatorWindow) m_pOperatorWindow->ShowOperator(0, 0, 0);
    const uint16_t map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    if (map >= kGameMainServerSortieFirst && map <= kGameMainServerSortieLast)
    {
        if (GetMissionWindow()) GetMissionWindow()->SetMissionQuest(quest);
        if (g_pMyGear && !g_pMyGear->Cinema().SendQuestMapMove() && g_pScene)
        {
            const D3DXVECTOR3& at = g_pMyGear->GetPosition();
            const CMapObject* way = g_pScene->FindNearestEventObjectOfKind(kGameMainSortieLiftKind, at.x, at.y, at.z);
            if (!way) way = g_pScene->FindNearestEventObjectOfKind(kGameMainSortieExitKind, at.x, at.y, at.z);
            g_pMyGear->Cinema().SendObjectEventRequest(way);
        }
    }
    else
    {
        InitAppViewObject(1, 3, 0);
        if (g_pCityPilot) g_pCityPilot->LeaveOnFoot();
        if (GetMissionWindow()) GetMissionWindow()->SetMissionQuest(quest);
    }
    FORMATION_FLIGHT_POSITION position{};
    if (g_pMyGear && g_pMyGear->GetFormation() &&
        g_pMyGear->Flight().GetFormationPosition(position).nState == 1 && position.byShape != 0)
        g_pMyGear->GetFormation()->SuspendFlightFormation(0);
}

bool CGameMain::IsOperatorMap(uint16_t map) const
{
    return m_pOperatorWindow && m_pOperatorWindow->IsStrategicPointMap(map);
}

void CGameMain::OnItemUseTimer(int32_t skillNumber)
{
    if (!GetCharacterInfoWindow() || !g_pMyGear || !g_pMyGear->GetSkillManager()) return;
    if (CSkill* skill = g_pMyGear->GetSkillManager()->FindUsingSkill(skillNumber))
        GetCharacterInfoWindow()->EndToggleSkill(skill);
}
