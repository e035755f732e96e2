// The game start answer, the entry into the field, the map-loaded step and the entry after a
// reconnect.
#include "handlers/GameStartHandlers.h"

#include "core/GbkText.h"
#include "data/InfoDumper.h"
#include "data/OptionRecords.h"
#include "data/QuestManager.h"
#include "data/WorldRankManager.h"
#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WinSock.h"
#include "ui/TextInput.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kMemberLineColour = 0xFFF6;
constexpr uint32_t kDeadBit = 0x8;
constexpr uint32_t kDyingBodyCondition = 0x1000;
constexpr int kGameStartLandingCinema = 8000007;
constexpr int kUnitStateLanding = 1;
// The city entry sets this state at once. The field entry sets kUnitStateLanding instead, and only
// when the landing cinema has started.
constexpr int kUnitStateLanded = 5;
constexpr float kDeadStateValue = 186.0f;
constexpr float kCityCameraDistance = 30.0f;
// Reported to the field server as the landing place on each city entry, whatever position the
// entry itself gave.
constexpr uint16_t kCityLandingSpot[3] = {2400, 19, 2400};
// Keeps the low four bits of the skill mode: 0x13 gives 3 and counts as held, 0x10 gives 0 and
// does not.
constexpr uint8_t kSkillControlBits = 0x0F;

// The pilot on foot or the craft takes its place on the map just entered; the craft's placement
// also sets the camera behind it.
void PlaceForNewMap(bool cityMode)
{
    if (cityMode)
    {
        if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
    }
    else if (g_pMyGear)
        g_pMyGear->ResetForNewMap();
}

// The body of the game start answer as the entry steps read it.
struct GAME_START_VALUES
{
    FIELD_ENTRY_RECORD entry{};
    // The two 32-bit halves arrive low half first and are joined to one 64-bit value when they go
    // into the pilot's record.
    uint32_t bodyConditionLow = 0;
    uint32_t bodyConditionHigh = 0;
    float currentHP = 0.0f, currentDP = 0.0f, currentEP = 0.0f, currentSP = 0.0f;
};

// Reads the fields in the order they stand in the body, so each skip and each width fixes the
// place of everything after it. Counted from the reader's start, the city flag is at byte 24, the
// position at 26 to 31, the entry word at 32 and the cafe value at 36; the three titles follow
// from byte 40.
GAME_START_VALUES ReadGameStart(MessageBody body)
{
    GAME_START_VALUES values;
    orv::ByteReader reader(body);
    reader.skip(24);
    values.entry.byCityMap = reader.read<uint8_t>();
    reader.skip(1);
    for (int16_t& axis : values.entry.Position) axis = reader.read<int16_t>();
    values.entry.EntryWord = reader.read<uint16_t>();
    reader.skip(2);
    values.entry.InternetCafe = reader.read<uint32_t>();
    // Fills the title parts in the order 0, 1, 2, each cut to its 20-byte buffer.
    // EnterGameOnServer prints them in the reverse order.
    for (char(&name)[20] : values.entry.szTitle)
        CopyGbkText(name, sizeof(name), reader.readFixedString(SERVER_TITLE_NAME_SIZE));
    values.entry.MapIndex = reader.read<uint16_t>();
    values.entry.ChannelIndex = reader.read<uint16_t>();
    values.bodyConditionLow = reader.read<uint32_t>();
    values.bodyConditionHigh = reader.read<uint32_t>();
    values.currentHP = reader.read<float>();
    values.currentDP = reader.read<float>();
    values.currentEP = reader.read<float>();
    values.currentSP = reader.read<float>();
    return values;
}

// Folds a missing interface and a missing loading screen into one null result, so callers test a
// single pointer.
CLoadingScreen* LoadingScreen(CInterface* pInterface)
{
    return pInterface ? pInterface->GetLoadingScreen() : nullptr;
}


