// Item use, pick-up and change messages: items lying on the field appear, are picked up or
// vanish; energy items play their recovery; cards, random boxes, enchantments, mixing and the
// lucky machine report their results.
#include "handlers/ItemUseHandlers.h"

#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "engine/SoundManager.h"
#include "faces/CharacterWindows.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/MessageBox.h"
#include "net/CharacterInfo.h"
#include "net/CommunityRecords.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/CityPilot.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kEventColour = 0xFFFF00;
constexpr uint32_t kBoxResultColour = 0x00FF00;
constexpr uint32_t kBoxTimedColour = 0xFFFFFFFF;
constexpr int kMixFailedBox = 39;
// Unit numbers 1 to 9999 are looked up as pilots when an item vanishes. Zero and larger numbers
// mean that nobody took it.
constexpr uint16_t kLastPilotIndex = 9999;
// Looked for among all parameter kinds of a random box prize; a match adds the line that the
// item's time runs from receipt.
constexpr uint8_t kTimedOnReceipt = 196;
constexpr int kPickUpSound = 0;

// Turns a fixed-width name field into text. The field may be full and so lack a terminator:
// building the string with the field's size supplies one, and c_str() then ends the text at the
// first zero byte, if there is one. The buffer is larger than the 20-byte fields passed in.
std::string FieldBytesText(std::span<const uint8_t> bytes)
{
    char text[64] = {};
    CopyGbkText(text, sizeof(text), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()).c_str());
    return text;
}

// The effect the others see for the first parameter kind of an energy item.
int32_t EnergyEffect(uint8_t paramKind, int32_t itemNumber)
{
    // Kinds 59 and 83 have an effect of their own for certain items and a shared one for the rest:
    // kind 59 gives 1100056 for item 7010290 but 1100022 for an item not named here. Kind 60 uses
    // the item's number as the effect number. Kind 119 has no case and takes the default.
    switch (paramKind)
    {
    case 59:
        return itemNumber == 7010290 ? 1100056 : itemNumber == 7010430 ? 1100058 : 1100022;
    case 60:
        return itemNumber;
    case 61:
        return 1100055;
    case 83:
        return itemNumber == 7010300 ? 1100057 : itemNumber == 7010440 ? 1100059 : 1100073;
    default:
        return 1100055;
    }
}

// Whether the pair the parameter kind refills has room; kind 119 refills nothing and always plays.
bool HasRoom(const CHARACTER_INFO& own, uint8_t paramKind)
{
    // Compares the maximum with the current value, so a full pair gives false: 500 of 500 HP shows
    // and sounds nothing, 499 of 500 does. A kind without a case counts as full.
    switch (paramKind)
    {
    case 59:
    case 60:
        return own.HP > own.CurrentHP;
    case 61:
        return own.EP > own.CurrentEP;
    case 83:
        return own.DP > own.CurrentDP;
    case 119:
        return true;
    default:
        return false;
    }
}
} // namespace

// Shows a dropped item or a mine from one message. The flag at offset 22 tells them apart, and the
// new object reads the rest of the body for itself.
void CItemUseHandlers::FieldSocketItemShowItem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto key = reader.read<uint32_t>();
    reader.skip(18);
    const auto mine = reader.read<uint8_t>();
    if (!reader.ok() || !g_pScene) return;
    if (!mine)
    {
        g_pScene->AddDropItem(body.data(), body.size());
        return;
    }
    // The server may announce a mine that is already shown; the key is checked first so that it is
    // not added twice.
    if (g_pScene->m_pWeaponObjects && !FindMine(static_cast<int32_t>(key)))
        g_pScene->m_pWeaponObjects->AddChild(new CMine(body.data(), body.size(), true));
}

// The key may belong to a dropped item or to a mine, so both are looked up. Only an item that
// flies to its taker ends the search early.
void CItemUseHandlers::FieldSocketItemHideItem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto key = reader.read<uint32_t>();
    const auto picker = reader.read<uint16_t>();
    if (!reader.ok() || !g_pScene) return;
    if (CDropItem* item = g_pScene->FindDropItem(static_cast<int32_t>(key)))
    {
        // A taken item flies to whoever took it; a vanished one just goes.
        CUnit* taker = picker == field_units::OwnIndex()          ? g_pMyGear
                       : picker >= 1 && picker <= kLastPilotIndex ? g_pScene->FindUnit(picker)
                                                                  : nullptr;
        // A taker that is not on the scene leaves the pointer null, and the item then goes at once
        // like one that nobody took.
        if (taker)
        {
            item->FlyTo(taker);
            // The item lives on until its flight ends. With key 0 it no longer answers to the
            // number under which the server has already removed it.
            if (taker == g_pMyGear) item->m_nItemKey = 0;
            return;
        }
        item->m_bAlive = 0;
    }
    if (CMine* mine = FindMine(static_cast<int32_t>(key)))
    {
        mine->m_bAlive = 0;
        // Clearing the id along with the alive flag keeps a later lookup from matching the dead
        // mine before the scene removes it.
        mine->m_nMineId = -1;
    }
}

