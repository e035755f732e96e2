/*
 * Runs the operator's two panels, the talk box and the guide, and feeds the talk box with notices
 * about missions, wars and strategic points. Bits in m_nMode decide which panel is ticked, drawn
 * and given input. A notice replaces the old lines, may set a title and a delay, and then opens
 * the panel; the talk bit goes on only while the operator option is on. Voices wait in one shared
 * slot that TickState empties. TickState also carries strategic points along: held back until the
 * server time is known, counted down, announced once near the end and removed.
 */
#include "windows/tutorial/OperatorWindow.h"

#include "core/FixedField.h"
#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/InterfaceManager.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "platform/ByteReader.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "windows/tutorial/TutorialGuide.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kOperatorNoNation = 0x01, kOperatorBcu = 0x02, kOperatorAni = 0x04;
constexpr float kOperatorVoiceDelay = 1.0f;
// The talk box's second timer: opening resets its display time, so the short notices wait before
// they slide up.
constexpr float kOperatorShortDelay = 5.0f;
constexpr int64_t kOperatorPointHour = 3600;
// Ten minutes in seconds. The text and title in AnnouncePointExpiring spell out the same 10 and
// must change with it.
constexpr float kOperatorPointWarning = 600.0f;
constexpr size_t kOperatorMapNameOffset = 6, kOperatorMapNameWidth = 40;
constexpr const char* kOperatorRemainingTitle = "剩余时间   %02d:%02d";

// Without gear the result is 0, which matches none of the nation bits.
uint8_t OperatorInfluence()
{
    return g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
}

std::string OperatorMapName(uint16_t map)
{
    const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
    if (!info) return {};
    orv::ByteReader record(info, sizeof(MAP_INFO));
    // The name is read by position, bytes 6 to 45 of the record. An unknown map has already
    // returned an empty name.
    record.skip(kOperatorMapNameOffset);
    return record.readFixedString(kOperatorMapNameWidth);
}

// Fills now either way. The time counts as unknown while year, month, day and minute are all zero.
bool OperatorServerClockKnown(CDateTime& now)
{
    GetServerTime(now);
    return now.Year != 0 || now.Month != 0 || now.Day != 0 || now.Minute != 0;
}

// Without an interface manager the option counts as off, so the notices that test it show nothing.
int OperatorOptionOn()
{
    IInterfaceManager* manager = faces::InterfaceManager();
    return manager ? manager->GetOperatorOption() : 0;
}

// Inside a building the announcer stands still: no voice, no notice, no strategic point counts down.
bool OperatorInBuilding()
{
    const IInterfaceManager* manager = faces::InterfaceManager();
    return manager && manager->IsInBuilding();
}
} // namespace

COperatorWindow::COperatorWindow() = default;

COperatorWindow::~COperatorWindow()
{
    COperatorWindow::DeleteDeviceObjects();
}

HRESULT COperatorWindow::InitDeviceObjects()
{
    // On a repeated call the children are kept and only their device objects are dropped, before
    // the archive is replaced below.
    if (m_pTalkWindow) m_pTalkWindow->DeleteDeviceObjects();
    if (m_pGuideWindow) m_pGuideWindow->DeleteDeviceObjects();
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "operator.tex");
    OpenArchive(path.c_str());
    // Each child gets a reference to this window; the talk box uses it to switch itself off.
    if (!m_pTalkWindow) m_pTalkWindow = AddNewChild<COperatorTalkWindow>(*this);
    if (!m_pGuideWindow) m_pGuideWindow = AddNewChild<CTutorialGuide>(*this);
    m_pTalkWindow->InitDeviceObjects();
    m_pGuideWindow->InitDeviceObjects();
    return S_OK;
}

HRESULT COperatorWindow::DeleteDeviceObjects()
{
    // The base class runs while the children are still attached. Their pointers are nulled after
    // removal because the other methods test them before use.
    CUIWindow::DeleteDeviceObjects();
    if (m_pTalkWindow) RemoveChild(m_pTalkWindow);
    if (m_pGuideWindow) RemoveChild(m_pGuideWindow);
    m_pTalkWindow = nullptr;
    m_pGuideWindow = nullptr;
    return S_OK;
}

