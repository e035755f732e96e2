// The warps: a jump within the map, a map change on the same field server and a move to another
// field server, with the arrival there. Every map change clears the old map's world, starts the
// map-loading job and enters the loading state; the field dispatcher reads on when the job ends.
#include "handlers/WarpHandlers.h"

#include "data/MapInfoHelpers.h"
#include "data/QuestManager.h"
#include "engine/SoundManager.h"
#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/LauncherLine.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstring>

namespace
{
constexpr const char* kWarpConnectFailedText = "传送时IP不能连接别的服务器";
constexpr int32_t kOtherWarpedEffect = 1100011;
// The sounds of the old map's engines and alarms that must not follow the pilot.
constexpr int32_t kSoundsStoppedByWarp[] = {364, 361, 362};
// Unit indices from here up are looked up among the monsters, lower ones among the other gears.
constexpr int kMonsterIndexBase = 10000;
constexpr size_t kAddressSize = 16;

// Maps of the arena and the nation cities, where an arena connection may stay open.
bool IsArenaKeptMap(uint16_t map)
{
    return IsCityMap(map);
}

// Takes six bytes, three signed 16-bit numbers in the order x, y, z. A short body is not reported
// here; the caller must test reader.ok() before it uses the result.
D3DXVECTOR3 ReadPosition(orv::ByteReader& reader)
{
    const auto x = reader.read<int16_t>();
    const auto y = reader.read<int16_t>();
    const auto z = reader.read<int16_t>();
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void PlaceOwnCraft(const D3DXVECTOR3& place)
{
    if (!g_pMyGear) return;
    g_pMyGear->SetPosition(place);
    // The pilot's record keeps its own copy of the position, so both are written together. The
    // size comes from the record's field, which must not be larger than the vector it is filled
    // from.
    std::memcpy(g_pMyGear->Pilot().Record().Position, &place, sizeof(g_pMyGear->Pilot().Record().Position));
}

// A flight formation flying in formation loses its member links; the saved flight position
// decides whether the formation resumes or the own place in it is given up. A leader's formation
// set aside before the warp comes back.
void ResumeFormationFlight()
{
    if (!g_pMyGear || !g_pMyGear->GetFormation()) return;
    CFormation& formation = *g_pMyGear->GetFormation();
    if (!formation.IsInFormation())
    {
        // Outside a formation only a leader (role 1) with a saved formation has something to
        // resume; -1 means none was set aside.
        if (formation.GetSuspendedFlightFormation() != -1 && formation.GetOwnRole() == 1)
            formation.ResumeFlightFormation();
        return;
    }
    // The links go first in both roles. After that the leader resumes the formation, while a
    // member (role 2) tells the server that it gives up its place.
    formation.ClearMemberLinks();
    if (formation.GetOwnRole() == 1)
        formation.ResumeFlightFormation();
    else if (formation.GetOwnRole() == 2)
        g_pMyGear->SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
}

// The map's fog for the time of day, and the fog moves towards the weather's.
void SetFogAndWeather(uint16_t map, uint8_t weather)
{
    if (!g_pScene) return;
    ApplyMapFog(map, g_pScene->m_bNight == 0);
    g_pScene->m_nWeather = weather;
    g_pScene->m_bFogTransition = 1;
}
} // namespace

const char* CWarpHandlers::GetFieldServerAddress() const
{
    // The first byte of the address decides for the address and the port alike, so the two getters
    // answer from the same source: both from the last warp or both from the launcher.
    return m_szFieldServerAddress[0] ? m_szFieldServerAddress : m_App.GetLauncherFields().szFieldServerIP;
}

int CWarpHandlers::GetFieldServerPort() const
{
    return m_szFieldServerAddress[0] ? m_nFieldServerPort : m_App.GetLauncherFields().nFieldServerPort;
}

// The order of the steps carries the method: what refers to the old units lets go before they are
// deleted, the own record names the new map before the load starts, and the loading screen is
// ready by then as well. It does not send anything about the map itself; the warp handlers call it
// once they have read and checked their message.
void CWarpHandlers::BeginMapChange(uint16_t mapNumber, uint16_t channelIndex)
{
    if (g_pMyGear) g_pMyGear->Cinema().SetCinemaEndAction(CINEMA_END_ACTION_LANDING);
    if (m_pSoundManager)
        for (int32_t sound : kSoundsStoppedByWarp) m_pSoundManager->StopSound(sound);
    if (m_pInterface)
    {
        m_pInterface->InvalidateChannelWindow();
        m_pInterface->DeleteChannelWindow();
    }
    // Runs while the own record still holds the old map; the new number is written further down.
    if (g_pMyGear) g_pMyGear->Cinema().OnWarpKind(mapNumber);
    m_App.EvictManagedResources();
    {
        // The render and the map-loading job read the unit lists under the application lock.
        std::lock_guard lock(m_App.GetLock());
        if (g_pScene)
        {
            for (auto& [index, gear] : g_pScene->m_OtherGears)
            {
                // The observed craft may be the one about to be deleted. Observing ends and the
                // saved stats return first, otherwise the input would keep a pointer to freed
                // memory.
                if (g_pMyGear && g_pMyGear->Input().GetObservedUnit() == gear)
                {
                    g_pMyGear->Input().RestoreSavedStats();
                    g_pMyGear->Input().EndObserve();
                }
                // The unit is detached while its pointer is still valid. The map entries dangle
                // from the delete until the clear after the loop, which the lock hides from the
                // other readers.
                g_pScene->DetachUnit(gear);
                delete gear;
            }
            g_pScene->m_OtherGears.clear();
        }
        if (m_pMessageList)
        {
            // The lines are only flagged here, not deleted, so following m_pNext stays valid
            // through the loop. The list then ticks once under the same lock.
            for (CSceneNode* line = m_pMessageList->m_pChild; line; line = line->m_pNext) line->m_bAlive = 0;
            m_pMessageList->Tick();
        }
        if (m_pWorldEffectNode)
        {
            m_App.ResetTargetMarks();
            m_pWorldEffectNode->Tick();
        }
        if (g_pScene)
        {
            g_pScene->InvalidateForMapChange();
            g_pScene->DeleteAllUnits();
        }
    }
    if (g_pMyGear)
    {
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        // The old map must be taken out of the record before the next line overwrites it.
        g_pMyGear->Cinema().SetPreviousMap(own.MapIndex);
        own.MapIndex = mapNumber;
        own.ChannelIndex = channelIndex;
    }
    ResumeFormationFlight();
    if (m_pInterface)
    {
        m_pInterface->InitLoadingScreen();
        m_pInterface->RestoreLoadingScreen();
    }
    m_App.StartMapLoad();

    const bool arenaFlag = m_pInterface && m_pInterface->IsArenaFlagSet(1);
    const int arena = GetArenaState();
    // A running arena game is never cut off here. In the other states a connection attempt is
    // aborted whatever the target map, and the rest only when the target is no city map and arena
    // flag 1 is clear. So a warp to a city leaves an idle arena connection alone, while the same
    // warp during ARENA_STATE_CONNECTING aborts it.
    if (arena != ARENA_STATE_PLAYING &&
        ((!IsArenaKeptMap(mapNumber) && !arenaFlag) || arena == ARENA_STATE_CONNECTING))
        m_Handlers.ArenaSwitch().AbortArenaConnect();
}

// Reads 24 bytes: map, channel, a 16-byte address and a 32-bit port. Nothing is changed until the
// whole body has been read. With a new server the connection is moved first and the map change
// follows; the arrival is finished by FieldSocketEventWarpConnectOK.
void CWarpHandlers::FieldSocketEventWarp(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    // One byte longer than the field and zeroed, so an address that uses all 16 bytes is still
    // terminated for strcmp.
    char address[kAddressSize + 1] = {};
    const std::string text = reader.readFixedString(kAddressSize);
    const auto port = reader.read<uint32_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_WARP of %zu bytes dropped: too short\n", body.size());
        return;
    }
    text.copy(address, kAddressSize);

