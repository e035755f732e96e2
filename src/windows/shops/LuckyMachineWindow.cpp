// The lucky machine's state: the coin taken from and given back to the item store, the spin's
// request and answer, the prizes held until taken.
#include "windows/shops/LuckyMachineWindow.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "engine/EffectInstance.h"
#include "engine/SoundManager.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/ImageButton.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kLuckyCoinSound = 98;
constexpr int32_t kLuckyRunSound = 99;
constexpr int32_t kLuckyJackpotEffect = 1100083;
constexpr int32_t kLuckyJackpotEffectMilliseconds = 10;
constexpr uint32_t kLuckyCoinFlag = 0x40000;
constexpr int32_t kLuckyReturnedPosition = 99;

constexpr const char* kLuckyRunningNoCoin = "运行幸运机器时无法投入幸运币。";
constexpr const char* kLuckyTakePrizesFirst = "幸运机器已停止道具领取点击按钮领取道具。";
constexpr const char* kLuckyInventoryFull = "道具栏不足，无法使用幸运机器。";
constexpr const char* kLuckyStopFirst = "幸运机器正在运行，请停止后使用。";

// The fields of LUCKY_MACHINE_INFO the window reads.
constexpr size_t kLuckyMachineBuildingOffset = 4;
// GetReelCount reads a single byte here, while the other three fields are read as 32-bit values
// through LuckyRecordField.
constexpr size_t kLuckyMachineReelsOffset = 8;
constexpr size_t kLuckyMachineNumberOffset = 12;
constexpr size_t kLuckyMachineCoinOffset = 16;

std::string LuckyItemName(const ITEM_INFO* info)
{
    return info ? std::string(FixedFieldText(info->ItemName)) : std::string();
}

// Null or empty text prints nothing, which TakePrizes relies on for a count change that matches no
// item. The void result lets callers refuse with "return LuckyLine(...)".
void LuckyLine(const char* text)
{
    if (text && *text) shopwin::SystemLine(text, shopwin::kRefusalColour);
}

// Without item windows this reports 0 free slots, so the room checks refuse any machine with at
// least one reel.
int LuckyFreeSlots()
{
    const IItemWindows* items = faces::Items();
    return items ? items->GetFreeInventorySlots() : 0;
}

} // namespace

CLuckyMachineWindow::CLuckyMachineWindow()
{
    InitReelProfiles();
}

CLuckyMachineWindow::~CLuckyMachineWindow()
{
    // Named with its class because virtual dispatch in a destructor stops at this class anyway.
    CLuckyMachineWindow::DeleteDeviceObjects();
}

// The clamp keeps a record's byte within the reel arrays: 5 becomes 3, and the zeroed record of an
// unselected machine gives 0.
int CLuckyMachineWindow::GetReelCount() const
{
    return std::clamp<int>(m_CurrentMachine[kLuckyMachineReelsOffset], 0, LUCKY_REEL_COUNT);
}

// Gives 0 while m_CurrentMachine is zeroed; StartMachine takes that as no machine selected.
int32_t CLuckyMachineWindow::GetMachineNumber() const
{
    return LuckyRecordField(m_CurrentMachine, kLuckyMachineNumberOffset);
}

// The sound is placed at the player's gear, or at the world origin while there is none.
void CLuckyMachineWindow::PlaySound(int32_t number)
{
    CSoundManager* sound = GetAppSoundManager();
    if (!sound) return;
    const D3DVECTOR at = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z}
                                   : D3DVECTOR{0.0f, 0.0f, 0.0f};
    sound->PlayEffectSound(number, at, TRUE);
}

void CLuckyMachineWindow::RebuildInventory(bool renumber)
{
    if (renumber && g_pItemStore) g_pItemStore->RenumberInventory();
    if (IItemWindow* items = shopwin::ItemWindow()) items->RebuildInventory();
}

void CLuckyMachineWindow::RefreshInventory()
{
    if (IItemWindow* items = shopwin::ItemWindow()) items->RefreshInventory();
}