void COperatorWindow::OpenArchive(const char* path)
{
    // Assigning the new archive destroys the previous one.
    m_pOperatorArchive = std::make_unique<CGameData>();
    m_pOperatorArchive->SetFile(path, 0, nullptr, 0, 1);
}

CGameDataEntry* COperatorWindow::FindImage(std::string_view name) const
{
    return m_pOperatorArchive ? m_pOperatorArchive->Find(name) : nullptr;
}

// Only kind 4 uses the text. A kind outside 1 to 8 still turns the guide on, with the page it
// already had. Turning it off only clears the bit.
void COperatorWindow::ShowOperatorText(int on, int kind, const char* text)
{
    if (!on)
    {
        m_nMode &= ~(1 << MODE_GUIDE);
        return;
    }
    m_nMode |= 1 << MODE_GUIDE;
    CTutorialGuide* guide = m_pGuideWindow;
    if (!guide) return;
    switch (kind)
    {
    case 1:
        guide->ShowWelcomePage();
        break;
    case 2:
        guide->ShowSuccessPage();
        break;
    case 3:
        guide->ShowFailurePage();
        break;
    case 4:
        guide->ShowTextPage(text);
        break;
    case 5:
        guide->ShowRewardPage();
        break;
    case 6:
    case 7:
        guide->ShowCityWelcomePage(kind);
        break;
    case 8:
        guide->ShowLessonsLockedPage();
        break;
    default:
        break;
    }
}

void COperatorWindow::OnGuideKind(int kind)
{
    // 6 and 7 are the city welcome pages of ShowOperatorText; other kinds change nothing here.
    if (kind != 6 && kind != 7) return;
    m_nMode &= ~(1 << MODE_GUIDE);
    // The mission offered with the welcome waited for it to close.
    IMissionWindow* mission = faces::Window<&IMissionWindows::MissionWindow>();
    // A quest number of 0 means that none is waiting.
    if (const int32_t quest = mission ? mission->GetPendingPopupQuest() : 0) mission->ShowMissionPopup(1, quest);
}

// Switching on while the option is off clears the bit instead, which also hides a notice that was
// still up.
void COperatorWindow::SetEnabled(int on)
{
    if (on && OperatorOptionOn())
        m_nMode |= 1 << MODE_TALK;
    else
        m_nMode &= ~(1 << MODE_TALK);
}

// Starts the guide's delayed closing and refreshes the missions for the pilot's level. Each half
// is skipped when its object is missing.
void COperatorWindow::EndVoice()
{
    if (m_pGuideWindow) m_pGuideWindow->CloseAfterDelay();
    if (IMissionWindows* missions = faces::Missions(); missions && g_pMyGear)
        missions->RefreshAvailableMissions(g_pMyGear->Pilot().Level(), -1);
}

void COperatorWindow::TickState(int state)
{
    if (OperatorInBuilding()) return;
    const float elapsed = GetAppElapsedTime();
    // Zero or more means the delay is still running. The voice is queued in the one frame that
    // takes it below zero; the negative value then keeps this block idle until the next SetVoice.
    if (m_fVoiceDelay >= 0.0f)
    {
        m_fVoiceDelay -= elapsed;
        if (m_fVoiceDelay < 0.0f && std::strlen(m_szVoice) > 1)
        {
            AppQueueVoice(m_szVoice, m_szVoiceFallback);
            m_szVoice[0] = m_szVoiceFallback[0] = '\0';
        }
    }
    // The talk box runs whatever the state is, the guide only in the field.
    if (IsModeSet(MODE_TALK) && m_pTalkWindow) m_pTalkWindow->Tick();
    if (state == GAME_STATE_FIELD && IsModeSet(MODE_GUIDE) && m_pGuideWindow) m_pGuideWindow->Tick();
    FlushDeferredNotices();
    UpdateStrategicPoints(elapsed);
}

void COperatorWindow::RenderGuide()
{
    if (GetAppGameState() == GAME_STATE_FIELD && IsModeSet(MODE_GUIDE) && m_pGuideWindow) m_pGuideWindow->Render();
}

void COperatorWindow::RenderTalk()
{
    if (IsModeSet(MODE_TALK) && m_pTalkWindow) m_pTalkWindow->Render();
}

