#include "support/FakeHudWindows.h"

#include "data/GameData.h"
#include "data/Item.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

int CFakeHudWindows::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHudWindows::Render()
{
    NoteFaceCall("IHudWindows::Render");
}

void CFakeHudWindows::Tick()
{
    NoteFaceCall("IHudWindows::Tick");
}

BOOL CFakeHudWindows::IsShown() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsShown", {});
}

void CFakeHudWindows::SetShown(BOOL shown)
{
    NoteFaceCall("IHudWindows::SetShown", shown);
}

IMessageBoxes* CFakeHudWindows::MessageBoxes()
{
    return messageBoxesFace;
}

IMainHud* CFakeHudWindows::MainHud()
{
    return mainHudFace;
}

IQuickSlotBar* CFakeHudWindows::QuickSlotBar()
{
    return quickSlotBarFace;
}

IStatusIconBar* CFakeHudWindows::StatusIconBar()
{
    return statusIconBarFace;
}

IWeaponHud* CFakeHudWindows::WeaponHud()
{
    return weaponHudFace;
}

IHitDirectionHud* CFakeHudWindows::HitDirectionHud()
{
    return hitDirectionHudFace;
}

IRadarWindow* CFakeHudWindows::RadarWindow()
{
    return radarWindowFace;
}

IOutpostStatusWindow* CFakeHudWindows::OutpostStatusWindow()
{
    return outpostStatusWindowFace;
}

ITargetHud* CFakeHudWindows::TargetHud()
{
    return targetHudFace;
}

IOperatorWindow* CFakeHudWindows::OperatorWindow()
{
    return operatorWindowFace;
}

ICenterNoticeImage* CFakeHudWindows::CenterNotice()
{
    return centerNoticeFace;
}

IRespawnNotice* CFakeHudWindows::RespawnNotice()
{
    return respawnNoticeFace;
}

ICharacterInfoWindow* CFakeHudWindows::CharacterInfoWindow()
{
    return characterInfoWindowFace;
}

ICharacterWindow* CFakeHudWindows::CharacterWindow()
{
    return characterWindowFace;
}

CGameDataEntry* CFakeHudWindows::FindImage(std::string_view name) const
{
    if (interfaceArchive) return interfaceArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindImage", {}, name);
}

CGameDataEntry* CFakeHudWindows::FindOperatorImage(std::string_view name) const
{
    if (operatorArchive) return operatorArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindOperatorImage", {}, name);
}

int CFakeHudWindows::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    NoteFaceCall("IHudWindows::ShowPrivilegedNotice", text, colour, kind);
    return FaceAnswer<int>("IHudWindows::ShowPrivilegedNotice", {}, text, colour, kind);
}

void CFakeHudWindows::ShowCharacterMessage(const char* text, DWORD colour, int type)
{
    NoteFaceCall("IHudWindows::ShowCharacterMessage", text, colour, type);
}

void CFakeHudWindows::ShowFirstOperatorMessage()
{
    NoteFaceCall("IHudWindows::ShowFirstOperatorMessage");
}

void CFakeHudWindows::TutorialNextPhase()
{
    NoteFaceCall("IHudWindows::TutorialNextPhase");
}

void CFakeHudWindows::TutorialRestartPhase()
{
    NoteFaceCall("IHudWindows::TutorialRestartPhase");
}

void CFakeHudWindows::TutorialLessonMenu()
{
    NoteFaceCall("IHudWindows::TutorialLessonMenu");
}

void CFakeHudWindows::BlinkFaqButton(int on)
{
    NoteFaceCall("IHudWindows::BlinkFaqButton", on);
}

void CFakeHudWindows::ShowHelpPointer(int help, int x, int y)
{
    NoteFaceCall("IHudWindows::ShowHelpPointer", help, x, y);
}

void CFakeHudWindows::ShowHelpWindow(int mode)
{
    NoteFaceCall("IHudWindows::ShowHelpWindow", mode);
}

void CFakeHudWindows::AskUnlockSecondaryPassword()
{
    NoteFaceCall("IHudWindows::AskUnlockSecondaryPassword");
}

void CFakeHudWindows::ShowCenterNotice(int image, int flag, float seconds, float fade)
{
    NoteFaceCall("IHudWindows::ShowCenterNotice", image, flag, seconds, fade);
}

int CFakeHudWindows::GetCenterNoticeImage() const
{
    return FaceAnswer<int>("IHudWindows::GetCenterNoticeImage", {});
}

void CFakeHudWindows::NotifyBonusStat(int points)
{
    NoteFaceCall("IHudWindows::NotifyBonusStat", points);
}