// Rounds first and then limits to the range of a 16-bit value: 12.6 becomes 13, 40000 becomes
// 32767 and -40000 becomes -32768. In the default rounding mode halves go to the even neighbour,
// so 2.5 becomes 2.
int16_t ClampToShort(float value)
{
    const float rounded = std::nearbyint(value);
    // The negated comparison is deliberate in effect: any comparison with NaN is false, so the
    // negation catches it here. Written as a plain less-or-equal test, NaN would reach the cast
    // below, whose result is then undefined.
    if (!(rounded > -32768.0f)) return -32768; // also NaN
    if (rounded > 32767.0f) return 32767;
    return static_cast<int16_t>(rounded);
}
} // namespace

// Puts the map, the body condition and the gauges into the own record first, because the entry
// steps and the quest lookup below read them from there. It then enters with serverChange 0,
// handles what needs the game windows, and starts the map load at the end; OnFieldMapLoaded
// completes the entry.
void CGameStartHandlers::FieldSocketCharacterGamestartOK(MessageBody body)
{
    const GAME_START_VALUES values = ReadGameStart(body);
    CLoadingScreen* loading = LoadingScreen(m_pInterface);
    if (g_pMyGear)
    {
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        own.MapIndex = values.entry.MapIndex;
        own.ChannelIndex = values.entry.ChannelIndex;
        if (loading) loading->ResetFade();
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. A low half of 0x8 and a high half of 0x1 give 0x100000008.
        own.BodyCondition = values.bodyConditionLow | static_cast<uint64_t>(values.bodyConditionHigh) << 32;
        own.CurrentHP = values.currentHP;
        own.CurrentDP = values.currentDP;
        // SP is the one gauge that passes through ClampToShort; the other three are stored as they
        // were read.
        own.CurrentSP = ClampToShort(values.currentSP);
        own.CurrentEP = values.currentEP;
        g_pMyGear->TakeGaugesFromRecord();
    }
    EnterGameOnServer(values.entry, 0);
    // The prologue waits for the game main.
    IMissionWindows* missions = faces::Hud() ? faces::Missions() : nullptr;
    // The mission windows have to exist as well, otherwise the flag stays at 1 and the prologue
    // remains due. Once the message is shown the flag goes to 0, so a later game start does not
    // repeat it.
    if (ITutorial* tutorial = handler_windows::Tutorial();
        tutorial && tutorial->GetPlayPrologue() == 1 && missions)
    {
        missions->ShowFirstOperatorMessage();
        tutorial->SetPlayPrologue(0);
    }
    // Any value other than 0 counts. The main HUD is looked up after EnterGameOnServer because
    // that call creates the game windows.
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>(); values.entry.InternetCafe && hud)
    {
        hud->LayoutGauges();
        hud->SetInternetCafeBonus(1);
        AddSystemLine(*this, "网吧Happy Our活动即将进行", COLOR_SYSTEM_LINE);
    }
    // Two separate lookups on the same map: a quest that starts in this area becomes the pending
    // mission with a prompt, while a quest keyed to the map asks for a mission refresh. Either can
    // apply without the other.
    if (IMissionWindows* missions = faces::Missions(); m_pQuestManager && g_pMyGear && missions)
    {
        const int32_t map = g_pMyGear->Pilot().MapIndex();
        if (const CQuestInfo* quest = m_pQuestManager->FindQuestByStartAreaMap(map))
        {
            missions->SetMissionStartPrompt(1);
            missions->SetPendingMission(quest);
        }
        if (m_pQuestManager->FindQuestByMapKey(map)) missions->SetMissionRefresh(1);
    }
    m_App.ReportOmiDigest();
    m_App.ReportQuestDigest();
    RequestHappyHourInfo();
    m_App.GetTextInput().EnableIme(FALSE);
    // Handed over after the entry steps, when the record holds the new map, channel, gauges and
    // position.
    if (ArenaManager() && g_pMyGear) ArenaManager()->SetMainServerCharacter(g_pMyGear->Pilot().Record());
    if (m_pInfoDumper) m_pInfoDumper->SetGameStartRecord(body);
    if (m_pJoystick && m_App.IsJoystickEnabled())
        AddSystemLine(*this, "\\y控制器在设置的状态下如果想使用鼠标需要悬停战机。", COLOR_SYSTEM_LINE);
    if (loading) loading->ResetFade();
    // By now PrepareFieldEntry has set m_bEntryPending, which OnFieldMapLoaded needs in order to
    // treat the loaded map as a new entry.
    m_App.StartMapLoad();
}

