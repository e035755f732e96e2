// What the game main does for other windows and the handlers: notices, the mission master, the
// voice-chat settings, the secondary-password key, and small forwarders.
#include "windows/hud/GameMain.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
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
#include "ui/BlinkColor.h"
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
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionWindows.h"
#include "windows/social/CommunityWindow.h"
#include "world/MyGear.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>

using namespace gamemain;

namespace
{
// Command byte that SendVoiceVolume puts in front of the channel and the volume; changes of the
// voice mode go out through SendVoipSet instead.
constexpr uint8_t kVoiceVolumeCommand = 0xA7;
constexpr int kUnlockBox = 109;
// Bit of InfluenceType that the bonus point notices test; a pilot whose type lacks it gets no
// notice.
constexpr uint8_t kGameMainNoNation = 0x01;
} // namespace

// Writes the line only when the own account carries a RACE_PRIVILEGED bit. The result tells the
// caller which way it went: 1 for shown, 0 for dropped.
int CGameMain::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    if ((OwnAccountBits() & RACE_PRIVILEGED) == 0) return 0;
    AppAddMessage(text, colour, kind);
    return 1;
}

// Goes through the same account test, so an ordinary account sees nothing; the result is dropped,
// and the caller cannot tell.
void CGameMain::ShowCharacterMessage(const char* text, DWORD colour, int type)
{
    ShowPrivilegedNotice(text, colour, type);
}

void CGameMain::BlinkFaqButton(int on)
{
    if (m_pFaqButton) m_pFaqButton->SetBlink(on, 1.0f);
}

// Only a pilot without a nation is told; the others know the character window.
void CGameMain::NotifyBonusStat(int points)
{
    if (!g_pMyGear || (g_pMyGear->Pilot().InfluenceType() & kGameMainNoNation) == 0) return;
    if (IOperatorWindow* announcer = faces::Window<&IMissionWindows::OperatorWindow>())
    {
        char text[192];
        std::snprintf(text, sizeof(text),
                      "已增加奖励属性点%d点. 停止战机以后点击战机信息或按V键选择要增加的属性提升战机的性能", points);
        announcer->ShowText(text);
    }
    // Set even when no operator window was there to show the text, so the flag tells that points
    // were announced, not that the line is on screen. ClearBonusStatNotice takes it back.
    m_bBonusStatNotice = 1;
}

void CGameMain::NotifyPendingStatPoints()
{
    // The help window must exist before the points are looked up. A count of 0 or less in the
    // record gives no notice and leaves m_bBonusStatNotice as it was.
    if (!faces::Window<&IShopWindows::HelpWindow>() || !g_pMyGear) return;
    if (const int points = g_pMyGear->Pilot().Record().BonusStat; points > 0) NotifyBonusStat(points);
}

void CGameMain::NotifyStatPointsIfAny()
{
    if (g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & kGameMainNoNation)) NotifyPendingStatPoints();
}

// Drops the flag and disables the operator window, whatever text that window holds at the moment.
void CGameMain::ClearBonusStatNotice()
{
    m_bBonusStatNotice = 0;
    if (IOperatorWindow* announcer = faces::Window<&IMissionWindows::OperatorWindow>())
        announcer->SetEnabled(0);
}

void CGameMain::ShowMissionMasterWindow(int show, int withSound)
{
    if (IMissionWindows* missions = faces::Missions()) missions->ShowMissionMaster(show, withSound);
}

// Asks the bound CMissionWindows rather than the interface that ShowMissionMasterWindow uses; with
// none bound the answer is 0.
int CGameMain::IsMissionMasterShown() const
{
    const CMissionWindows* missions = CMissionWindows::Bound();
    return missions && missions->IsMissionMasterShown();
}

namespace
{
constexpr int kArenaStateInArena = 5;
} // namespace