    // Two field servers may share a host, so the port tells them apart too.
    if (std::strcmp(address, GetFieldServerAddress()) != 0 || static_cast<int>(port) != GetFieldServerPort())
    {
        // Copies 15 bytes, the longest dotted IPv4 address. The sixteenth byte of the member is
        // never written and stays zero as the terminator.
        std::memcpy(m_szFieldServerAddress, address, sizeof(m_szFieldServerAddress) - 1);
        m_nFieldServerPort = static_cast<int>(port);
        if (!m_pFieldSocketManager) return;
        m_pFieldSocketManager->Close();
        // The old connection is already closed at this point, so a failure leaves no server to go
        // back to and ends the game instead of starting the map change.
        if (!m_pFieldSocketManager->Connect(m_szFieldServerAddress, m_nFieldServerPort))
        {
            m_App.FatalExit(kWarpConnectFailedText);
            return;
        }
        // Set only once the connection stands; the arrival message clears it. A warp that stays on
        // the same address and port does not set it.
        m_bWarpConnect = TRUE;
    }
    if (g_pMyGear) g_pMyGear->Flight().LeaveFormationFlight();
    BeginMapChange(map, channel);
}

// Finishes a move between servers, from a body of 15 bytes. The new server hands out a new client
// index, which replaces the one from the old server.
void CWarpHandlers::FieldSocketEventWarpConnectOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const D3DXVECTOR3 place = ReadPosition(reader);
    // These six bytes are not used here, but they must be passed over for the next read to land on
    // the weather byte.
    reader.skip(6);
    const auto weather = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_WARP_CONNECT_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (g_pMyGear)
    {
        g_pMyGear->Pilot().SetClientIndex(index);
        PlaceOwnCraft(place);
        if (g_pMyGear->GetFormation() && g_pMyGear->GetFormation()->IsInFormation())
            g_pMyGear->GetFormation()->ClearMemberLinks();
    }
    m_bWarpConnect = FALSE;
    // The state leaves loading before the loading screen gives up its device objects below, so the
    // interface no longer ticks or draws it by then. Without a scene the field state is taken.
    m_App.ChangeGameState(g_pScene && g_pScene->m_bCityMap == 1 ? GAME_STATE_CITY : GAME_STATE_FIELD);
    if (m_pInterface)
    {
        m_pInterface->InvalidateLoadingScreen();
        m_pInterface->DeleteLoadingScreen();
    }
    // BeginMapChange has already put the new map into the own record, so its fog is the one
    // applied.
    SetFogAndWeather(g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0, weather);
}