// The guide gets input before the talk box. A 2 from either means the input was used and stops it
// there.
int COperatorWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsModeSet(MODE_GUIDE) && m_pGuideWindow && m_pGuideWindow->WndProc(msg, wParam, lParam) == 2) return 2;
    if (IsModeSet(MODE_TALK) && m_pTalkWindow && m_pTalkWindow->WndProc(msg, wParam, lParam) == 2) return 2;
    return 1;
}

// There is one slot, so a new voice replaces one still waiting and restarts the one-second delay.
// With the ANI bit set and the other two clear, op_mission_end becomes op_mission_end_ANI and the
// plain name is the fallback.
void COperatorWindow::SetVoice(const char* base)
{
    const uint8_t influence = OperatorInfluence();
    const bool ani = (influence & kOperatorAni) && !(influence & (kOperatorNoNation | kOperatorBcu));
    CopyGbkText(m_szVoice, sizeof(m_szVoice), ani ? orv::Format("%s_ANI", base) : std::string(base));
    CopyGbkText(m_szVoiceFallback, sizeof(m_szVoiceFallback), base);
    m_fVoiceDelay = kOperatorVoiceDelay;
}

void COperatorWindow::OpenTalk(int mode)
{
    if (m_pTalkWindow) m_pTalkWindow->Open(mode);
    SetEnabled(1);
}

void COperatorWindow::ShowText(const char* text)
{
    // Tested before anything is cleared, so with the option off the panel keeps its old lines.
    if (!OperatorOptionOn() || !m_pTalkWindow) return;
    m_pTalkWindow->ClearText();
    m_pTalkWindow->SetText(text);
    OpenTalk(0);
}

void COperatorWindow::ShowTextList(std::span<const std::string> texts)
{
    if (!OperatorOptionOn() || !m_pTalkWindow) return;
    m_pTalkWindow->ClearText();
    // SetText appends, so the entries stack up in order, and the single Open afterwards sizes the
    // scroll bar for all of them.
    for (const std::string& text : texts) m_pTalkWindow->SetText(text.c_str());
    OpenTalk(0);
}

void COperatorWindow::ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                                          std::span<const std::pair<int32_t, int32_t>> items)
{
    if (!OperatorOptionOn() || !m_pTalkWindow) return;
    m_pTalkWindow->ClearText();
    // One non-zero reward is enough for the detailed form: experience 0, bonus 2 and no items
    // gives the heading and the bonus line.
    if (experience != 0 || bonusPoints != 0 || !items.empty())
    {
        m_pTalkWindow->SetText("任务完成.奖励已支付到道具栏.");
        if (experience > 0) m_pTalkWindow->SetText(orv::Format("获得%d经验值", experience).c_str());
        if (bonusPoints != 0) m_pTalkWindow->SetText(orv::Format("奖励属性点%d个", bonusPoints).c_str());
        for (const auto& [itemNumber, count] : items)
        {
            const ITEM_INFO* info = g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
            // An item the info cache does not know is left out; the rest are still listed.
            if (!info) continue;
            // One byte longer than the field, so a name that fills it still gets its terminating
            // zero.
            char name[sizeof(info->ItemName) + 1] = {};
            CopyGbkText(name, sizeof(name), FixedFieldText(info->ItemName));
            m_pTalkWindow->SetText(orv::Format("支付%s %d", name, count).c_str());
        }
        SetVoice("op_mission_end");
    }
    else
    {
        m_pTalkWindow->SetText("任务完成. ");
        SetVoice("op_mission_end2");
    }
    OpenTalk(0);
}