void CFakeHudWindows::ApplySecondaryPasswordResult(int unlock, int success)
{
    NoteFaceCall("IHudWindows::ApplySecondaryPasswordResult", unlock, success);
}

void CFakeHudWindows::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    NoteFaceCall("IHudWindows::ApplySecondaryPasswordUpdate", success, firstSet);
}

void CFakeHudWindows::ShowCouponButton()
{
    NoteFaceCall("IHudWindows::ShowCouponButton");
}

void CFakeHudWindows::HideCouponButton()
{
    NoteFaceCall("IHudWindows::HideCouponButton");
}

DWORD CFakeHudWindows::GetBlinkColor(float time, int mode, float period, float fade) const
{
    return FaceAnswer<DWORD>("IHudWindows::GetBlinkColor", {}, time, mode, period, fade);
}

void CFakeHudWindows::SetGaugePosition(int x, int y, int width, int shown)
{
    NoteFaceCall("IHudWindows::SetGaugePosition", x, y, width, shown);
}

void CFakeHudWindows::RenderWaitMark(float phase)
{
    NoteFaceCall("IHudWindows::RenderWaitMark", phase);
}

void CFakeHudWindows::StartCountdown(int32_t minutes, int32_t elapsed, const char* questName)
{
    NoteFaceCall("IHudWindows::StartCountdown", minutes, elapsed, questName);
}

void CFakeHudWindows::StopCountdown()
{
    NoteFaceCall("IHudWindows::StopCountdown");
}

float CFakeHudWindows::GetCountdownSeconds() const
{
    return FaceAnswer<float>("IHudWindows::GetCountdownSeconds", {});
}

int CFakeHudWindows::ScaleByEventBonus(int value) const
{
    return FaceAnswer<int>("IHudWindows::ScaleByEventBonus", value, value);
}

int CFakeHudWindows::IsCountdownRunning() const
{
    return FaceAnswer<int>("IHudWindows::IsCountdownRunning", 0);
}

void CFakeHudWindows::SetCountdownSeconds(float seconds)
{
    NoteFaceCall("IHudWindows::SetCountdownSeconds", seconds);
}

void CFakeHudWindows::SetMissionStartPrompt(int on)
{
    NoteFaceCall("IHudWindows::SetMissionStartPrompt", on);
}

void CFakeHudWindows::SetPendingMission(const CQuestInfo* quest)
{
    NoteFaceCall("IHudWindows::SetPendingMission", quest);
}

void CFakeHudWindows::SetMissionRefresh(int on)
{
    NoteFaceCall("IHudWindows::SetMissionRefresh", on);
}

void CFakeHudWindows::SetMissionActive(int on, uint32_t a, uint32_t b)
{
    NoteFaceCall("IHudWindows::SetMissionActive", on, a, b);
}

int CFakeHudWindows::IsMissionActive() const
{
    return FaceAnswer<int>("IHudWindows::IsMissionActive", {});
}

void CFakeHudWindows::RefreshAvailableMissions(int32_t level, int32_t quest)
{
    NoteFaceCall("IHudWindows::RefreshAvailableMissions", level, quest);
}

void CFakeHudWindows::UpdateMissionList(int32_t flag)
{
    NoteFaceCall("IHudWindows::UpdateMissionList", flag);
}

void CFakeHudWindows::ShowMissionMaster(int32_t a, int32_t b)
{
    NoteFaceCall("IHudWindows::ShowMissionMaster", a, b);
}

void CFakeHudWindows::SelectMissionOnMap(int32_t index)
{
    NoteFaceCall("IHudWindows::SelectMissionOnMap", index);
}

void CFakeHudWindows::RefreshMissionState()
{
    NoteFaceCall("IHudWindows::RefreshMissionState");
}

int32_t CFakeHudWindows::GetMissionQuestMap() const
{
    return FaceAnswer<int32_t>("IHudWindows::GetMissionQuestMap", {});
}

void CFakeHudWindows::OnMissionStarted(int32_t quest)
{
    NoteFaceCall("IHudWindows::OnMissionStarted", quest);
}

int CFakeHudWindows::IsMissionHelpOpen() const
{
    return FaceAnswer<int>("IHudWindows::IsMissionHelpOpen", {});
}

void CFakeHudWindows::NotifyMapLoaded(int mapNumber)
{
    NoteFaceCall("IHudWindows::NotifyMapLoaded", mapNumber);
}

void CFakeHudWindows::ResetMissionSelection()
{
    NoteFaceCall("IHudWindows::ResetMissionSelection");
}