// The pilot's own pick-up. The 20 bytes of header fields are followed by an item record whose size
// the last of them gives. Everything is parsed before anything changes, then the store is filled,
// the windows are redrawn from it and the item flies to the gear.
void CItemUseHandlers::FieldSocketItemGetItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto picker = reader.read<uint16_t>();
    reader.skip(2);
    const auto key = reader.read<uint32_t>();
    const auto itemNumber = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    const auto length = reader.read<int32_t>();
    // A negative length would turn into a huge size in the cast, so it becomes 0. The record then
    // has no bytes, ReadItemRecord fails and the message is dropped.
    std::span<const uint8_t> bytes = reader.take(length < 0 ? 0 : static_cast<size_t>(length));
    orv::ByteReader recordReader(bytes);
    ITEM_INSTANCE record;
    if (!reader.ok() || !item_handlers::ReadItemRecord(recordReader, record))
    {
        DbgOut("T_FC_ITEM_GET_ITEM_OK of %zu bytes dropped: its record does not fit\n", body.size());
        return;
    }
    CDropItem* item = g_pScene ? g_pScene->FindDropItem(static_cast<int32_t>(key)) : nullptr;
    // Messages about other pilots' pick-ups stop here; their items move through
    // FieldSocketItemHideItem.
    if (!item || picker != field_units::OwnIndex() || !g_pMyGear) return;
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    // Missing item information costs only the line. The item itself is stored from its record
    // below.
    if (info)
    {
        const std::string name = item_handlers::ItemName(itemNumber);
        const std::string line = IsCountableItemKind(info->Kind)
                                     ? orv::Format("%s(%d)已拾取", name.c_str(), count)
                                     : orv::Format("%s已拾取", name.c_str());
        AddSystemLine(*this, line.c_str(), item_handlers::COLOR_ITEM_GAINED);
    }
    if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 0);
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->RebuildInventory();
    if (ICharacterInfoWindow* skills = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        skills->ShowSkillIcons();
    item->FlyTo(g_pMyGear);
    if (m_pSoundManager) m_pSoundManager->PlayEffectSound(kPickUpSound, g_pMyGear->GetPosition(), TRUE);
}

void CItemUseHandlers::FieldSocketItemGetItemFail(MessageBody)
{
    AddSystemLine(*this, "不能拾取相关道具", COLOR_ERROR_LINE);
}

void CItemUseHandlers::FieldSocketItemThrowAwayItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    // The count is what remains after the throw, not the number thrown, so it is set and not
    // subtracted.
    if (reader.ok() && g_pItemStore) g_pItemStore->SetItemCount(uniqueNumber, count);
}

// Plays the effect and sound of an energy item for its first parameter kind and, for the pair 59
// and 83, for the second too. HP, EP and DP are only read here; the recovered values are not set
// by this method.
void CItemUseHandlers::FieldSocketItemUseEnergyOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto itemNumber = reader.read<int32_t>();
    const ITEM_INFO* info = reader.ok() && m_pInfoCache ? m_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    if (!info || info->Kind != ITEMKIND_ENERGY || !g_pMyGear) return;
    const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    auto play = [&](uint8_t paramKind)
    {
        // Checked again for each row, so an item that refills two pairs plays only for the one
        // that has room.
        if (!HasRoom(own, paramKind)) return;
        // Sound 84 goes with kind 83 and sound 83 with the HP and EP kinds. The -1 for kind 119
        // means silence, though its effect still shows.
        const int sound = paramKind == 83 ? 84 : paramKind == 119 ? -1 : 83;
        if (sound >= 0 && m_pSoundManager) m_pSoundManager->PlayEffectSound(sound, g_pMyGear->GetPosition(), TRUE);
        // The effect shows on the own craft as on the others' screens.
        const int32_t effect = EnergyEffect(paramKind, itemNumber);
        field_units::ShowEffectOn(*g_pMyGear, effect);
        FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterShowEffect(effect));
    };
    const uint8_t first = info->ParamKind[0];
    const uint8_t second = info->ParamKind[1];
    // A first kind outside these five ends the method, so the second kind is not looked at either.
    if (first != 59 && first != 60 && first != 61 && first != 83 && first != 119) return;
    play(first);
    // The shield row follows unless a using skill refills the shield itself.
    const bool energySkill = g_pMyGear->GetSkillManager() && g_pMyGear->GetSkillManager()->HasEnergySkillParam();
    // With kinds 59 and 83 in that order, the second row plays unless such a skill is running. In
    // the reverse order the HP row has no such condition. Other second kinds play nothing.
    if (first == 59 && second == 83 && !energySkill) play(83);
    if (first == 83 && second == 59) play(59);
}