void CGameStartHandlers::EnterGameOnServer(const FIELD_ENTRY_RECORD& entry, int serverChange)
{
    // The parts go in from last to first: A, B and C become "C[B] A". Three names of at most 19
    // characters, the brackets, the space and the terminator need 61 bytes, which fits the 64-byte
    // title.
    std::snprintf(m_szServerTitle, sizeof(m_szServerTitle), "%s[%s] %s", entry.szTitle[2], entry.szTitle[1],
                  entry.szTitle[0]);
    m_Handlers.ItemStore().SetInventoryReceived(FALSE);
    if (g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED)) m_bCityBuildingListRead = FALSE;
    m_App.SetCityMode(entry.byCityMap != 0);
    SetPersonalShopMap(entry.byCityMap != 0);
    PrepareFieldEntry(entry.Position, entry.EntryWord, serverChange);
    // Set once the field entry is prepared and kept until the own game end clears it.
    m_bGameEntered = TRUE;
}

// Does the part of the entry that needs no map: it stores the entry, places the pilot, builds the
// windows and sends the first requests. A nonzero serverChange leaves the select window alone,
// flushes the pending messages after the game windows are restored, and skips the guild request.
// What depends on the map waits for OnFieldMapLoaded.
void CGameStartHandlers::PrepareFieldEntry(const int16_t position[3], uint16_t entryWord, int serverChange)
{
    // The size comes from the member, which is 6 bytes long. The parameter is really a pointer, so
    // its own sizeof would give the pointer's size.
    std::memcpy(m_EntryPosition, position, sizeof(m_EntryPosition));
    m_nEntryWord = entryWord;
    // Tells the next OnFieldMapLoaded to run the whole entry instead of its short path.
    m_bEntryPending = TRUE;
    m_App.EvictManagedResources();
    m_App.ResetTargetMarks();

    // The same place goes to the craft, its record, the pilot on foot, the saved position and the
    // move report. They must be changed together, or one of them keeps a position from the map
    // being left.
    const D3DVECTOR place{static_cast<float>(position[0]), static_cast<float>(position[1]),
                          static_cast<float>(position[2])};
    if (g_pMyGear)
    {
        g_pMyGear->SetPosition(place);
        // Copies raw floats, with the length taken from the record's field. That field must
        // therefore be no larger than the 12 bytes of a D3DVECTOR.
        std::memcpy(g_pMyGear->Pilot().Record().Position, &place, sizeof(g_pMyGear->Pilot().Record().Position));
    }
    if (g_pCityPilot) g_pCityPilot->m_vPos = place;
    m_vSavedPosition = place;
    m_App.ResetMoveReport(place);

    if (m_pInterface)
    {
        if (!serverChange) m_pInterface->InvalidateSelectWindow();
        m_pInterface->CreateGameWindows();
        m_pInterface->RestoreGameWindows();
        if (serverChange) m_pInterface->FlushPendingMessages();
        m_pInterface->CreateCityWindow();
        m_pInterface->RestoreCityWindow();
        // The gauges are taken from the record again once the windows exist, so the HUD update
        // that follows shows the values of this entry.
        if (g_pMyGear) g_pMyGear->TakeGaugesFromRecord();
        if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->UpdateGauges();
        m_pInterface->LoadQuickSlots(serverChange);
    }
    if (g_pMyGear)
    {
        g_pMyGear->Equipment().RecalcParam(0);
        g_pMyGear->Cinema().ClearSoundFlags();
    }
    // The view mode comes from the saved options here; the entry after a reconnect sets mode 0
    // instead.
    if (m_pCamera && g_pSystemOption) m_pCamera->SetViewMode(static_cast<uint8_t>(g_pSystemOption->nViewMode));
    m_Handlers.Voice().StartVoiceProgram();

    // A guild number of 0 means there is nothing to ask for. With a number, the request also needs
    // the guild-loaded flag and is left out on a server switch.
    const uint32_t guild = g_pMyGear ? g_pMyGear->Pilot().GuildUniqueNumber() : 0;
    if (guild != 0 && m_bGuildLoaded && !serverChange && m_pIMSocketManager)
        IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetGuildInfo(guild));
    IMRequests::Send(m_pIMSocketManager, IMRequests::FriendAndRejectListLoading());
    if (IHudWindows* main = faces::Hud()) main->ShowHelpWindow(1);
    ClearSelection();
    if (m_bMemberAccount)
    {
        AddSystemLine(*this, "会员帐号", kMemberLineColour);
        char line[64];
        std::snprintf(line, sizeof(line), "完成时间 : %s", MemberEndText().c_str());
        AddSystemLine(*this, line, kMemberLineColour);
    }
    if (CLoadingScreen* loading = LoadingScreen(m_pInterface)) loading->m_bStarted = 1;
}