void COperatorWindow::ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp, int remainingChanges)
{
    if (!OperatorOptionOn() || !m_pTalkWindow) return;
    const uint8_t influence = OperatorInfluence();
    // The sentence is told from the pilot's side, own nation first, so a pilot without a nation
    // gets no notice.
    if (influence & kOperatorNoNation) return;
    const char *own = nullptr, *other = nullptr;
    if (influence & kOperatorAni)
    {
        own = "艾林顿";
        other = "本杰明";
    }
    else if (influence & kOperatorBcu)
    {
        own = "本杰明";
        other = "艾林顿";
    }
    else
        return;
    std::string line;
    if (giveUp)
        line = orv::Format("\\y%s国家\\y向 \\y%s国家\\y放弃宣告 (剩余修改次数为%d次)", own, other,
                           static_cast<uint8_t>(remainingChanges));
    else
    {
        std::string date;
        // Unpacked from the low end as 16, 8 and 8 bits: 0x0F0807D8 gives 2008, 8 and 15.
        FormatDate(static_cast<int>(packedDate & 0xFFFF), static_cast<int>((packedDate >> 16) & 0xFF),
                   static_cast<int>(packedDate >> 24), date, FALSE);
        // The hour is in the low byte of the time and the minute in the next: 0x1E14 prints as
        // 20:30.
        line = orv::Format("\\y%s国家在\\y向\\y%s国家\\y在\\c%s %02d:%02d\\c发布宣告 (剩余修改次数为%d次)", own, other,
                           date.c_str(), static_cast<int>(packedTime & 0xFF), static_cast<int>((packedTime >> 8) & 0xFF),
                           static_cast<uint8_t>(remainingChanges));
    }
    m_pTalkWindow->ClearText();
    m_pTalkWindow->SetText(line.c_str());
    OpenTalk(1);
}

void COperatorWindow::ShowMothershipNotice(uint8_t side, int first, int second)
{
    if (!OperatorOptionOn() || !m_pTalkWindow) return;
    // At 2 and 0, shown as 02:00, the panel slides up at once; other times wait five seconds. Open
    // leaves the delay alone, so it can be set beforehand.
    if (!(first == 2 && second == 0)) m_pTalkWindow->SetOpenDelay(kOperatorShortDelay);
    // Side 10 counts as BCU and any other value as ANI, for the voice, the name and the place
    // alike.
    const bool bcu = side == 10;
    const uint8_t influence = OperatorInfluence();
    SetVoice(influence & (kOperatorNoNation | kOperatorBcu | kOperatorAni) ? (bcu ? "op_war_bcu" : "op_war_ani") : "");
    m_pTalkWindow->ClearText();
    m_pTalkWindow->SetText(
        orv::Format("%s势力战舰在%s出现.", bcu ? "本杰明" : "艾林顿", bcu ? "泰澜丛林" : "列娜海岸").c_str());
    m_pTalkWindow->SetTitle(orv::Format(kOperatorRemainingTitle, first, second).c_str());
    OpenTalk(1);
}

void COperatorWindow::ShowStrategicPointNotice(int32_t mapNumber, int32_t territoryMap, const char* text,
                                               const CDateTime& end)
{
    DEFERRED_POINT_NOTICE notice{mapNumber, territoryMap, {}, end};
    // The notice may have to wait longer than the caller's text exists, so it keeps its own copy,
    // limited in length by this buffer.
    char bounded[NOTICE_TEXT_SIZE];
    CopyGbkText(bounded, sizeof(bounded), text ? text : "");
    notice.Text = bounded;
    CDateTime now;
    // The remaining time cannot be worked out without the server time, so until then the notice
    // waits for FlushDeferredNotices.
    if (OperatorServerClockKnown(now))
        AddStrategicPoint(notice);
    else
        m_DeferredNotices.push_back(std::move(notice));
}

void COperatorWindow::AddStrategicPoint(const DEFERRED_POINT_NOTICE& notice)
{
    // Territory maps outside 1000 to 2999 leave no trace: no point, no panel, no voice.
    if (notice.TerritoryMap < 1000 || notice.TerritoryMap > 2999) return;
    SetVoice("op_war_point_1_1");
    CDateTime now;
    GetServerTime(now);
    // A point stands for an hour past End. If End lies 600 seconds back, 3000 seconds remain and
    // the title shows 00:50. If End is still ahead, the value is cut to 3600 and the title shows
    // 01:00.
    int64_t remaining = notice.End.DiffSeconds(now) + kOperatorPointHour;
    if (remaining < 0) return;
    remaining = std::min(remaining, kOperatorPointHour);
    // Stored before the panel is tested, since the countdown works without one.
    m_StrategicPoints.push_back({static_cast<uint16_t>(notice.MapNumber), static_cast<float>(remaining), 0,
                                 notice.End, static_cast<uint16_t>(notice.TerritoryMap)});
    if (!m_pTalkWindow) return;
    // The full hour opens at once; a point whose hour is already running waits five seconds.
    if (remaining != kOperatorPointHour) m_pTalkWindow->SetOpenDelay(kOperatorShortDelay);
    m_pTalkWindow->ClearText();
    m_pTalkWindow->SetText(notice.Text.c_str());
    m_pTalkWindow->SetTitle(orv::Format(kOperatorRemainingTitle, static_cast<int>(remaining / 3600),
                                        static_cast<int>((remaining % 3600) / 60))
                                .c_str());
    m_pTalkWindow->Open(1);
    // The option is applied only here, so the point is counted down even when its notice may not
    // be shown.
    SetEnabled(1);
}