void CItemUseHandlers::FieldSocketItemReloadItemInfo()
{
    if (m_pInfoCache) m_pInfoCache->ResetReceivedFlags();
}

void CItemUseHandlers::FieldSocketItemUseEnchantOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // Read only to check that four bytes are there; the window reads the body again.
    reader.read<uint32_t>();
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>(); reader.ok() && items)
        items->ClearPendingEnchant(body);
}

// The enchanted item may be in the store, the warehouse or the laboratory. The store reports
// whether it had the item, which ends the search. The other two are both tried, because finding
// the item in the warehouse does not return.
void CItemUseHandlers::FieldSocketItemPutEnchant(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    reader.skip(4);
    const auto enchant = reader.read<int32_t>();
    if (!reader.ok()) return;
    if (g_pItemStore && g_pItemStore->PutEnchant(body)) return;
    if (IWarehouseWindow* warehouse = handler_windows::Warehouse())
        if (CItem* stored = warehouse->FindItem(uniqueNumber)) stored->AddEnchant(enchant);
    if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(CITY_BUILDING_LABORATORY) : nullptr)
        lab->UpdateItem(body);
}

void CItemUseHandlers::FieldSocketItemUpdateItemPos(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto positionKind = reader.read<uint16_t>();
    const auto itemNumber = reader.read<uint32_t>();
    const auto look = reader.read<uint32_t>();
    const auto shotLook = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_ITEM_UPDATE_ITEM_POS")) return;
    COtherGear* gear = field_units::FindOtherGear(index);
    // The kind takes 16 bits in the message but 8 in the gear. Without this test 256 would be cut
    // to 0 and change the wrong position.
    if (!gear || positionKind > 0xFF) return;
    gear->UpdateItemPos(static_cast<uint8_t>(positionKind), itemNumber, look, shotLook);
    // UpdateItemPos changes the gear now, and the same four values are also recorded, so the two
    // calls must stay alike.
    gear->RecordItemPos(static_cast<uint8_t>(positionKind), itemNumber, look, shotLook);
}

void CItemUseHandlers::FieldSocketItemMixItemsResult(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto result = reader.read<uint16_t>();
    // Result 0 needs nothing from here; any other value is handled as a failed mix.
    if (!reader.ok() || result == 0) return;
    if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(item_handlers::BUILDING_LAB_MIX) : nullptr) lab->ReturnItems();
    AddGameBox("道具组合失败，道具已破坏", kMixFailedBox);
}

// The own pilot restored: every open box of the game main closes, and the questions that another
// pilot waits on are answered as refused so that nobody waits for an answer that never comes.
void CItemUseHandlers::FieldSocketItemUseCarditemRestoreNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    // The notice names the restored pilot by index, and only the own pilot's boxes are affected.
    if (!field_units::BodyFits(reader, "T_FC_ITEM_USE_CARDITEM_RESTORE_NOTIFY") || index != field_units::OwnIndex())
        return;
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    if (!boxes) return;
    constexpr int kTradeRequestBox = 18, kVoiceCallBox = 30, kDuelRequestBox = 33;
    // Box types are gathered during the walk and closed after it, because closing a box inside the
    // callback would change the collection being walked.
    std::vector<int> open;
    boxes->ForEachOpenBox(
        [&](CMessageBox& box)
        {
            open.push_back(box.m_nType);
            switch (box.m_nType)
            {
            case kTradeRequestBox:
                if (ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>()) trade->SendRejectTrade();
                break;
            case kVoiceCallBox: Handlers().Voice().RefuseVoiceCallUnasked(); break;
            case kDuelRequestBox:
            {
                // The requester's index is kept in the box, so it has to be taken before the
                // parameter is cleared. It tells the server whose duel request is refused.
                const auto requester = static_cast<uint16_t>(box.m_nParam1);
                FieldRequests::Write(m_pFieldSocketManager, FieldRequests::BattleRejectRequestP2PPK(requester));
                box.m_nParam1 = 0;
                break;
            }
            default: break;
            }
        });
    for (int type : open) boxes->CloseBox(type);
}

