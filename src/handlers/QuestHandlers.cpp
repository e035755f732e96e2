// The quest answers of the field server: quests started, finished, given up, the pilot's quest list
// and monster counters at game start, and the help requests of formation members and mission
// masters.
#include "handlers/QuestHandlers.h"

#include "data/GameRules.h"
#include "data/ItemStore.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/CharacterWindows.h"
#include "faces/GameState.h"
#include "handlers/CargoWarning.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Read as 0x00BBGGRR, the order ReportKind::Line gives: blue FF, green B4, red FF. It equals
// COLOR_SYSTEM_LINE, so quest lines look like the client's other notices.
constexpr uint32_t kQuestLineColour = 0xFFB4FF;
constexpr uint8_t kStartNeedsCoupon = 5; // QUEST_START_TYPE whose start text the entry keeps
constexpr size_t kStartTextSize = 24;
// Index and state take the first 4 + 1 bytes of the entry, so Rest begins at offset 5 and 5 + 11
// gives 16.
constexpr size_t kStartTextInRest = 11; // offset 16 of the character quest entry
constexpr int kPartyWarpBox = 97;
constexpr int kMissionMasterHelpBox = 130;
constexpr int kMissionMasterHelpSeconds = 10;
// The first level that no longer counts as new: the test is "less than", so a pilot of level 5
// still gets the help pointer and one of level 6 does not.
constexpr int kNewPilotLevel = 6;
void ShowServerInfoAgain()
{
    if (ICharacterInfoWindow* info = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        info->ShowServerInfo(-1);
}

void UpdateMissionList()
{
    if (IMissionWindows* missions = faces::Missions()) missions->UpdateMissionList(0);
}

void ShowCompletableNotice(int value = 0)
{
    if (IHudWindows* main = faces::Hud()) main->ShowCenterNotice(0, value, 8.0f, 2.0f);
}

// Quests without a time limit start no countdown. The limit goes on in minutes and elapsed exactly
// as the quest entry holds it; nothing is converted here.
void StartCountdown(const CQuestInfo& quest, int32_t elapsed)
{
    if (IMissionWindows* missions = faces::Missions(); missions && quest.TIME_LIMIT_IN_MINUTES > 0)
        missions->StartCountdown(quest.TIME_LIMIT_IN_MINUTES, elapsed, quest.QUEST_NAME);
}

// StopCountdown on the window names no quest, so the limit is tested first: without that test,
// finishing or dropping an untimed quest would also stop the countdown of a timed one. A null
// quest is accepted, because callers may hold an index that has no definition.
void StopCountdown(const CQuestInfo* quest)
{
    if (IMissionWindows* missions = faces::Missions(); missions && quest && quest->TIME_LIMIT_IN_MINUTES > 0)
        missions->StopCountdown();
}

// The success notice follows a quest that pays something the pilot sees at once.
bool PaysVisibleReward(const CQuestInfo& quest)
{
    return quest.C_PAY_EXPERIENCE != 0 || quest.C_PAY_LEVEL != 0 || quest.C_PAY_BONUS_STAT != 0 ||
           quest.C_PAY_FAME != 0 || quest.C_PAY_STATUS != 0 || quest.C_PAY_PROPENSITY != 0 ||
           !quest.C_PAY_ITEM.empty();
}

CHARACTER_QUEST NewQuestEntry(int32_t index, uint8_t state)
{
    // The empty braces zero the whole record, so Rest reads as no elapsed time and no start text
    // until a caller fills it.
    CHARACTER_QUEST entry{};
    entry.QuestIndex = index;
    entry.QuestState = state;
    return entry;
}

void RemoveMonsterCounters(CQuestManager& manager, int32_t quest)
{
    // Drops every counter of the quest, whichever monster it counts, and leaves those of other
    // quests alone.
    std::erase_if(manager.m_MonsterCounts, [quest](const QUEST_MONSTER_COUNT& c) { return c.QuestIndex == quest; });
}

// The quest page of an entered mission building follows every change of the pilot's quests.
void RefillCityQuestPage()
{
    // Does nothing outside a city window or in a building without quests, so callers may use it
    // after any change to the list. The change must come first, as the page is filled from the
    // quest manager at the time of the call.
    const ICityWindow* city = g_pInterface ? g_pInterface->GetCityWindow() : nullptr;
    if (city && g_pQuestManager && IsQuestBuilding(city->GetCurrentBuildingKind()))
        g_pQuestManager->FillQuestList(city->GetBuildingNpc());
}

const char* FormationMemberName(uint32_t characterNumber)
{
    // Falls back to an empty string, never null, because the result goes straight into a %s. A
    // found name points into the member's own record and is meant for use at once, not for
    // keeping.
    if (!g_pMyGear || !g_pMyGear->GetFormation()) return "";
    const FORMATION_MEMBER* member = g_pMyGear->GetFormation()->FindMember(characterNumber);
    return member ? member->Record.CharacterName : "";
}
} // namespace

