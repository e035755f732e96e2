// The field server's events besides the warps: buildings, weather, channels, warp-shop targets,
// summon warps, respawn points, server notices and gifts, coupons and the influence-mark event.
#include "handlers/EventHandlers.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "faces/GameState.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kEventNoticeColour = 0x00FFFF;
constexpr int kSpecialBuildingIndex = 9998; // never asks the server for the building
constexpr size_t kChannelEntrySize = 8;
constexpr size_t kWarpTargetSize = 52;
constexpr size_t kSummonTextSize = 128;
constexpr size_t kNoticeTextSize = 512;
constexpr size_t kMapNameSize = 40;
// The name is read by its byte position in the record, so this offset and kMapNameSize must follow
// any change to the layout of MAP_INFO.
constexpr size_t kMapRecordNameOffset = 6; // within MAP_INFO
constexpr int kSummonWarpBox = 91;
constexpr int kCouponPaidBox = 115;
constexpr uint16_t kBuildingCityWindowKinds = 0x0F00; // the A-gear nibble of UnitKind

void RefreshInfluenceMarksOfUnits()
{
    if (g_pScene) g_pScene->RefreshInfluenceMarks();
}

bool IsPersonalShopOpen()
{
    return g_pInterface && g_pInterface->GetBazaarWindow();
}

// Gives an empty string when the cache or the map's record is missing; the respawn lines are then
// shown with a blank name.
std::string CachedMapName(const CInfoCache* cache, uint16_t map)
{
    const MAP_INFO* info = cache ? cache->GetMapInfo(map) : nullptr;
    if (!info) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(info) + kMapRecordNameOffset;
    orv::ByteReader reader(std::span(bytes, kMapNameSize));
    return reader.readFixedString(kMapNameSize);
}

// Lists sent as a count and records: the records must all have arrived.
std::span<const uint8_t> TakeCountedRecords(orv::ByteReader& reader, uint32_t count, size_t recordSize)
{
    // Dividing avoids an overflow that multiplying could bring: with a 32-bit size_t, 0x20000000
    // records of 8 bytes would wrap to 0 and seem to fit. With 20 bytes left and records of 8, two
    // fit and a count of 3 fails. Callers must test reader.ok(), since an empty span is also the
    // proper result for a count of 0.
    if (count > reader.remaining() / recordSize)
    {
        reader.skip(reader.remaining() + 1); // marks the reader failed
        return {};
    }
    return reader.take(count * recordSize);
}
} // namespace

// Answers in two stages. A craft that is not yet ready for the building has the city window send a
// building request and stops there; otherwise the unit state becomes 5 and the window opens with
// the whole body. At least 45 bytes are needed: the index, 40 skipped bytes and the kind.
void CEventHandlers::FieldSocketEventEnterBuilding(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<int32_t>();
    reader.skip(40);
    const auto kind = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_ENTER_BUILDING of %zu bytes dropped: too short\n", body.size());
        return;
    }
    IItemWindows* items = faces::Items();
    // Comes before the returns below, so the equipment cache is refreshed even when the game is
    // already in the city state.
    if (items && (kind <= 15 || kind == 17 || kind == 19)) items->RefreshEquipCache();
    if (m_App.GetGameState() == GAME_STATE_CITY) return;
    // Right after a tutorial the answer is swallowed. The value 1 is cleared, so it blocks one
    // answer only; other non-zero values stay and go on blocking.
    if (ITutorial* tutorial = handler_windows::Tutorial(); tutorial && tutorial->GetJustEnded() != 0)
    {
        if (tutorial->GetJustEnded() == 1) tutorial->ClearJustEnded();
        return;
    }
    if (!g_pMyGear) return;
    const int state = g_pMyGear->GetUnitState();
    // The request is sent only when all four conditions hold. The mask looks at one nibble: a
    // UnitKind of 0x0100 passes on to the window, while 0x0010 still sends the request.
    if (state != 4 && state != 5 && !(g_pMyGear->Pilot().UnitKind() & kBuildingCityWindowKinds) &&
        index != kSpecialBuildingIndex)
    {
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->SendBuildingRequest(index);
        return;
    }
    // The special index enters without a change of the unit state.
    if (index != kSpecialBuildingIndex) g_pMyGear->SetUnitState(5);
    // During an active mission the window stays shut, though the state set above remains.
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
        city && (!faces::Missions() || !faces::Missions()->IsMissionActive()))
        city->EnterBuilding(body);
}