// The body holds an index, then the new name, then the old one, 20 bytes each. For the own pilot
// the record and the name label change and the log-out begins. For others the old name is the key
// to the guild list, since that is searched by name and not by index.
void CItemUseHandlers::FieldSocketItemUseCarditemChangecharacternameNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const std::string newName = FieldBytesText(reader.take(20));
    std::span<const uint8_t> oldName = reader.take(20);
    if (!reader.ok()) return;
    if (index == field_units::OwnIndex() && g_pMyGear)
    {
        CopyGbkText(g_pMyGear->Pilot().Record().CharacterName, sizeof(g_pMyGear->Pilot().Record().CharacterName),
                    newName.c_str());
        CopyGbkText(g_pMyGear->NameLabel(), sizeof(g_pMyGear->NameLabel()), newName.c_str());
        // The forced log-out runs the option window's own quit countdown, five seconds as every
        // quit: the window counts no other length and its box announces five.
        if (IOptionWindow* options = faces::Window<&ICityWindows::OptionWindow>())
            options->StartLogoutCountdown();
        return;
    }
    IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
    // Without the guild window there is no member list to correct and no line to show.
    if (!guild) return;
    // Names are compared within their 20 bytes: a full name has no terminator.
    const std::string old = FieldBytesText(oldName);
    for (GUILD_MEMBER_RECORD& member : guild->Members())
    {
        if (std::string_view(member.CharacterName, strnlen(member.CharacterName, sizeof(member.CharacterName))) != old)
            continue;
        CopyGbkText(member.CharacterName, sizeof(member.CharacterName), newName.c_str());
        AddSystemLine(*this,
                      orv::Format("军团成员'%s'更换角色名为 '%s'", old.c_str(), newName.c_str()).c_str(),
                      item_handlers::COLOR_PERSONAL_SHOP);
    }
}

// The own pilot's change also answers a request, so only that branch enables requests again and
// reports success. For another pilot both the record and the face shown on the gear are set, so
// that they agree.
void CItemUseHandlers::FieldSocketItemUseCarditemChangepilotfaceNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(6);
    const auto face = reader.read<uint8_t>();
    if (!reader.ok()) return;
    if (index == field_units::OwnIndex() && g_pMyGear)
    {
        SetRequestEnable(TRUE);
        g_pMyGear->Pilot().Record().PilotFace = face;
        if (m_pCityPilot) m_pCityPilot->ResetForNewMap();
        if (IFaceChangeWindow* faceChange = faces::Window<&IItemWindows::FaceChangeWindow>())
            faceChange->Open(0, 0);
        AddSystemLine(*this, "角色变更完成。", item_handlers::COLOR_PERSONAL_SHOP);
        return;
    }
    if (COtherGear* gear = field_units::FindOtherGear(index))
    {
        gear->m_Record.PilotFace = face;
        gear->SetPilotFace(face);
    }
}

// Announces an influence buff by the first parameter kind of the item used. Kind 188 gives a fixed
// line about the leader, kind 189 one with the user's name, and other kinds or an unknown item
// give none.
void CItemUseHandlers::FieldSocketItemUseInfluenceBuffOK(MessageBody body)
{
    orv::ByteReader reader(body);
    std::span<const uint8_t> user = reader.take(20);
    const auto itemNumber = reader.read<int32_t>();
    const ITEM_INFO* info = reader.ok() && m_pInfoCache ? m_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    if (!info) return;
    if (info->ParamKind[0] == 188) AddSystemLine(*this, "领导者使用<状态道具>攻击力上升", kEventColour);
    if (info->ParamKind[0] == 189)
        AddSystemLine(*this, orv::Format("\\y%s使用编队道具。", FieldBytesText(user).c_str()).c_str(),
                      kEventColour);
}

void CItemUseHandlers::FieldSocketItemUseInfluenceGameeventOK(MessageBody)
{
    AddSystemLine(*this, "<势力活动>道具发动.现在开始2个小时活动时间.", kEventColour);
}