// Enters the city or the field of the map just loaded: the city lands the craft at once, the field
// flies the landing path; the scene keeps the entry's map variant and whether the pilot arrived.
void CGameStartHandlers::EnterLoadedMap(uint16_t map, uint8_t cityVariant, uint8_t fieldVariant,
                                        uint8_t arrived)
{
    // The second fog argument is true when the scene's night flag is 0. The transition flag is
    // raised after the fog of the new map has been set.
    if (g_pScene)
    {
        ApplyMapFog(map, g_pScene->m_bNight == 0);
        g_pScene->m_bFogTransition = 1;
    }
    // The loaded scene decides between city and field, while PlaceForNewMap goes by the
    // application's city mode, so the two have to agree. Without a scene the field branch runs.
    if (g_pScene && g_pScene->m_bCityMap == 1)
    {
        m_App.ChangeGameState(GAME_STATE_CITY);
        PlaceForNewMap(m_App.IsCityMode());
        g_pScene->m_byEntryVariant = cityVariant;
        g_pScene->SetupLight();
        m_Handlers.CityInfo().SendCityGetBuildingList(map,
                                                      g_pMyGear ? g_pMyGear->Pilot().ChannelIndex() : 0);
        // The city has no landing flight to wait for, so the landing is reported as done right
        // away and the craft goes straight to the landed state.
        FieldRequests::Send(m_pFieldSocketManager, FieldRequests::MoveLandingDone(kCityLandingSpot));
        if (g_pMyGear)
        {
            g_pMyGear->SetUnitState(kUnitStateLanded);
            g_pMyGear->ChangeBodyCondition(4, 0);
            // A skill's hold on the craft (its skill control byte) gives the cursor back on landing.
            if (g_pMyGear->Flight().GetSkillMode() & kSkillControlBits)
                g_pMyGear->Input().LeaveFreeCursorMode();
        }
        return;
    }
    m_App.ChangeGameState(GAME_STATE_FIELD);
    PlaceForNewMap(m_App.IsCityMode());
    if (g_pScene)
    {
        g_pScene->m_byEntryVariant = fieldVariant;
        // The game start passes 1 here and the entry after a reconnect passes 0.
        g_pScene->m_bArrived = arrived;
    }
    // The end action and the landing state depend on the cinema having started. If it does not
    // start, the unit state stays as it was.
    if (g_pMyGear && g_pMyGear->Cinema().StartLandingCinema(kGameStartLandingCinema) == 1)
    {
        g_pMyGear->Cinema().SetCinemaEndAction(CINEMA_END_ACTION_LANDING);
        g_pMyGear->SetUnitState(kUnitStateLanding);
    }
}