// Quick slot items are used first, whatever the game state. The building is then left unless the
// game is already in the field.
void CEventHandlers::FieldSocketEventLeaveBuildingOK(MessageBody)
{
    if (m_pInterface && faces::Window<&IHudWindows::QuickSlotBar>()) m_pInterface->UseQuickSlotItems();
    if (m_App.GetGameState() == GAME_STATE_FIELD) return;
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->LeaveBuilding();
    // City and loading keep their state; any other one goes back to the field.
    if (m_App.GetGameState() != GAME_STATE_CITY && m_App.GetGameState() != GAME_STATE_LOADING)
        m_App.ChangeGameState(GAME_STATE_FIELD);
}

void CEventHandlers::FieldSocketEventChangeWeather(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto weather = reader.read<uint8_t>();
    if (!reader.ok()) return;
    if (!g_pScene) return;
    // The fog follows the map the craft is on, so it is applied only when there is a craft; the
    // weather itself is stored either way.
    if (g_pMyGear) ApplyMapFog(g_pMyGear->Pilot().MapIndex(), g_pScene->m_bNight == 0);
    g_pScene->m_nWeather = weather;
    g_pScene->m_bFogTransition = 1;
}

// Twelve bytes of header come before the entries of 8, so three channels need 36 bytes. The game
// state changes only after the whole list has been found to fit, so a cut message does not move
// the player to the channel selection.
void CEventHandlers::FieldSocketEventSuggestChannels(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto value = reader.read<uint32_t>();
    const auto count = reader.read<uint32_t>();
    const std::span<const uint8_t> entries = TakeCountedRecords(reader, count, kChannelEntrySize);
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_SUGGEST_CHANNELS of %zu bytes dropped: its channels do not fit\n", body.size());
        return;
    }
    m_App.ChangeGameState(GAME_STATE_CHANNEL_SELECT);
    if (!m_pInterface) return;
    // The window is created and restored before it is fetched. The entries then go in between
    // BeginChannelList and EndChannelList, which run even for an empty list.
    m_pInterface->CreateChannelWindow();
    m_pInterface->RestoreChannelWindow();
    IChannelWindow* channels = m_pInterface->GetChannelWindow();
    if (!channels) return;
    channels->BeginChannelList(map, value);
    for (size_t offset = 0; offset < entries.size(); offset += kChannelEntrySize)
        channels->AddChannel(entries.subspan(offset, kChannelEntrySize));
    channels->EndChannelList();
}

void CEventHandlers::FieldSocketEventGetShopWarpTargetMapListOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    const std::span<const uint8_t> targets = TakeCountedRecords(reader, count, kWarpTargetSize);
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST_OK of %zu bytes dropped: its targets do not fit\n",
               body.size());
        return;
    }
    IWarpShopWindow* warp = faces::Window<&IShopWindows::WarpShopWindow>();
    // Both the city window and the warp shop must exist; otherwise the list is dropped and the old
    // targets stay.
    if (!m_pInterface || !m_pInterface->GetCityWindow() || !warp) return;
    warp->ClearTargets();
    // Each target is passed on as its raw 52 bytes; two of them make a body of 108 bytes with the
    // count.
    for (size_t offset = 0; offset < targets.size(); offset += kWarpTargetSize)
        warp->AddTarget(targets.subspan(offset, kWarpTargetSize));
    warp->EndTargets();
}

void CEventHandlers::FieldSocketEventCallWarpEventRequest(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto eventId = reader.read<uint32_t>();
    const auto timeoutMs = reader.read<uint32_t>();
    const std::string question = reader.readFixedString(kSummonTextSize);
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_CALL_WARP_EVENT_REQUEST of %zu bytes dropped: too short\n", body.size());
        return;
    }
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    // While the personal shop window exists the summons is ignored: no box opens and nothing is
    // sent from here.
    if (IsPersonalShopOpen() || !boxes) return;
    // Milliseconds become whole seconds, rounded down: 30500 gives 30, and anything under 1000
    // gives 0. The event id travels with the box as its value, with its bits unchanged by the
    // cast.
    boxes->AddTimedMessageBox(question.c_str(), kSummonWarpBox, static_cast<int>(timeoutMs / 1000),
                              BOX_COUNTDOWN_FORMAT, static_cast<int32_t>(eventId));
}

void CEventHandlers::FieldSocketEventClickTeleportOK(MessageBody body)
{
    if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>()) war->OnTeleportClickOK(body);
}

void CEventHandlers::FieldSocketEventTeleportBuildcomplete(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    if (!reader.ok()) return;
    char line[160];
    // The size given to snprintf cuts a long line to the buffer and keeps it terminated.
    std::snprintf(line, sizeof(line), "\\y%s\\c地区 \\y复活点\\c设置完成。", CachedMapName(m_pInfoCache, map).c_str());
    AddSystemLine(*this, line, kEventNoticeColour);
    if (IRespawnNotice* notice = faces::Window<&IHudWindows::RespawnNotice>()) notice->Show(1);
}

