// The actions of the city-war, nation, arena, quest, joystick-file and music-player boxes.
#include "interface/MessageBoxActionsInternal.h"

#include "core/DateTime.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "data/QuestManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HandlerServices.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/WarWindows.h"
#include "net/FieldSocketManager.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace msgbox
{
namespace
{
// The limit is inclusive and counts the bytes of the typed text, so 30 are accepted and 31
// refused.
constexpr size_t kCouponLimit = 30;
constexpr size_t kPatternLimit = 259;

// The own formation's flight is suspended while the pilot leads it.
void SuspendLedFormation()
{
    CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
    if (formation && formation->IsFlightActive() && formation->GetOwnRole() == 1) formation->SuspendFlightFormation(0);
}

// The city window's current entry is cleared as soon as the request is handed over, without
// waiting for an answer. The formation flight is suspended last, and only if the pilot leads it.
void DiscardQuest(CMessageBox& box)
{
    Deliver(FIELD_SEND, FieldRequests::QuestDiscardQuest(box.m_nParam1));
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->ClearCurrentQuestEntry();
    SuspendLedFormation();
}

void StartMissionFromBox(CMessageBox& box)
{
    if (IMissionWindow* missions = faces::Window<&IMissionWindows::MissionWindow>()) missions->StartMission(box.m_nParam1);
}

void StartCouponQuest(CMessageBox& box)
{
    const std::string coupon = box.GetTypedText();
    // An empty or overlong coupon is refused here with a warning line, so no quest start is
    // requested for it.
    if (coupon.empty() || coupon.size() > kCouponLimit)
    {
        AddLine("礼券编号输入错误", kWarningColour);
        return;
    }
    if (g_pQuestManager) g_pQuestManager->RequestQuestStart(box.m_nParam1, 0, 0, coupon.c_str());
}

// The team password goes to the team list window alone.
void JoinArenaTeam(CMessageBox& box)
{
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    if (IArenaTeamListWindow* teams = city ? city->GetArenaTeamListWindow() : nullptr)
        teams->EnterTeam(box.GetTypedText().c_str());
}

// The confirming half of type 104; RefuseArena is its counterpart in the table below. Either
// window may be absent, and then its step is skipped.
void EnterArena(CMessageBox&)
{
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->RefreshBuildingButtons();
    if (IArenaSwitch* arena = faces::Handlers<IArenaSwitch>()) arena->ConfirmArenaMove();
}

// Refusing the arena leaves the team, unless the pilot is already connected to the arena.
void RefuseArena(CMessageBox&)
{
    // A pilot already connected keeps the team, so refusing then changes nothing.
    if (g_pFieldSocketManager && g_pFieldSocketManager->IsArenaConnected() == 1) return;
    if (IArenaOverlay* overlay = faces::Window<&IWarWindows::ArenaOverlay>())
        overlay->RequestLeaveTeam(overlay->GetTeamMode());
}

// Candidate and vote key are both read from the nation window, so nothing is sent without it.
void Vote(CMessageBox&)
{
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    const INationWindow* nation = city ? city->GetNationWindow(CITY_BUILDING_NATION) : nullptr;
    if (!nation) return;
    Deliver(FIELD_SEND, FieldRequests::CityPollVote(nation->GetInfoCandidate(), nation->GetVoteKey(),
                                                    Own() ? Own()->CharacterUniqueNumber : 0u));
}

// Shared by types 133 and 134. The request permission is withdrawn before the message goes out,
// and this function does not give it back. Without the declaration window the side is sent as 0.
void Declare(const CDateTime& date, uint32_t giveUp)
{
    SetRequestAllowed(false);
    const IWarDeclarationWindow* window = faces::Window<&IWarWindows::WarDeclarationWindow>();
    Deliver(FIELD_SEND,
            FieldRequests::InfoDeclarationMsWarSet(window ? window->GetSide() : uint8_t{0}, date, giveUp));
}

// Copies raw bytes over the date, so CDateTime must stay trivially copyable and no larger than
// eight bytes; a larger one would read past the array.
CDateTime DateOf(const uint8_t (&bytes)[8])
{
    CDateTime date;
    std::memcpy(&date, bytes, sizeof(date));
    return date;
}

void GiveUpDeclaration(CMessageBox&)
{
    static constexpr uint8_t kNoDate[8] = {};
    Declare(DateOf(kNoDate), 1);
}

void SendDeclaration(CMessageBox&)
{
    const IWarDeclarationWindow* window = faces::Window<&IWarWindows::WarDeclarationWindow>();
    const CDateTime date = window ? window->GetChosenTime() : CDateTime{};
    // A chosen time with year 0 means no time was picked, and the message then goes out as giving
    // up, with the flag at 1.
    Declare(date, date.Year == 0 ? 1 : 0);
}

// Year, month, day, hour, minute: negative when a is earlier.
int CompareToMinute(const CDateTime& a, const CDateTime& b)
{
    // The most significant field comes first and the first difference decides: 31 May 23:59
    // against 1 June 00:00 of the same year gives -1 at the month, before the days are compared.
    // Seconds are left out.
    const int fields[2][5] = {{a.Year, a.Month, a.Day, a.Hour, a.Minute}, {b.Year, b.Month, b.Day, b.Hour, b.Minute}};
    for (int i = 0; i < 5; ++i)
        if (fields[0][i] != fields[1][i]) return fields[0][i] < fields[1][i] ? -1 : 1;
    return 0;
}

// Type 67 takes its twelve digits YYYYMMDDhhmm through a text input: a 32-bit number cannot
// hold them.
void SetWarTime(CMessageBox& box)
{
    const std::string digits = box.GetTypedText();
    // The raw input must be exactly one character longer than the twelve digits GetTypedText
    // returns. The cast is needed because isdigit is undefined for negative char values.
    const bool twelveDigits = std::strlen(box.m_szInput) == 13 && digits.size() == 12 &&
                              std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!twelveDigits)
    {
        AddLine("日期输入错误", kHintColour);
        return;
    }
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    const ICityWarManageWindow* cityWar = city ? city->GetCityWarWindow() : nullptr;
    // The permitted range comes from this window, so without it the time cannot be checked and
    // nothing is sent.
    if (!cityWar) return;
    const CDateTime earliest = cityWar->GetEarliestDefence();
    CDateTime latest = earliest;
    latest.AddSpan(0, 0, 0, 4, 0, 0);
    // The digit check above keeps stoi from throwing. 202406151830 splits into 2024, 6, 15, 18 and
    // 30; leading zeros are harmless because stoi reads base ten.
    const auto part = [&](size_t at, size_t length) { return std::stoi(digits.substr(at, length)); };
    CDateTime date;
    date.Set(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), 0);
    const int fromEarliest = CompareToMinute(date, earliest);
    // The typed time has no seconds. If the earliest is 18:30:20, then 18:30 lies before it and is
    // refused, and 18:31 is the first accepted; at 18:30:00 exactly, 18:30 passes.
    const bool early = fromEarliest < 0 || (fromEarliest == 0 && earliest.Second > 0);
    if (early || CompareToMinute(date, latest) > 0)
    {
        AddLine("日期输入错误", kHintColour);
        return;
    }
    Deliver(FIELD_SEND, FieldRequests::CityWarSetSettingTime(date));
}