// Reads 13 bytes and changes the map without touching the connection, so the pending flag stays as
// it is.
void CWarpHandlers::FieldSocketEventWarpSameFieldServer(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    const auto weather = reader.read<uint8_t>();
    reader.skip(1);
    const D3DXVECTOR3 place = ReadPosition(reader);
    const auto onFoot = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_WARP_SAME_FIELD_SERVER of %zu bytes dropped: too short\n", body.size());
        return;
    }
    PlaceOwnCraft(place);
    // The map comes from the message, since the own record names the old one until BeginMapChange
    // has run.
    SetFogAndWeather(map, weather);
    BeginMapChange(map, channel);
    IArenaOverlay* overlay = m_pInterface ? m_pInterface->GetArenaOverlay() : nullptr;
    if (overlay && overlay->IsFlagSet(4)) overlay->SetFlag(1, 1);
    if (g_pMyGear) g_pMyGear->Flight().LeaveFormationFlight();
    if (!onFoot)
    {
        m_App.SetCityMode(FALSE);
        SetPersonalShopMap(false);
        if (g_pMyGear) g_pMyGear->Input().SetCursorCentred(1);
    }
    else
    {
        // Nothing else places the pilot on the new map, and the placement below hands the pilot's
        // spot to the own craft: left where it last stood, the craft would report the old map's
        // spot to the server. It steps out where the craft arrives, as a jump within a map puts it.
        if (g_pCityPilot) g_pCityPilot->m_vPos = place;
        m_App.SetCityMode(TRUE);
        SetPersonalShopMap(true);
        if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
    }
    ITutorial* tutorial = handler_windows::Tutorial();
    if (tutorial && tutorial->GetJustEnded() == 1) tutorial->ClearJustEnded();
    if (IMissionWindows* missions = faces::Missions(); missions && m_pQuestManager)
    {
        // The two lookups are independent. A map that is a quest's start area raises the start
        // prompt with that quest pending; a map that is a quest's key asks for a refresh. One map
        // may do both.
        if (const CQuestInfo* quest = m_pQuestManager->FindQuestByStartAreaMap(map))
        {
            missions->SetMissionStartPrompt(1);
            missions->SetPendingMission(quest);
        }
        if (m_pQuestManager->FindQuestByMapKey(map)) missions->SetMissionRefresh(1);
    }
}