// Handles the answer to a quest start. A quest already in the list is set back in progress and its
// countdown resumes from the stored time; a new one gets a fresh entry and then whatever its end
// type calls for. A refused start, or an index without a definition, changes no entry and only
// reaches the completable check at the end.
void CQuestHandlers::FieldSocketQuestRequestStartResult(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    const auto result = reader.read<uint8_t>();
    // Index (4), result (1) and these 11 bytes put the text at offset 16, the same place it has in
    // a quest entry. With 24 bytes of text and two 4-byte numbers the message needs 48 bytes.
    reader.skip(11);
    const std::span<const uint8_t> text = reader.take(kStartTextSize);
    const auto missionA = reader.read<uint32_t>();
    const auto missionB = reader.read<uint32_t>();
    // One test covers all the reads above, so none of the values, the text span above all, may be
    // used before it.
    if (!reader.ok())
    {
        DbgOut("T_FC_QUEST_REQUEST_START_RESULT of %zu bytes dropped: too short\n", body.size());
        return;
    }
    const CQuestInfo* quest = m_pQuestManager ? m_pQuestManager->FindQuestInfo(index) : nullptr;
    if (result == 1 && quest)
    {
        if (const CHARACTER_QUEST* held = m_pQuestManager->FindCharacterQuest(index))
        {
            // Works on a copy so that Rest, with its elapsed time, is carried over and only the
            // state changes.
            CHARACTER_QUEST entry = *held;
            entry.QuestState = QUEST_STATE_IN_PROGRESS;
            m_pQuestManager->AddCharacterQuest(entry);
            int32_t elapsed = 0;
            // Rest is plain bytes, so the number is copied out rather than read through a cast
            // pointer. Its place in the entry is 5 + 3 = 8.
            std::memcpy(&elapsed, entry.Rest + 3, sizeof(elapsed));
            StartCountdown(*quest, elapsed);
        }
        else
        {
            CHARACTER_QUEST entry = NewQuestEntry(index, QUEST_STATE_IN_PROGRESS);
            // The coupon number typed at the start fills the entry's whole text field, as the
            // quest list at game start brings it.
            if (quest->QUEST_START_TYPE == kStartNeedsCoupon)
                std::memcpy(entry.Rest + kStartTextInRest, text.data(), kStartTextSize);
            m_pQuestManager->AddCharacterQuest(entry);
            const bool inBuilding =
                m_App.GetGameState() == GAME_STATE_SHOP || m_App.GetGameState() == GAME_STATE_CITY;
            // In a shop or city without its window the handler ends here: the entry is already
            // stored, but no success request, countdown or notice follows.
            if (inBuilding && (!m_pInterface || !m_pInterface->GetCityWindow())) return;
            if (inBuilding) RefillCityQuestPage();
            // End type 0 leaves the pilot nothing to fulfil, so success is asked for as soon as
            // the quest has started. End type 4 marks a mission active instead, with the second
            // number of the message passed first.
            if (quest->QUEST_END_TYPE == 0)
                m_pQuestManager->RequestQuestSuccess(index, 0);
            else if (IMissionWindows* missions = faces::Missions(); quest->QUEST_END_TYPE == 4 && missions)
                missions->SetMissionActive(1, missionB, missionA);
            StartCountdown(*quest, 0);
            // Placed 220 pixels left of the middle: a back buffer 1024 wide gives 1024 / 2 - 220 =
            // 292.
            if (IHudWindows* main = faces::Hud();
                g_pMyGear && g_pMyGear->Pilot().Level() < kNewPilotLevel && main)
                main->ShowHelpPointer(25, static_cast<int>(m_App.GetBackBufferWidth()) / 2 - 220, 130);
        }
    }
    if (m_App.FindCompletableQuest(0)) ShowCompletableNotice();
}