void SaveJoystickSettings(CMessageBox& box)
{
    const std::string name = box.GetTypedText();
    // The name must be a bare file name, as IsPlainFileName defines it, before it reaches the city
    // windows.
    if (!IsPlainFileName(name))
    {
        AddLine("文件名错误", kWarningColour);
        return;
    }
    if (ICityWindows* city = faces::City()) city->SaveJoystickSettings(name);
}

void SearchMusicFolder(CMessageBox& box)
{
    std::string typed = box.GetTypedText();
    std::replace(typed.begin(), typed.end(), '/', '\\');
    // An empty input searches the current folder through the pattern .\*.mp3, while music/new
    // becomes music\new\*.mp3. The length limit is applied after the suffix is added, so it covers
    // the whole pattern.
    const std::string pattern = typed.empty() ? std::string(1, '.') : typed;
    if (IMusicPlayerWindow* player = faces::Window<&ICityWindows::MusicPlayerWindow>())
        player->SearchPlayList((pattern + "\\*.mp3").substr(0, kPatternLimit));
}

// Each row holds a box type, its confirming action and its refusing action. Only type 104 has
// something to do on refusal.
const CUSTOM_ACTION kOtherActions[] = {
    {50, DiscardQuest, nullptr},
    {67, SetWarTime, nullptr},
    {73, StartCouponQuest, nullptr},
    {78, SearchMusicFolder, nullptr},
    {85, StartMissionFromBox, nullptr},
    {103, JoinArenaTeam, nullptr},
    {104, EnterArena, RefuseArena},
    {110, Vote, nullptr},
    {128, SaveJoystickSettings, nullptr},
    {133, GiveUpDeclaration, nullptr},
    {134, SendDeclaration, nullptr},
};
} // namespace

std::span<const CUSTOM_ACTION> OtherBoxActions()
{
    // The span does not own the rows; it stays valid because the table has static storage.
    return kOtherActions;
}
} // namespace msgbox