// Clears the previous selection before looking for machines. A building with exactly one machine
// goes straight to the machine page; with none or several, the list page is shown.
void CLuckyMachineWindow::OpenForBuilding(int32_t buildingNumber)
{
    m_nPage = LUCKY_PAGE_NONE;
    m_CurrentMachine.fill(0);
    m_nBuildingNumber = buildingNumber;
    m_bSingleMachine = 0;
    DropCoin();
    LUCKY_MACHINE_RECORD only{};
    if (FindSingleMachine(only))
    {
        BuildMachineList();
        m_bSingleMachine = 1;
        SelectMachine(only);
    }
    else
    {
        BuildMachineList();
        SetPage(LUCKY_PAGE_LIST);
    }
}

// Returns 1 only when the building has exactly one machine. Repeats are recognised only against
// the row counted just before, so a machine's rows must be adjacent among the building's rows: 5,
// 5, 5 counts as one machine, but 5, 6, 5 counts as three. The first match is written to found
// even when the result is 0, so callers must check the result before using it.
int CLuckyMachineWindow::FindSingleMachine(LUCKY_MACHINE_RECORD& found) const
{
    if (!g_pInfoCache) return 0;
    int counted = 0;
    int32_t lastMachine = 0;
    for (int i = 0; i < g_pInfoCache->GetLuckyMachineCount(); ++i)
    {
        LUCKY_MACHINE_RECORD record;
        std::memcpy(record.data(), g_pInfoCache->GetLuckyMachine(i), record.size());
        if (LuckyRecordField(record, kLuckyMachineBuildingOffset) != m_nBuildingNumber) continue;
        // A machine is listed once per prize row in the cache: repeats of the last one count once.
        const int32_t machine = LuckyRecordField(record, kLuckyMachineNumberOffset);
        // The counted test is needed because lastMachine starts at 0, which would otherwise
        // swallow a first machine numbered 0.
        if (counted > 0 && machine == lastMachine) continue;
        if (counted == 0) found = record;
        lastMachine = machine;
        ++counted;
    }
    return counted == 1;
}

void CLuckyMachineWindow::SelectMachine(const LUCKY_MACHINE_RECORD& machine)
{
    m_CurrentMachine = machine;
    // Must follow the copy, since GetReelCount reads m_CurrentMachine. It stores the clamped count
    // back into the record.
    m_CurrentMachine[kLuckyMachineReelsOffset] = static_cast<uint8_t>(GetReelCount());
    // The item windows open beside the machine for the coin.
    if (IItemWindows* items = faces::Items()) items->ShowItemWindowsAt(CITY_BUILDING_LUCKY_MACHINE, 1);
    SetPage(LUCKY_PAGE_MACHINE);
}

// Gives the inserted coin back to the store, unlike DropCoin, which only discards the window's
// copy. Does nothing when the slot is empty.
void CLuckyMachineWindow::ReturnCoinToStore()
{
    if (!m_pCoin) return;
    m_pCoin->ItemWindowIndex = kLuckyReturnedPosition;
    if (g_pItemStore)
    {
        // InsertCoin took one coin from the stack. If 9 are left, the stack goes back to 10; if it
        // was the last coin, the store has deleted the stack and the coin is added again from its
        // own record.
        CItem* stored = g_pItemStore->FindItemByUID(m_pCoin->UniqueNumber);
        if (stored && stored->GetItemTemplate())
            g_pItemStore->SetItemCount(stored->UniqueNumber, stored->CurrentCount + m_pCoin->CurrentCount);
        else
            g_pItemStore->AddItemFromRecord(m_pCoin->GetRecord(), 1);
    }
    m_pCoin.reset();
    // Cleared together with the coin, so that a later ReturnItem cannot add the same coin a second
    // time.
    m_RawCoin.reset();
    RebuildInventory(false);
}

void CLuckyMachineWindow::OnBackButton()
{
    if (m_nPage != LUCKY_PAGE_MACHINE || m_bPrizesWaiting) return;
    if (m_nState == LUCKY_STATE_SPINNING || m_nState == LUCKY_STATE_STOPPED)
    {
        LuckyLine(kLuckyStopFirst);
        return;
    }
    // Has to come before Reset, which ends in ResetMachine and its DropCoin: by then the coin
    // would be discarded without reaching the store.
    ReturnCoinToStore();
    if (IItemWindow* items = shopwin::ItemWindow()) items->ShowBothAtCurrentPosition(0);
    m_CurrentMachine.fill(0);
    SetPage(LUCKY_PAGE_LIST);
    Reset();
}