void CFakeHudWindows::RefreshWarSignBoard()
{
    NoteFaceCall("IHudWindows::RefreshWarSignBoard");
}

void CFakeHudWindows::CloseAllWindows()
{
    NoteFaceCall("IHudWindows::CloseAllWindows");
}

void CFakeHudWindows::CloseByKind(int kind)
{
    NoteFaceCall("IHudWindows::CloseByKind", kind);
}

int CFakeHudWindows::GetVoiceMode() const
{
    return FaceAnswer<int>("IHudWindows::GetVoiceMode", 0);
}

void CFakeHudWindows::SetMusicEnabled(int enabled)
{
    NoteFaceCall("IHudWindows::SetMusicEnabled", enabled);
}

void CFakeHudWindows::OpenInventory(int open, int layout)
{
    NoteFaceCall("IHudWindows::OpenInventory", open, layout);
}

void CFakeHudWindows::ChangeCursorMode(int mode, int layout)
{
    NoteFaceCall("IHudWindows::ChangeCursorMode", mode, layout);
}

void CFakeHudWindows::RadarPassThrough()
{
    NoteFaceCall("IHudWindows::RadarPassThrough");
}

void CFakeHudWindows::OnItemUseTimer(int32_t skillNumber)
{
    NoteFaceCall("IHudWindows::OnItemUseTimer", skillNumber);
}

void CFakeHudWindows::NextQuickSlotPage()
{
    NoteFaceCall("IHudWindows::NextQuickSlotPage");
}

int32_t CFakeHudWindows::GetQuickSlotItem(int row, int slot) const
{
    return FaceAnswer<int32_t>("IHudWindows::GetQuickSlotItem", {}, row, slot);
}

void CFakeHudWindows::SetBuildingKind(int kind)
{
    NoteFaceCall("IHudWindows::SetBuildingKind", kind);
}

BOOL CFakeHudWindows::IsJoystickSetupOpen() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsJoystickSetupOpen", {});
}

void CFakeHudWindows::SaveJoystickSettings(const std::string& name)
{
    NoteFaceCall("IHudWindows::SaveJoystickSettings", name);
}

BOOL CFakeHudWindows::IsWarInfoVisible() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsWarInfoVisible", {});
}

int32_t CFakeHudWindows::SetWarInfoValue(int side)
{
    NoteFaceCall("IHudWindows::SetWarInfoValue", side);
    return FaceAnswer<int32_t>("IHudWindows::SetWarInfoValue", {}, side);
}

bool CFakeHudWindows::IsOperatorMap(uint16_t map) const
{
    return FaceAnswer<bool>("IHudWindows::IsOperatorMap", {}, map);
}

// Unless answered, as the game main does: whether the bound reject list holds the name.
bool CFakeHudWindows::IsRejectedName(const char* name) const
{
    const IRejectListWindow* rejects = faces::Window<&ISocialWindows::RejectListWindow>();
    return FaceAnswer<bool>("IHudWindows::IsRejectedName", rejects && name && rejects->Contains(name), name);
}

void CFakeHudWindows::AddSpeakerMessage(const char* text, int kind, int flag)
{
    NoteFaceCall("IHudWindows::AddSpeakerMessage", text, kind, flag);
}

void CFakeHudWindows::OnChatHotKey()
{
    NoteFaceCall("IHudWindows::OnChatHotKey");
}

void CFakeHudWindows::SetVoiceChatActive(int on)
{
    NoteFaceCall("IHudWindows::SetVoiceChatActive", on);
}

int CFakeHudWindows::IsVoiceChatActive() const
{
    return FaceAnswer<int>("IHudWindows::IsVoiceChatActive", {});
}

void CFakeHudWindows::SetVoiceVolume(int volume)
{
    NoteFaceCall("IHudWindows::SetVoiceVolume", volume);
}

int CFakeHudWindows::IsBlockingWindow() const
{
    return FaceAnswer<int>("IHudWindows::IsBlockingWindow", {});
}

void CFakeHudWindows::SetBlockingWindow(int on)
{
    NoteFaceCall("IHudWindows::SetBlockingWindow", on);
}

void CFakeHudWindows::ReleaseBlock()
{
    NoteFaceCall("IHudWindows::ReleaseBlock");
}

void CFakeHudWindows::RaiseBlock()
{
    NoteFaceCall("IHudWindows::RaiseBlock");
}

int CFakeHudWindows::SetToolTipText(int x, int y, const char* text)
{
    NoteFaceCall("IHudWindows::SetToolTipText", x, y, text ? text : "");
    return 1;
}