// Finishes the entry that PrepareFieldEntry left pending. If none is pending, it just sends the
// notice and service requests and returns, leaving the game state and the arena state as they are.
void CGameStartHandlers::OnFieldMapLoaded()
{
    // The frame render draws the scene under the same lock.
    std::lock_guard lock(m_App.GetLock());
    m_App.RestartFrameClock();
    m_App.ClipCursorToWindow();
    const uint16_t map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    if (!m_bEntryPending)
    {
        SendNotifyMsgGet();
        if (m_pWorldRankManager) m_pWorldRankManager->RequestServiceInfoOnCityMap(map);
        return;
    }
    // Moves the arena state on and keeps the state from before the load. The choice near the end
    // needs that old value to tell entering the arena from returning.
    const int oldArenaState = m_Handlers.ArenaSwitch().AdvanceArenaStateAfterMapLoad();
    // Cleared before the entry runs, so a later map load without a new entry takes the short path
    // above.
    m_bEntryPending = FALSE;

    // The field variant is the low byte of the entry word: 0x1234 gives 0x34. The city variant is
    // fixed at 0 here.
    EnterLoadedMap(map, 0, static_cast<uint8_t>(m_nEntryWord & 0xFF), 1);
    // Has to come before the loading screen is deleted further down, since the digest is sent
    // through it.
    if (CLoadingScreen* loading = LoadingScreen(m_pInterface)) loading->SendMapDigest();

    // Handles a pilot whose record already says dead when the map is entered. The second test
    // looks at the craft's own condition, so the death setup is not run again for a craft that
    // already carries the dying bit.
    if (g_pMyGear && (g_pMyGear->Pilot().Record().BodyCondition & kDeadBit) &&
        !(ConditionLow(g_pMyGear->GetBodyCondition()) & kDyingBodyCondition))
    {
        g_pMyGear->Pilot().Record().CurrentHP = 0.0f;
        // Both targets are dropped before the craft is switched to the dying condition.
        g_pMyGear->Targeting().GetPrimaryTarget().Clear();
        g_pMyGear->Targeting().GetSecondaryTarget().Clear();
        g_pMyGear->ChangeBodyCondition(kDyingBodyCondition, 0);
        m_App.SendChangeBodyCondition(0x2000, 0, 0);
        m_App.SendChangeBodyCondition(0x4000, 0, 0);
        m_App.SendChangeBodyCondition(0x8000, 0, 1);
        g_pMyGear->Revive().OnDead();
        g_pMyGear->Revive().SetWreckValue(kDeadStateValue);
    }
    if (m_pInterface)
    {
        m_pInterface->InvalidateLoadingScreen();
        m_pInterface->DeleteLoadingScreen();
    }
    if (m_App.IsCityMode())
    {
        // The city view's distance is the one the city's camera places itself by, behind the pilot.
        if (m_pCamera) m_pCamera->m_fBack = kCityCameraDistance;
        m_App.SetupProjection();
    }
    // The main server's record and the arena's are started by different messages, so the old state
    // picks one of them; any other old state sends neither.
    if (oldArenaState == ARENA_STATE_ENTERING)
    {
        m_Handlers.ArenaSwitch().SendArenaCharacterGameStart();
        // The arena starts at its gate, not on the field's landing flight.
        if (g_pMyGear)
        {
            g_pMyGear->Cinema().StopCinema();
            g_pMyGear->Cinema().ActivateNearbyWarpObject(1);
        }
    }
    else if (oldArenaState == ARENA_STATE_RETURNING)
        m_Handlers.ArenaSwitch().SendMainServerGameStartAfterArena();
    // The short path above ends with the same two requests, so they go out after each map load.
    SendNotifyMsgGet();
    if (m_pWorldRankManager) m_pWorldRankManager->RequestServiceInfoOnCityMap(map);
}

// Clears the bonuses on the HUD before asking, so old ones are not left standing while the answer
// is on its way.
void CGameStartHandlers::RequestHappyHourInfo()
{
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->ClearEventBonuses();
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::InfoGetHappyHourEventInfo());
}

void CGameStartHandlers::SendNotifyMsgGet()
{
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::EventNotifyMsgGet());
}