// Checks run from the machine's state to the item itself, and the first failure ends the attempt.
// An occupied slot is refused without a line.
void CLuckyMachineWindow::DropOnCoinSlot(CItem& held)
{
    if (m_nState == LUCKY_STATE_SPINNING) return LuckyLine(kLuckyRunningNoCoin);
    if (m_bPrizesWaiting) return LuckyLine(kLuckyTakePrizesFirst);
    if (LuckyFreeSlots() < GetReelCount()) return LuckyLine(kLuckyInventoryFull);
    if (m_pCoin) return;
    const ITEM_INFO* definition = held.GetItemTemplate();
    if (definition && CanInsertCoin(*definition))
        InsertCoin(held.GetRecord());
    else
        LuckyLine("无法在相关商店使用。");
}

// Prints the first refusal that applies. A missing cache or a coin this machine does not take
// returns false without a line, leaving the message to the caller.
bool CLuckyMachineWindow::CanInsertCoin(const ITEM_INFO& definition)
{
    const char* refusal = nullptr;
    if ((definition.Flags & kLuckyCoinFlag) == 0)
        refusal = "\\y无法使用商店。";
    else if (m_nState == LUCKY_STATE_SPINNING)
        refusal = kLuckyRunningNoCoin;
    else if (m_bPrizesWaiting)
        refusal = kLuckyTakePrizesFirst;
    else if (LuckyFreeSlots() < GetReelCount())
        refusal = kLuckyInventoryFull;
    if (refusal)
    {
        LuckyLine(refusal);
        return false;
    }
    if (!g_pInfoCache) return false;
    for (int i = 0; i < g_pInfoCache->GetLuckyMachineCount(); ++i)
    {
        LUCKY_MACHINE_RECORD record;
        std::memcpy(record.data(), g_pInfoCache->GetLuckyMachine(i), record.size());
        // Machine and coin must match on the same row. A machine has several rows, so the search
        // goes on until one fits.
        if (LuckyRecordField(record, kLuckyMachineNumberOffset) == GetMachineNumber() &&
            LuckyRecordField(record, kLuckyMachineCoinOffset) == static_cast<int32_t>(definition.ItemNum))
            return true;
    }
    return false;
}

// Moves a single coin from the stack into the slot: a stack of 10 leaves 9 in the store and a copy
// with count 1 here.
void CLuckyMachineWindow::InsertCoin(const ITEM_INSTANCE& record)
{
    DropCoin();
    // Copied before the store is changed. With a stack of 1 the store deletes the item that record
    // may refer to, so the code after SetItemCount uses only this copy.
    ITEM_INSTANCE one = record;
    one.CurrentCount = 1;
    m_pCoin = std::make_unique<CItem>(one);
    // The store deletes a countable stack that reaches 0.
    if (g_pItemStore) g_pItemStore->SetItemCount(record.UniqueNumber, record.CurrentCount - 1);
    m_RawCoin = one;
    if (IItemWindow* items = shopwin::ItemWindow())
    {
        items->EndItemDrag();
        items->RebuildInventory();
    }
    PlaySound(kLuckyCoinSound);
}

// Discards the window's copy without crediting the store. To give the coin back, call
// ReturnCoinToStore first.
void CLuckyMachineWindow::DropCoin()
{
    if (!m_pCoin) return;
    m_pCoin->ItemWindowIndex = kLuckyReturnedPosition;
    m_pCoin.reset();
}

// Checks the conditions, rewinds the reels and sends the request. The state does not change here;
// SetState does that later. Until then a second start is refused because the coin has left the
// slot.
void CLuckyMachineWindow::StartMachine()
{
    if (m_bPrizesWaiting) return;
    ClearReels();
    if (m_nState == LUCKY_STATE_SPINNING || m_nState == LUCKY_STATE_STOPPED) return LuckyLine(kLuckyStopFirst);
    if (!m_pCoin) return LuckyLine("请投入幸运币后使用");
    if (LuckyFreeSlots() < GetReelCount()) return LuckyLine(kLuckyInventoryFull);
    for (int reel = 0; reel < LUCKY_REEL_COUNT; ++reel)
    {
        // A reel starts from its first step on every spin: resetting only its stop timer, target
        // and profile would keep the last spin's step and stopping flag, and it would stop at once.
        LUCKY_REEL fresh;
        // 0 starts the stop timer; the default of -1 would mean it is not counting.
        fresh.fStopTimer = 0.0f;
        // A one-reel machine uses profile 2; otherwise reels 0, 1 and 2 take the profile of their
        // own index.
        fresh.nProfile = GetReelCount() == 1 ? 2 : reel;
        m_Reels[reel] = fresh;
    }
    if (GetMachineNumber() == 0) return;
    // Built before the coin is released, because it needs the coin's unique number. m_RawCoin is
    // kept, so ReturnItem can still restore the coin after this point.
    const CRequest request = FieldRequests::ItemUseLuckyItem(m_pCoin->UniqueNumber, GetMachineNumber());
    m_pCoin.reset();
    shopwin::SendField(request);
    PlaySound(kLuckyRunSound);
}