// Reports what a random box gave. The body has the opener's name but no index, so the name decides
// whether this is the own pilot's box. Others' boxes give one short line, while the own result is
// told in detail by its code.
void CItemUseHandlers::FieldSocketItemUseRandomboxOK(MessageBody body)
{
    orv::ByteReader reader(body);
    std::span<const uint8_t> opener = reader.take(20);
    const auto result = reader.read<int32_t>();
    const auto itemNumber = reader.read<int32_t>();
    reader.skip(4);
    const auto amount = reader.read<int32_t>();
    reader.skip(4);
    const auto prefix = reader.read<int32_t>();
    const auto suffix = reader.read<int32_t>();
    if (!reader.ok()) return;
    std::string name;
    // The prefix and suffix numbers are part of the full name. Without the information cache the
    // name stays empty and the lines are still shown.
    if (m_pInfoCache) m_pInfoCache->GetItemFullName(name, itemNumber, prefix, suffix);
    const std::string openerName = FieldBytesText(opener);
    if (!g_pMyGear || openerName != g_pMyGear->Pilot().CharacterName())
    {
        AddSystemLine(*this, orv::Format("%s获得%s", openerName.c_str(), name.c_str()).c_str(),
                      kBoxResultColour);
        return;
    }
    switch (result)
    {
    case 0:
        AddSystemLine(*this, "没有获得道具", kBoxResultColour);
        break;
    // An item prize only prints lines here; the item itself is not added to the store by this
    // method.
    case 1:
    {
        AddSystemLine(*this, orv::Format("获得%s!!", name.c_str()).c_str(), item_handlers::COLOR_ITEM_GAINED);
        AddSystemLine(*this, orv::Format("道具%s,%d个已添加", name.c_str(), amount).c_str(),
                      kBoxResultColour);
        const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(itemNumber) : nullptr;
        if (info && std::count(std::begin(info->ParamKind), std::end(info->ParamKind), kTimedOnReceipt))
            AddSystemLine(*this, orv::Format("%s道具在收到后即刻计时。", name.c_str()).c_str(),
                          kBoxTimedColour);
        break;
    }
    // For results 2 and 3 the amount is SPI or experience, and the item name is not used.
    case 2:
        AddSystemLine(*this, orv::Format("获得SPI%d!!", amount).c_str(), item_handlers::COLOR_ITEM_GAINED);
        AddSystemLine(*this, orv::Format("%dSPI已添加", amount).c_str(), kBoxResultColour);
        break;
    case 3:
        AddSystemLine(*this, orv::Format("获得经验值%d!!", amount).c_str(), item_handlers::COLOR_ITEM_GAINED);
        AddSystemLine(*this, orv::Format("经验值%d已上升", amount).c_str(), kBoxResultColour);
        break;
    default:
        break;
    }
}

void CItemUseHandlers::FieldSocketItemUseSkillSupportItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto itemNumber = reader.read<int32_t>();
    if (reader.ok()) m_App.PlayItemUseEffect(itemNumber);
}

// Starts the reels with the results already known. The body holds three results of 32 bytes each,
// so it must have at least 96; a shorter one, or a machine that is not the building in use, is
// ignored.
void CItemUseHandlers::FieldSocketItemUseLuckyItemOK(MessageBody body)
{
    ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
    constexpr size_t kReelResultSize = 32;
    constexpr int kReels = 3;
    if (body.size() < kReelResultSize * kReels || !lucky ||
        !handler_windows::HasBuildingWindow(item_handlers::BUILDING_LUCKY_MACHINE))
        return;
    lucky->ClearReels();
    // Reel 0 takes bytes 0 to 31, reel 1 takes 32 to 63 and reel 2 takes 64 to 95. The old results
    // are cleared before this, and the spinning state is set only when all three are in.
    for (int reel = 0; reel < kReels; ++reel) lucky->AddReelResult(body.subspan(kReelResultSize * reel, kReelResultSize));
    constexpr int kSpinning = 1;
    lucky->SetState(kSpinning);
}

void CItemUseHandlers::FieldSocketItemChangedShapeitemnum(MessageBody body)
{
    // The window reads its fields straight from the body, so at least 16 bytes are required.
    // Without a mixing window the message has no effect.
    if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(item_handlers::BUILDING_LAB_MIX) : nullptr;
        body.size() >= 16 && lab)
        lab->SetShape(body);
}

void CItemUseHandlers::FieldSocketItemChangedEffectitemnum(MessageBody body)
{
    // The same size rule as for the shape applies to the effect, which is passed to the mixing
    // window by a separate call.
    if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(item_handlers::BUILDING_LAB_MIX) : nullptr;
        body.size() >= 16 && lab)
        lab->SetEffect(body);
}