void COperatorWindow::FlushDeferredNotices()
{
    CDateTime now;
    if (m_DeferredNotices.empty() || !OperatorServerClockKnown(now)) return;
    // The member list is emptied before the loop, and the notices keep their order. With several
    // waiting, each is passed on, but the panel ends up with the last one accepted.
    std::vector<DEFERRED_POINT_NOTICE> kept = std::exchange(m_DeferredNotices, {});
    for (const DEFERRED_POINT_NOTICE& notice : kept) AddStrategicPoint(notice);
}

void COperatorWindow::UpdateStrategicPoints(float elapsed)
{
    bool removed = false;
    for (auto it = m_StrategicPoints.begin(); it != m_StrategicPoints.end();)
    {
        it->Remaining -= elapsed;
        if (it->Remaining < 0.0f)
        {
            // erase returns the entry after the removed one, so the loop must not advance again.
            it = m_StrategicPoints.erase(it);
            removed = true;
            continue;
        }
        if (it->Remaining < kOperatorPointWarning && !it->Warned)
        {
            // Warned limits this to one notice per point. The call below does not change
            // m_StrategicPoints, so the iterator stays valid.
            it->Warned = 1;
            AnnouncePointExpiring(it->MapNumber);
        }
        ++it;
    }
    // The nation building lists the points still standing beside the server's results.
    if (IInterfaceManager* manager = faces::InterfaceManager(); removed && manager) manager->UpdateCityNpcWindow();
}

// Replaces whatever notice the panel holds, even one still sliding up. SetEnabled then decides by
// the option whether it shows.
void COperatorWindow::AnnouncePointExpiring(uint16_t mapNumber)
{
    if (m_pTalkWindow)
    {
        m_pTalkWindow->ClearText();
        m_pTalkWindow->SetText(
            orv::Format("\\c%s\\c的战略点在\\y10分\\y 后消失。", OperatorMapName(mapNumber).c_str()).c_str());
        m_pTalkWindow->SetTitle(orv::Format(kOperatorRemainingTitle, 0, 10).c_str());
        m_pTalkWindow->Open(1);
    }
    SetEnabled(1);
    SetVoice("op_war_point_1_2");
}

void COperatorWindow::RemoveStrategicPoint(uint16_t mapNumber)
{
    // AddStrategicPoint does not look for duplicates, so several entries may match; each of them
    // goes.
    std::erase_if(m_StrategicPoints, [mapNumber](const STRATEGIC_POINT& point) { return point.MapNumber == mapNumber; });
}

bool COperatorWindow::IsStrategicPointMap(uint16_t mapNumber) const
{
    // A point's map record also names the maps that belong to it.
    return std::any_of(m_StrategicPoints.begin(), m_StrategicPoints.end(),
                       [mapNumber](const STRATEGIC_POINT& point)
                       {
                           // A point without a map record is passed over, and with no points the
                           // answer is false.
                           const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(point.MapNumber) : nullptr;
                           return info && MapInfoNamesMap(*info, mapNumber);
                       });
}

// An index out of range leaves the three outputs as they were, so the caller must give them values
// first. Removing a point shifts the ones after it, so an index holds only until the list next
// changes.
void COperatorWindow::GetStrategicPoint(int index, uint16_t& mapNumber, CDateTime& end, uint16_t& territoryMap) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_StrategicPoints.size()) return;
    const STRATEGIC_POINT& point = m_StrategicPoints[static_cast<size_t>(index)];
    mapNumber = point.MapNumber;
    end = point.End;
    territoryMap = point.TerritoryMap;
}