// Handles the answer to a success request. The body is read in full first, then the quest list is
// changed, and only after that are the page, the rewards and the mission windows brought up to
// date, since they show what the list holds. A failed answer leaves the entry as it was, reports
// the failure and refreshes the available quests.
void CQuestHandlers::FieldSocketQuestRequestSuccessResult(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    const auto success = reader.read<uint32_t>();
    reader.skip(4);
    const auto reward = reader.read<int32_t>();
    // The bonus points and the (item, count) pairs go to the announcer's reward list.
    const auto points = reader.read<uint8_t>();
    reader.skip(3);
    const auto count = reader.read<uint32_t>();
    // Must come before the vector is sized, or a wrong count would decide how much memory is
    // taken. The fixed part is 24 bytes and a pair 8, so two pairs need 40 bytes in all.
    if (!reader.needRecords(count, 8))
    {
        DbgOut("T_FC_QUEST_REQUEST_SUCCESS_RESULT of %zu bytes dropped: its pairs do not fit\n", body.size());
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> pairs(count);
    for (auto& [item, number] : pairs)
    {
        item = reader.read<int32_t>();
        number = reader.read<int32_t>();
    }
    if (!m_pQuestManager || !m_pInterface || !m_pInterface->GetCityWindow()) return;
    const CQuestInfo* quest = m_pQuestManager->FindQuestInfo(index);
    if (success)
    {
        // The finished quest's row loses its in-progress mark before the list is filled again.
        m_pInterface->GetCityWindow()->ClearCurrentQuestEntry();
        StopCountdown(quest);
        // Type 2 quests leave no trace in the list once finished. Other quests, and an index
        // without a definition, stay as completed entries.
        if (quest && quest->QUEST_TYPE == 2)
            m_pQuestManager->RemoveCharacterQuest(index);
        else
        {
            // The server may report success for a quest the client does not hold; a fresh entry
            // then takes the completed state.
            const CHARACTER_QUEST* held = m_pQuestManager->FindCharacterQuest(index);
            CHARACTER_QUEST entry = held ? *held : NewQuestEntry(index, QUEST_STATE_COMPLETED);
            entry.QuestState = QUEST_STATE_COMPLETED;
            m_pQuestManager->AddCharacterQuest(entry);
            // End type 4 switches the mission off that the start handler, or the list at game
            // start, switched on. It gets no notice here, even when it pays a visible reward.
            if (quest && quest->QUEST_END_TYPE == 4)
            {
                if (IMissionWindows* missions = faces::Missions()) missions->SetMissionActive(0, 0, 0);
            }
            else if (quest && PaysVisibleReward(*quest))
                ShowCompletableNotice();
        }
        RefillCityQuestPage();
        m_pQuestManager->ShowQuestRewards(true, index, reward);
        ShowServerInfoAgain();
        if (quest && quest->QUEST_TYPE == 1 && quest->NEXT_QUEST_INDEX != 0) m_pQuestManager->UpdateAvailableQuests();
        if (quest && quest->C_CINEMA_NUM != 0)
        {
            // A cinema number of 12 plays "12.tex". The sequence is restored only once it was
            // created, so a missing image skips the cinema and the rest of the handler still runs.
            char name[32];
            std::snprintf(name, sizeof(name), "%d.tex", quest->C_CINEMA_NUM);
            if (m_pInterface->CreateImageSequence(name, 0, 0, 0) == S_OK) m_pInterface->RestoreImageSequence();
        }
        if (quest && quest->QUEST_END_TYPE == 0)
        {
            if (ITutorial* tutorial = handler_windows::Tutorial()) tutorial->ClearJustEnded();
            if (IMissionWindows* missions = faces::Missions())
            {
                missions->ShowMissionMaster(1, 0);
                // Moves the map's selection on to the following index: finishing quest 7 selects
                // 8.
                missions->SelectMissionOnMap(index + 1);
            }
        }
        RemoveMonsterCounters(*m_pQuestManager, index);
        m_pInterface->OpenOperatorList(reward, points, pairs);

        // Shows the mentor window at the first completed quest of this party type, unless the
        // pilot's 0x2000 option bit is set. The count has to run after the list was changed above,
        // so that the quest just finished can be part of it.
        if (quest && quest->QUEST_PARTYTYPE == 1 && g_pMyGear && !(g_pMyGear->Pilot().Record().InfoOption & 0x2000) &&
            m_pQuestManager->CountCompletedPartyType1Quests() == 1)
            if (IMissionWindow* mission = faces::Window<&IMissionWindows::MissionWindow>())
                mission->PlaceMentorWindow(1);
    }
    else
        m_pQuestManager->ShowQuestRewards(false, index, reward);
    // Runs for success and failure alike; the mission list and available missions below are
    // refreshed only when something was completed.
    m_pQuestManager->UpdateAvailableQuests();
    if (success)
    {
        UpdateMissionList();
        if (IMissionWindows* missions = faces::Missions())
            missions->RefreshAvailableMissions(g_pMyGear ? g_pMyGear->Pilot().Level() : 0, index);
    }
}

// Takes the pilot's whole quest list: two mission numbers, a count, then that many entries as raw
// CHARACTER_QUEST records. Quests in progress resume their countdown while the list is read, but
// completion and the active mission wait until every entry is in.
void CQuestHandlers::FieldSocketQuestPutAllQuest(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto missionA = reader.read<uint32_t>();
    const auto missionB = reader.read<uint32_t>();
    const auto count = reader.read<uint32_t>();
    // Skipping one byte more than is left makes the reader fail, so a count that is too large ends
    // in the same branch as a short header. Dividing the remaining size avoids a product of count
    // and record size that could overflow.
    if (reader.ok() && count > reader.remaining() / sizeof(CHARACTER_QUEST)) reader.skip(reader.remaining() + 1);
    if (!reader.ok())
    {
        DbgOut("T_FC_QUEST_PUT_ALL_QUEST of %zu bytes dropped: its quests do not fit\n", body.size());
        return;
    }
    if (!m_pQuestManager) return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CHARACTER_QUEST entry = reader.read<CHARACTER_QUEST>();
        m_pQuestManager->AddCharacterQuest(entry);
        const CQuestInfo* quest = m_pQuestManager->FindQuestInfo(entry.QuestIndex);
        if (entry.QuestState == QUEST_STATE_IN_PROGRESS && quest)
        {
            int32_t elapsed = 0;
            // The same field the start handler reads, so a countdown goes on from where the server
            // says it stood.
            std::memcpy(&elapsed, entry.Rest + 3, sizeof(elapsed));
            StartCountdown(*quest, elapsed);
        }
    }
    m_App.RequestQuestCompletion(nullptr);
    const CQuestInfo* first = m_pQuestManager->GetFirstProgressQuest();
    if (IMissionWindows* missions = faces::Missions())
    {
        // Only the first quest in progress is looked at: the message carries one pair of mission
        // numbers, so at most one mission can be made active.
        if (first && first->QUEST_END_TYPE == 4) missions->SetMissionActive(1, missionB, missionA);
        missions->RefreshMissionState();
    }
}