void CLuckyMachineWindow::ClearReels()
{
    for (auto& strip : m_Strips) strip.clear();
    m_vecResults.clear();
}

// Results must be added before SetState(LUCKY_STATE_SPINNING), which builds the strips from them.
// A record too short for the 32-byte result is logged and dropped.
void CLuckyMachineWindow::AddReelResult(std::span<const uint8_t> record)
{
    orv::ByteReader reader(record);
    LUCKY_REEL_RESULT result{};
    if (!reader.read(result))
    {
        DbgOut("lucky machine: reel result of %zu bytes dropped\n", record.size());
        return;
    }
    // An empty result becomes the blank symbol, which gives the reel something to stop on and
    // which IsJackpotPrize rejects.
    if (result.ItemNumber == 0) result.ItemNumber = LUCKY_BLANK_SYMBOL;
    m_vecResults.push_back(result);
}

// Runs the work of entering a state first and stores the state last, so the functions called here
// still see the old one. An unknown value changes nothing.
void CLuckyMachineWindow::SetState(int state)
{
    switch (state)
    {
    case LUCKY_STATE_IDLE:
        ResetMachine();
        break;
    case LUCKY_STATE_SPINNING:
        for (const LUCKY_REEL_RESULT& result : m_vecResults) BuildReelStrip(result.ReelNumber, result.PrizeKey);
        StartReels();
        break;
    case LUCKY_STATE_STOPPED:
        for (const LUCKY_REEL_RESULT& result : m_vecResults)
            if (IsJackpotPrize(result))
            {
                PlayJackpotEffect();
                // Leaves the loop, not the switch: several jackpot results still play the effect
                // once.
                break;
            }
        if (CSoundManager* sound = GetAppSoundManager()) sound->StopSound(kLuckyRunSound);
        LuckyLine(kLuckyTakePrizesFirst);
        break;
    default:
        return;
    }
    m_nState = state;
}

// Empties the slot and the reels but leaves m_nState alone; only SetState(LUCKY_STATE_IDLE) does
// both. A coin still in the slot is not credited to the store.
void CLuckyMachineWindow::ResetMachine()
{
    DropCoin();
    for (LUCKY_REEL& reel : m_Reels) reel.bStopped = 0;
    ClearReels();
    RebuildInventory(true);
}

// The item stays out of the store until TakePrizes; the flag blocks new coins and spins meanwhile.
void CLuckyMachineWindow::AddResultItem(const ITEM_INSTANCE& record)
{
    m_vecWonItems.push_back(record);
    m_bPrizesWaiting = 1;
}

void CLuckyMachineWindow::OnItemCountChanged(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    LUCKY_COUNT_CHANGE change{};
    if (!reader.read(change))
    {
        DbgOut("lucky machine: count change of %zu bytes dropped\n", body.size());
        return;
    }
    m_vecCountChanges.push_back(change);
    m_bPrizesWaiting = 1;
}

// Discards held prizes without adding them to the store, whereas TakePrizes adds them first and
// then clears the same lists.
void CLuckyMachineWindow::Reset()
{
    m_vecWonItems.clear();
    m_vecCountChanges.clear();
    m_bPrizesWaiting = 0;
    RefreshInventory();
    SetState(LUCKY_STATE_IDLE);
}

// Works from the saved record rather than m_pCoin, which StartMachine has already released.
// Clearing the record makes a second call do nothing.
void CLuckyMachineWindow::ReturnItem()
{
    if (!m_RawCoin) return;
    if (g_pItemStore) g_pItemStore->AddItemFromRecord(*m_RawCoin, 1);
    m_RawCoin.reset();
    RebuildInventory(false);
}