void CFakeHudWindows::ResetBlockCount()
{
    NoteFaceCall("IHudWindows::ResetBlockCount");
}

int CFakeHudWindows::GetBlockCount() const
{
    return FaceAnswer<int>("IHudWindows::GetBlockCount", 0);
}

int CFakeHudWindows::GetShopDialogState() const
{
    return FaceAnswer<int>("IHudWindows::GetShopDialogState", {});
}

int CFakeHudWindows::IsOptionWindowShown() const
{
    return FaceAnswer<int>("IHudWindows::IsOptionWindowShown", {});
}

void CFakeHudWindows::CloseCommunityAndOptionWindows()
{
    NoteFaceCall("IHudWindows::CloseCommunityAndOptionWindows");
}

void CFakeHudWindows::HideOptionWindow()
{
    NoteFaceCall("IHudWindows::HideOptionWindow");
}

bool CFakeHudWindows::HoldsJoystickCursor() const
{
    return FaceAnswer<bool>("IHudWindows::HoldsJoystickCursor", {});
}

int CFakeHudWindows::GetVerticalOffset() const
{
    return FaceAnswer<int>("IHudWindows::GetVerticalOffset", {});
}

int CFakeHudWindows::IsAltPick() const
{
    return FaceAnswer<int>("IHudWindows::IsAltPick", {});
}

int CFakeHudWindows::GetLayout() const
{
    return FaceAnswer<int>("IHudWindows::GetLayout", {});
}

int CFakeHudWindows::GetCursorMode() const
{
    return FaceAnswer<int>("IHudWindows::GetCursorMode", {});
}

ITEM_PANEL_LAYOUT& CFakeHudWindows::PanelLayout()
{
    NoteFaceCall("IHudWindows::PanelLayout");
    return m_PanelLayoutValue;
}

BOOL CFakeHudWindows::IsVoiceMenuShown() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsVoiceMenuShown", {});
}

BOOL CFakeHudWindows::HasItemAtCursor() const
{
    return FaceAnswer<BOOL>("IHudWindows::HasItemAtCursor", {});
}

BOOL CFakeHudWindows::WantsMenuButtonLayout() const
{
    return FaceAnswer<BOOL>("IHudWindows::WantsMenuButtonLayout", {});
}

void CFakeHudWindows::ClearHover()
{
    NoteFaceCall("IHudWindows::ClearHover");
}

int CFakeHudWindows::MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::MissionWindowProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::MissionWindowProc", {}, msg, wParam, lParam);
}

int CFakeHudWindows::LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::LayoutWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::LayoutWindows", {}, msg, wParam, lParam);
}

void CFakeHudWindows::RenderMissionWindow()
{
    NoteFaceCall("IHudWindows::RenderMissionWindow");
}

void CFakeHudWindows::RenderJoystickSetup()
{
    NoteFaceCall("IHudWindows::RenderJoystickSetup");
}

void CFakeHudWindows::RenderCommunityWindow()
{
    NoteFaceCall("IHudWindows::RenderCommunityWindow");
}

void CFakeHudWindows::RenderCharacterInfo()
{
    NoteFaceCall("IHudWindows::RenderCharacterInfo");
}

void CFakeHudWindows::RenderRankingWindow()
{
    NoteFaceCall("IHudWindows::RenderRankingWindow");
}

void CFakeHudWindows::RenderPanelWindows()
{
    NoteFaceCall("IHudWindows::RenderPanelWindows");
}

void CFakeHudWindows::RenderTooltips()
{
    NoteFaceCall("IHudWindows::RenderTooltips");
}

void CFakeHudWindows::RenderItemIconAtCursor()
{
    NoteFaceCall("IHudWindows::RenderItemIconAtCursor");
}

void CFakeHudWindows::LayoutMenuButtons()
{
    NoteFaceCall("IHudWindows::LayoutMenuButtons");
}

void CFakeHudWindows::RenderQuestProgress()
{
    NoteFaceCall("IHudWindows::RenderQuestProgress");
}

void CFakeHudWindows::RenderGaugeCaption()
{
    NoteFaceCall("IHudWindows::RenderGaugeCaption");
}

void CFakeHudWindows::RenderObserverView()
{
    NoteFaceCall("IHudWindows::RenderObserverView");
}

void CFakeHudWindows::TickLayout()
{
    NoteFaceCall("IHudWindows::TickLayout");
}

void CFakeHudWindows::OnFullInterfaceChanged()
{
    NoteFaceCall("IHudWindows::OnFullInterfaceChanged");
}