std::vector<const char*> CargoWarningLines(float share)
{
    if (share >= 0.9f) return {"战机的运载量超过90%", "只能使用最低速度飞行，燃料消耗增加"};
    if (share > 0.8f) return {"战机的运载量超过80%", "无法使用推进器,燃料消耗增加"};
    if (share >= 0.7f) return {"战机的运载量超过70%,燃料消耗增加"};
    return {};
}

// Uses the end of the quest list as the moment to warn about a heavy load; no quest is touched.
void CQuestHandlers::FieldSocketQuestPutAllQuestDone()
{
    if (!g_pMyGear || !g_pItemStore) return;
    const float capacity = CalcCargoCapacity(g_pMyGear->Pilot().Record());
    // Guards the division below. With a capacity of 500, an equipped weight of 425 gives 0.85 and
    // so two lines.
    if (capacity <= 0.0f) return;
    for (const char* line : CargoWarningLines(g_pItemStore->GetEquippedWeight() / capacity))
        AddSystemLine(*this, line, kQuestLineColour);
}

void CQuestHandlers::FieldSocketQuestDiscardQuestOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    const auto result = reader.read<uint8_t>();
    if (!reader.ok() || result != 1 || !m_pQuestManager) return;
    // A missing definition costs only the line and the countdown stop, as both need its data; the
    // entry is removed either way.
    if (const CQuestInfo* quest = m_pQuestManager->FindQuestInfo(index))
    {
        char line[96];
        std::snprintf(line, sizeof(line), "[%s]任务已取消", quest->QUEST_NAME);
        AddSystemLine(*this, line, kQuestLineColour);
        StopCountdown(quest);
    }
    m_pQuestManager->RemoveCharacterQuest(index);
    // Follows the removal, as does the page refill below, so that neither still shows the dropped
    // quest.
    UpdateMissionList();
    if (m_pInterface && m_pInterface->GetCityWindow())
    {
        RefillCityQuestPage();
        ShowServerInfoAgain();
        RemoveMonsterCounters(*m_pQuestManager, index);
    }
}