// Reads 10 bytes: the client index, three position words and the entry word. The new index is
// stored before the entry so that the steps after it already find it in the pilot's record.
void CGameStartHandlers::FieldSocketCharacterConnectGamestartOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t clientIndex = reader.read<uint16_t>();
    int16_t position[3];
    for (int16_t& axis : position) axis = reader.read<int16_t>();
    const uint16_t entryWord = reader.read<uint16_t>();
    if (g_pMyGear) g_pMyGear->Pilot().SetClientIndex(clientIndex);
    EnterFieldAfterReconnect(position, entryWord);
}

// Does the work of PrepareFieldEntry and of the map-loaded step in one call, without starting a
// map load. It leaves m_bEntryPending untouched, so a change to the placing or window steps in
// PrepareFieldEntry usually has to be made here too.
void CGameStartHandlers::EnterFieldAfterReconnect(const int16_t position[3], uint16_t entryWord)
{
    m_App.EvictManagedResources();
    m_App.ResetTargetMarks();
    const D3DVECTOR place{static_cast<float>(position[0]), static_cast<float>(position[1]),
                          static_cast<float>(position[2])};
    if (g_pMyGear)
    {
        g_pMyGear->SetPosition(place);
        std::memcpy(g_pMyGear->Pilot().Record().Position, &place, sizeof(g_pMyGear->Pilot().Record().Position));
    }
    if (g_pCityPilot) g_pCityPilot->m_vPos = place;
    m_vSavedPosition = place;
    m_App.ResetMoveReport(place);
    if (m_pInterface)
    {
        m_pInterface->InvalidateLoadingScreen();
        m_pInterface->DeleteLoadingScreen();
    }
    if (g_pMyGear)
    {
        g_pMyGear->Equipment().RecalcParam(0);
        g_pMyGear->Cinema().ClearSoundFlags();
    }
    if (m_pCamera) m_pCamera->SetViewMode(0);
    m_Handlers.Voice().StartVoiceProgram();
    if (m_pInterface)
    {
        m_pInterface->InvalidateSelectWindow();
        m_pInterface->CreateGameWindows();
        m_pInterface->RestoreGameWindows();
        m_pInterface->CreateCityWindow();
        m_pInterface->RestoreCityWindow();
        if (g_pMyGear) g_pMyGear->TakeGaugesFromRecord();
        if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->UpdateGauges();
        // Passes 1, the argument PrepareFieldEntry forwards on a server switch, where a first game
        // start passes 0.
        m_pInterface->LoadQuickSlots(1);
    }
    const uint16_t map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    // Both variants take the low byte of the entry word, unlike the game start, which gives the
    // city 0. The last argument marks the pilot as not newly arrived.
    EnterLoadedMap(map, static_cast<uint8_t>(entryWord & 0xFF), static_cast<uint8_t>(entryWord & 0xFF), 0);
    const uint32_t guild = g_pMyGear ? g_pMyGear->Pilot().GuildUniqueNumber() : 0;
    if (guild != 0 && m_bGuildLoaded && m_pIMSocketManager)
        IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetGuildInfo(guild));
    IMRequests::Send(m_pIMSocketManager, IMRequests::FriendAndRejectListLoading());
    if (IHudWindows* main = faces::Hud()) main->ShowHelpWindow(1);
    ClearSelection();
    if (CLoadingScreen* loading = LoadingScreen(m_pInterface)) loading->SendMapDigest();
    if (m_bMemberAccount)
    {
        AddSystemLine(*this, "会员帐号", kMemberLineColour);
        char line[64];
        std::snprintf(line, sizeof(line), "完成时间 : %s", MemberEndText().c_str());
        AddSystemLine(*this, line, kMemberLineColour);
    }
}

// Returns the text by value. The callers use its c_str() inside the snprintf call itself, where
// the temporary string still lives; a pointer kept beyond that statement would dangle.
std::string CGameStartHandlers::MemberEndText() const
{
    std::string text;
    m_MemberEndDate.Format(text, FALSE, FALSE);
    return text;
}