// Reads 7 bytes: the place and the on-foot flag. The map stays, so neither the world is cleared
// nor a load started, and the server is told that the warp is done before the handler returns.
void CWarpHandlers::FieldSocketEventWarpSameMap(MessageBody body)
{
    orv::ByteReader reader(body);
    const D3DXVECTOR3 place = ReadPosition(reader);
    const auto onFoot = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_WARP_SAME_MAP of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (g_pMyGear) g_pMyGear->SetPosition(place);
    m_App.ChangeGameState(GAME_STATE_FIELD);
    if (g_pMyGear)
    {
        g_pMyGear->Flight().LeaveFormationFlight();
        g_pMyGear->Cinema().OnWarpSameMap();
    }
    ResumeFormationFlight();
    if (g_pMyGear) g_pMyGear->SetUnitState(UNIT_STATE_NORMAL);

    // The value sent to the server below: 0 in the craft, 1 on foot.
    uint8_t mode = 0;
    if (!onFoot)
    {
        m_App.SetCityMode(FALSE);
        SetPersonalShopMap(false);
        if (g_pMyGear) g_pMyGear->ResetForNewMap();
    }
    else
    {
        if (g_pCityPilot) g_pCityPilot->m_vPos = place;
        m_App.SetCityMode(TRUE);
        SetPersonalShopMap(true);
        if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
        mode = 1;
    }
    // A forward component of 0.5 is passed on as 500. Without a craft the direction is the zero
    // vector.
    const D3DXVECTOR3 forward = g_pMyGear ? g_pMyGear->GetForward() * 1000.0f : D3DXVECTOR3{};
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CharacterChangeCharacterMode(mode, place, forward));
    if (g_pMyGear) ::SendChangeBodyCondition(g_pMyGear->Pilot().ClientIndex(), 1, 0);
    // Leaves after the character mode and the body condition, so the server receives those two
    // first.
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::EventWarpSameMapDone());
    // No map load follows to do this, so the objects around the new place are collected here,
    // before the nearby warp object is activated.
    if (g_pScene) g_pScene->CollectNearbyObjects();
    if (g_pMyGear)
    {
        g_pMyGear->Cinema().StopCinema();
        g_pMyGear->Cinema().ActivateNearbyWarpObject(1);
    }
}

void CWarpHandlers::FieldSocketEventOtherWarped(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_OTHER_WARPED of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (m_App.GetGameState() == GAME_STATE_CITY || !g_pScene) return;
    // Index 10005 is looked up among the monsters under its full number, 42 among the other gears.
    // An index that is not found is ignored.
    if (index >= kMonsterIndexBase)
    {
        const auto found = g_pScene->m_Monsters.find(index);
        // Only flagged as dead; the entry and the object stay in place here. Unlike a gear, a
        // monster leaves without an effect.
        if (found != g_pScene->m_Monsters.end()) found->second->m_bAlive = 0;
        return;
    }
    const auto found = g_pScene->m_OtherGears.find(index);
    if (found == g_pScene->m_OtherGears.end()) return;
    COtherGear* gear = found->second;
    if (m_pWorldEffectNode)
    {
        const float values[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
        // Placed where the gear stood last, before it is hidden below.
        m_App.AddWorldEffect(kOtherWarpedEffect, gear->m_vPos.x, gear->m_vPos.y, gear->m_vPos.z, values);
    }
    gear->m_bShown = 0;
    gear->m_bAlive = 0;
}