void CQuestHandlers::FieldSocketQuestPutAllQuestMonsterCount(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // A counter is three 4-byte numbers. With 30 bytes left, 30 / 12 allows two, so a count of 3
    // makes the reader fail as in FieldSocketQuestPutAllQuest.
    if (reader.ok() && count > reader.remaining() / 12) reader.skip(reader.remaining() + 1);
    if (!reader.ok())
    {
        DbgOut("T_FC_QUEST_PUT_ALL_QUEST_MONSTER_COUNT of %zu bytes dropped: its counters do not fit\n", body.size());
        return;
    }
    if (!m_pQuestManager) return;
    // Each record goes in as an update does, not appended: the readings agree for distinct pairs,
    // and a list that repeats a pair, or comes twice, keeps one counter each, so the mission
    // window does not show a monster's count twice.
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto quest = reader.read<int32_t>();
        const auto monster = reader.read<int32_t>();
        const auto number = reader.read<int32_t>();
        m_pQuestManager->UpdateMonsterCount(quest, monster, number);
    }
    // Asked once after the whole list, as counters restored at game start may already fulfil a
    // quest.
    m_App.RequestQuestCompletion(nullptr);
}

void CQuestHandlers::FieldSocketQuestPutAllQuestMonsterCountDone()
{
    // Repeats the request the list handler makes, so it is also made when no counter list was
    // accepted before.
    m_App.RequestQuestCompletion(nullptr);
}

void CQuestHandlers::FieldSocketQuestUpdateMonsterCount(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto quest = reader.read<int32_t>();
    const auto monster = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    if (!reader.ok() || !m_pQuestManager) return;
    m_pQuestManager->UpdateMonsterCount(quest, monster, count);
    // Looks for any completable quest, not just the one whose counter changed, so the two can
    // differ.
    const CQuestInfo* completable = m_App.FindCompletableQuest(0);
    if (!completable) return;
    // A flagged quest is checked with the server first, and its notice comes from
    // FieldSocketQuestRequestSuccessCheckResult. Others get the notice straight away.
    if (completable->IsFlagSet())
        m_pQuestManager->RequestQuestSuccessCheck(completable->QUEST_INDEX, 0);
    else
        ShowCompletableNotice();
}