// Moves the held items and count changes into the store, prints a line for each gain, then returns
// the machine to idle. Before the reels have stopped it only prints a refusal and keeps the
// prizes.
void CLuckyMachineWindow::TakePrizes()
{
    if (!m_bPrizesWaiting) return;
    if (m_nState != LUCKY_STATE_STOPPED)
    {
        LuckyLine("幸运机器完全停止后才能领取奖品。");
        return;
    }
    char line[128];
    for (const ITEM_INSTANCE& record : m_vecWonItems)
    {
        if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 1);
        const ITEM_INFO* info = g_pInfoCache ? g_pInfoCache->GetItemInfo(record.ItemNum) : nullptr;
        const int32_t count = IsCountableItemKind(record.Kind) ? record.CurrentCount : 1;
        std::snprintf(line, sizeof(line), "获得%s道具  %d ", LuckyItemName(info).c_str(), count);
        LuckyLine(line);
    }
    IItemWindows* items = faces::Items();
    for (const LUCKY_COUNT_CHANGE& change : m_vecCountChanges)
    {
        // Stays empty when the change matches neither the money nor a stored item, so no line is
        // printed.
        line[0] = '\0';
        if (items && change.UniqueNumber == items->GetMoneyUniqueNumber())
        {
            // NewCount is the new total, so the gain must be worked out before SetMoney: from 5000
            // to 8000 prints 3000.
            std::snprintf(line, sizeof(line), "%lldSPI已添加", static_cast<long long>(change.NewCount - items->GetMoney()));
            items->SetMoney(change.NewCount);
        }
        else if (CItem* stored = g_pItemStore ? g_pItemStore->FindItemByUID(change.UniqueNumber) : nullptr)
        {
            const ITEM_INFO* info = stored->GetItemTemplate();
            // Read before SetItemCount overwrites the old count: 12 in the stack and a new count
            // of 15 prints 3. Kinds that are not countable show 1.
            const int64_t gained = IsCountableItemKind(stored->Kind) ? int64_t{change.NewCount} - stored->CurrentCount : 1;
            std::snprintf(line, sizeof(line), "获得%s道具  %lld ", LuckyItemName(info).c_str(), static_cast<long long>(gained));
            g_pItemStore->SetItemCount(change.UniqueNumber, change.NewCount);
        }
        LuckyLine(line);
    }
    m_vecWonItems.clear();
    m_vecCountChanges.clear();
    m_bPrizesWaiting = 0;
    RefreshInventory();
    SetState(LUCKY_STATE_IDLE);
}

void CLuckyMachineWindow::ReturnCoinAndPrizes()
{
    // The coin goes first, because TakePrizes may end in ResetMachine, which drops a coin still in
    // the slot.
    ReturnCoinToStore();
    TakePrizes();
}

// A result is a jackpot when the prize row for its key and item has a nonzero 16-bit flag at byte
// 32. A blank, a missing cache or an unknown prize counts as none.
bool CLuckyMachineWindow::IsJackpotPrize(const LUCKY_REEL_RESULT& result) const
{
    if (result.ItemNumber == LUCKY_BLANK_SYMBOL || !g_pInfoCache) return false;
    const LUCKY_PRIZE_INFO* prize = g_pInfoCache->FindLuckyPrize(result.PrizeKey, result.ItemNumber);
    if (!prize) return false;
    constexpr size_t kJackpotFlagOffset = 32;
    uint16_t flag;
    std::memcpy(&flag, reinterpret_cast<const uint8_t*>(prize) + kJackpotFlagOffset, sizeof(flag));
    return flag != 0;
}

void CLuckyMachineWindow::PlayJackpotEffect()
{
    m_bJackpotActive = 1;
    m_fJackpotTimer = 0.0f;
    const D3DXVECTOR3 at = g_pMyGear ? g_pMyGear->GetPosition() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (CSceneNode* effects = GetAppWorldEffectNode())
    {
        auto* effect = new CEffectInstance(kLuckyJackpotEffect, at.x, at.y, at.z);
        // Only a valid effect joins the scene; an invalid one has no parent, so it is deleted
        // here.
        if (effect->IsValid())
            effects->AddChild(effect);
        else
            delete effect;
    }
    // Sent even when no local effect could be shown.
    shopwin::SendField(
        FieldRequests::CharacterShowMapEffectAt(kLuckyJackpotEffect, at, kLuckyJackpotEffectMilliseconds));
}