// Gives 1 only if the feature is enabled, a manager exists, the arena state is not
// kArenaStateInArena and the password is locked. The manager is tested before the lock, so a
// missing manager reads as not locked.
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
    // The same three conditions as in IsSecurityLockActive guard the key, so it does nothing
    // inside the arena.
    CSecondaryPasswordManager* manager = GetSecondaryPasswordManager();
    if (!IsAppSecondaryPasswordEnabled() || !manager || GetAppArenaState() == kArenaStateInArena) return;
    if (Ctrl())
    {
        // The question is asked only if there is a password to remove and the lock panel is not
        // showing. The return below keeps Ctrl+F10 from also toggling the panel.
        if (!manager->IsWindowVisible(SECPASS_WINDOW_LOCK) && HasAppSecondaryPassword())
            AskName("要解除安全系统吗?", kUnlockBox);
        return;
    }
    // While the unlock question is open, plain F10 is ignored, so the lock panel cannot come up
    // beside it. After that a visible lock panel is reset, and a visible input window is left
    // alone.
    if (HasBox(kUnlockBox)) return;
    if (manager->IsWindowVisible(SECPASS_WINDOW_LOCK))
        manager->ResetWindows();
    else if (!manager->IsWindowVisible(SECPASS_WINDOW_INPUT))
        manager->ShowWindow(SECPASS_WINDOW_LOCK, 1, 0);
}

// Returns -1 when there is no manager, so callers must tell that apart from a state the manager
// reports.
int CGameMain::GetSecondaryPasswordState() const
{
    return GetSecondaryPasswordManager() ? GetSecondaryPasswordManager()->GetState() : -1;
}

DWORD CGameMain::GetBlinkColor(float time, int mode, float period, float hold) const
{
    return BlinkColor(time, mode, period, hold);
}

// Draws the back picture at full strength and fades the front one in and out over it as phase runs
// from 0 to 1. A negative phase draws nothing.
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
        // The alpha climbs to 255 at phase 0.5 and falls back to 0 at 1: 0.25 gives 510 * 0.25 =
        // 127.5, and 0.75 gives (2 - 1.5) * 255 = 127.5. Past 1 the value turns negative, and the
        // clamp below holds it at 0.
        const float alpha = phase <= 0.5f ? 510.0f * phase : (2.0f - 2.0f * phase) * 255.0f;
        front->SetColor((static_cast<DWORD>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | 0x00FFFFFF);
        front->Move(x, y);
        front->Render();
    }
}

void CGameMain::SetVoiceMode(int mode)
{
    if (mode == m_nVoiceMode) return;
    m_nVoiceMode = static_cast<uint8_t>(mode);
    // A mode other than 1, 2 or 3 sends 0xC9. Setting the present mode again returns above and
    // sends nothing.
    const uint32_t word = mode == 1 ? 0xCA : mode == 2 ? 0xCB : mode == 3 ? 0xCC : 0xC9;
    SendVoipSet(word);
}

void CGameMain::SendVoiceVolume(int volume)
{
    // The range starts at 1, so a request for 0 goes out as 1 and one for 150 as 100.
    const unsigned clamped = static_cast<unsigned>(std::clamp(volume, 1, 100));
    // With voice off nothing is sent and nothing stored, so the old volume stays. The compare uses
    // the clamped value: at 100, a request for 150 counts as no change.
    if (m_nVoiceMode == 0 || clamped == m_nVoiceVolume) return;
    SendVoiceCommand(kVoiceVolumeCommand, m_nVoiceMode == 1 ? 1 : 2, static_cast<int16_t>(clamped));
    m_nVoiceVolume = clamped;
}

// Stores the volume without sending it. A later SendVoiceVolume with the same value then finds no
// change and stays quiet.
void CGameMain::SetVoiceVolume(int volume)
{
    m_nVoiceVolume = static_cast<unsigned>(std::clamp(volume, 1, 100));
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

// Any nonzero card word doubles the value, so 50 becomes 100; how large the word is does not
// matter.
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