void CEventHandlers::FieldSocketEventTeleportDestroy(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto inactive = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const std::string name = CachedMapName(m_pInfoCache, map);
    char line[160];
    // A non-zero word means that the point was not active rather than destroyed: it selects the
    // other text and also suppresses the notice below.
    if (inactive)
        std::snprintf(line, sizeof(line), "\\y没有激活%s\\c地区的复活点。", name.c_str());
    else
        std::snprintf(line, sizeof(line), "\\y%s\\c地区 \\y复活点\\c已被破坏。", name.c_str());
    AddSystemLine(*this, line, kEventNoticeColour);
    if (IRespawnNotice* notice = faces::Window<&IHudWindows::RespawnNotice>(); notice && !inactive)
        notice->Show(2);
}

// Thirteen bytes of header are required, and the text after them may be shorter than its full 512
// bytes. Kind 1 is a text notice, kind 2 a gift; other kinds are read and ignored.
void CEventHandlers::FieldSocketEventNotifyMsgGetOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto id = reader.read<uint32_t>();
    const auto second = reader.read<uint32_t>();
    const auto value = reader.read<int32_t>();
    const auto kind = reader.read<uint8_t>();
    // The text field is cut at its terminator, or at its end when the server sent none.
    const std::string text = reader.readFixedString(std::min(kNoticeTextSize, reader.remaining()));
    if (!reader.ok())
    {
        DbgOut("T_FC_EVENT_NOTIFY_MSG_GET_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (kind == 1)
    {
        AddSystemLine(*this, text.c_str(), kEventNoticeColour);
        // Values of 0 and -1 send no deletion. For the rest, both leading words go back to the
        // server to name the message.
        if (value != 0 && value != -1)
            FieldRequests::Send(m_pFieldSocketManager, FieldRequests::EventNotifyMsgDelete(id, second));
    }
    else if (kind == 2)
    {
        // The HUD gets the whole body, as the gift's details are not taken apart here; the chat
        // line is fixed and does not use the text.
        if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->AddGiftNotice(body);
        AddSystemLine(*this, "收到礼物。请点击右侧的礼箱按钮。", kEventNoticeColour);
    }
}

void CEventHandlers::FieldSocketEventCouponEventInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    // Serves only as a length check, so that first(8) below stays within the body.
    reader.skip(8);
    if (!reader.ok()) return;
    if (ICouponWindow* coupon = faces::Window<&ICityWindows::CouponWindow>())
        coupon->SetEventInfo(body.first(8));
    if (IHudWindows* main = faces::Hud()) main->ShowCouponButton();
}

void CEventHandlers::FieldSocketEventCouponEventUseCouponOK(MessageBody)
{
    SetRequestEnable(TRUE);
    AddGameBox("道具已支付!!", kCouponPaidBox);
    // Centres an area of 307 by 183: a back buffer of 1024 by 768 gives 358 and 292. The casts
    // come before the subtraction, so a smaller buffer gives a negative place instead of a huge
    // one.
    const int32_t place[2] = {(static_cast<int32_t>(m_App.GetBackBufferWidth()) - 307) / 2,
                              (static_cast<int32_t>(m_App.GetBackBufferHeight()) - 183) / 2};
    if (ICouponWindow* coupon = faces::Window<&ICityWindows::CouponWindow>())
        coupon->HideAt(place[0], place[1]);
    if (IHudWindows* main = faces::Hud()) main->HideCouponButton();
}

void CEventHandlers::FieldSocketEventInfluencemark(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto kind = reader.read<uint8_t>();
    if (!reader.ok() || !g_pItemStore) return;
    // The flags and the event switch are set before the mark is updated, and the units on the
    // scene are refreshed last, once the item store has changed.
    g_pItemStore->SetInfluenceMarkFlags(kind);
    g_pItemStore->SetInfluenceEvent(1);
    g_pItemStore->UpdateInfluenceMark();
    RefreshInfluenceMarksOfUnits();
}

// Undoes the start in the same order: the event switch goes off, the mark is removed, then the
// units are refreshed. The flags of the last event are left in the store.
void CEventHandlers::FieldSocketEventInfluencemarkend()
{
    if (!g_pItemStore) return;
    g_pItemStore->SetInfluenceEvent(0);
    g_pItemStore->RemoveInfluenceMark();
    RefreshInfluenceMarksOfUnits();
}