void CQuestHandlers::FieldSocketQuestRequestSuccessCheckResult(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto value = reader.read<int32_t>();
    if (!reader.ok()) return;
    // The value is the notice's end-action flag, as the game main's notice takes an image and a
    // value; the notice's quest argument stays empty, as a server number names no quest definition.
    ShowCompletableNotice(value);
}

void CQuestHandlers::FieldSocketQuestRequestPartyWarp(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto member = reader.read<uint32_t>();
    const auto timeoutMs = reader.read<uint32_t>();
    const auto first = reader.read<uint16_t>();
    const auto second = reader.read<uint16_t>();
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    // An open bazaar window drops the request without a box, and so without an answer from here.
    if (!reader.ok() || !boxes || (m_pInterface && m_pInterface->GetBazaarWindow())) return;
    char text[160];
    std::snprintf(text, sizeof(text), "%s为了进行任务邀请帮助.邀请你移动到相关任务地图.同意吗?",
                  FormationMemberName(member));
    // The answer carries back the member's number and the two values as they came.
    boxes->AddTimedMessageBox(text, kPartyWarpBox, static_cast<int>(timeoutMs / 1000), BOX_COUNTDOWN_FORMAT,
                              first, second, member);
}

void CQuestHandlers::FieldSocketQuestRequestMissionmasterHelpInvite(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto id = reader.read<uint32_t>();
    const std::string name = reader.readFixedString(24);
    const auto formationA = reader.read<uint32_t>();
    const auto formationB = reader.read<uint32_t>();
    if (!reader.ok()) return;
    // The invite formation's 64-bit number comes as two halves, low one first: 5 and then 1 make
    // 0x100000005. The high half is widened before the shift, because shifting a 32-bit value by
    // 32 is undefined. It is stored before the box is made, so it is in place by the time the
    // pilot can answer.
    if (g_pMyGear && g_pMyGear->GetFormation())
        g_pMyGear->GetFormation()->SetInviteFormation(uint64_t(formationB) << 32 | formationA);
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    if (!boxes) return;
    char text[96];
    std::snprintf(text, sizeof(text), "%s申请任务援助。", name.c_str());
    // The box's refusal sends the id back from its first extra value.
    boxes->AddTimedMessageBox(text, kMissionMasterHelpBox, kMissionMasterHelpSeconds, BOX_COUNTDOWN_FORMAT, 0, 0,
                              id);
}

void CQuestHandlers::FieldSocketQuestMissionmasterHelpRejectOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    // The name field is 20 bytes here but 24 in the invitation, so the two layouts cannot share
    // one reader.
    const std::string name = reader.readFixedString(20);
    if (!reader.ok()) return;
    char line[80];
    std::snprintf(line, sizeof(line), "%s拒绝任务援助申请。", name.c_str());
    AddSystemLine(*this, line, kQuestLineColour);
}

void CQuestHandlers::FieldSocketQuestInsertQuest(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    const auto state = reader.read<uint8_t>();
    // A quest already held is left alone, so a repeated insert cannot overwrite its state or its
    // stored time.
    if (!reader.ok() || !m_pQuestManager || m_pQuestManager->FindCharacterQuest(index)) return;
    m_pQuestManager->AddCharacterQuest(NewQuestEntry(index, state));
}

void CQuestHandlers::FieldSocketQuestDeleteQuest(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    // Unknown quests are ignored. Unlike FieldSocketQuestDiscardQuestOK, a removal here prints no
    // line to the pilot.
    if (!reader.ok() || !m_pQuestManager || !m_pQuestManager->FindCharacterQuest(index)) return;
    m_pQuestManager->RemoveCharacterQuest(index);
}
