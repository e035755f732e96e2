// The account's three pilot slots, the record requests and the deletion requests of the select
// screen.
#include "windows/select/CharacterSelectWindow.h"

#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/InfoDumper.h"
#include "data/RuleHelpers.h"
#include "faces/EngineServices.h"
#include "faces/HandlerServices.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "windows/select/GraphicsOptionWindow.h"
#include "windows/select/CharacterDeleteWindow.h"
#include "windows/select/GearTypeImages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* kNegativeSlotError = "ErrorCode : 0x000001001";
constexpr const char* kDeletePromptText = "请输入要删除的\\e 战机 \\e (\\r保留道具也会被删除\\r)";
// Summary offsets of the items that choose the craft model and add to the shown stats.
constexpr size_t kSummaryStatItem = 40;
constexpr size_t kSummaryBodyItem = 56;
constexpr size_t kSummaryLookItem = 84;
// Unlike the offsets above, this one counts bytes into CHARACTER_INFO; StoreCharacterInfo uses it.
constexpr size_t kAutoStatTypeOffset = 62;
constexpr int kStatKinds = 6;

// Copying the bytes avoids an unaligned or wrongly typed read. The offset must leave four bytes
// inside the summary, as nothing checks it.
int32_t SummaryWord(const CHARACTER_SUMMARY& summary, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&summary) + offset, sizeof(value));
    return value;
}

// Number 0 stands for no item. The result can be null, also when the cache is not there yet, so
// callers test it.
const ITEM_INFO* FindItem(int32_t number)
{
    return number != 0 && g_pInfoCache ? g_pInfoCache->GetItemInfo(number) : nullptr;
}

void SetRequestEnable(BOOL enable)
{
    SetAppRequestEnable(enable != FALSE);
}

// The six stat sums of an item's parameters: kinds 1..6 add to attack .. dodge, each addition
// truncated as the running 16-bit sum is.
void AddItemStats(const ITEM_INFO& item, GEAR_STAT& stats)
{
    int16_t sums[kStatKinds] = {};
    for (int j = 0; j < 8; ++j)
    {
        const int kind = item.ParamKind[j];
        if (kind < 1 || kind > kStatKinds) continue;
        // Truncating after each addition matters: two values of 2.6 give 2 and then 4, where
        // adding first would give 5.
        sums[kind - 1] = static_cast<int16_t>(std::trunc(static_cast<float>(sums[kind - 1]) + item.ParamValue[j]));
    }
    // The order is the mapping from kind to stat: kind 1 lands in AttackPart, kind 6 in DodgePart.
    // Reordering the list would credit items to the wrong stats.
    int16_t* words[kStatKinds] = {&stats.AttackPart, &stats.DefensePart, &stats.FuelPart,
                                  &stats.SoulPart,   &stats.ShieldPart,  &stats.DodgePart};
    for (int k = 0; k < kStatKinds; ++k) *words[k] = static_cast<int16_t>(*words[k] + sums[k]);
}

// Both ways of deleting, the name prompt and the password window, end here. The request holds the
// digest, so it is wiped, but only after it has been written. Further requests are then disabled.
void WriteDeleteRequest(uint32_t characterNumber, const char* digest)
{
    CRequest request = FieldRequests::CharacterDelete(GetAppAccountUniqueNumber(), characterNumber, digest);
    FieldRequests::Write(g_pFieldSocketManager, request);
    request.Wipe();
    SetRequestEnable(FALSE);
}
} // namespace

// Stores the summary and gives the carousel its craft model. A negative index ends the program,
// while one past the last slot is silently ignored.
void CCharacterSelectWindow::SetSlot(int index, CHARACTER_SUMMARY summary)
{
    if (index < 0)
    {
        AppFatalExit(kNegativeSlotError);
        return;
    }
    if (index >= SELECT_SLOT_COUNT) return;
    m_Summaries[index] = summary;
    int32_t modelItem = SummaryWord(summary, kSummaryLookItem);
    // The look item wins over the body item. If both are 0, or the item is unknown, source stays 0
    // and the model number follows from UnitKind alone.
    if (modelItem == 0) modelItem = SummaryWord(summary, kSummaryBodyItem);
    const ITEM_INFO* item = FindItem(modelItem);
    const int32_t source = item ? static_cast<int32_t>(item->ImageNum) : 0;
    m_pSelectScene->SetSelectModel(index, GetUnitObjectNumber(2, source, summary.UnitKind, false));
}

// Files an arriving record under the slot whose summary has the same unique number, and returns 1,
// or 0 if none has. The record is taken by value because the item's stats are added to it before
// it is stored.
int CCharacterSelectWindow::StoreCharacterInfo(CHARACTER_INFO character)
{
    // The dump comes first so that it holds the record as received, without the item stats added
    // below.
    if (CInfoDumper* dumper = GetAppInfoDumper())
        dumper->AddCharacterRecord({reinterpret_cast<const uint8_t*>(&character), sizeof(character)});
    // Done before the search, so a record that fits no slot still lets the player send requests
    // again.
    SetAppRequestEnable(true);
    SetAppRequestWaitMark(-4.0f);
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
    {
        // Number 0 marks an empty slot; without this test a record numbered 0 would match one.
        if (m_Summaries[i].CharacterUniqueNumber == 0 ||
            m_Summaries[i].CharacterUniqueNumber != character.CharacterUniqueNumber)
            continue;
        if (const ITEM_INFO* item = FindItem(SummaryWord(m_Summaries[i], kSummaryStatItem)))
            AddItemStats(*item, character.TotalGearStat);
        m_Records[i] = character;
        const uint8_t autoStat = reinterpret_cast<const uint8_t*>(&character)[kAutoStatTypeOffset];
        const char* typeName = GetAutoStatTypeName(autoStat);
        std::snprintf(m_szAutoStatCaption, sizeof(m_szAutoStatCaption), "(%s)", typeName ? typeName : "");
        return 1;
    }
    return 0;
}

// Empties only the record. The summary stays, so the slot still counts as occupied in FindFreeSlot
// and CountOccupiedSlots until SetSlot replaces it.
void CCharacterSelectWindow::ClearSlot(int index)
{
    if (index >= 0 && index < SELECT_SLOT_COUNT) m_Records[index] = CHARACTER_INFO{};
}

int CCharacterSelectWindow::GetSelectedSlot() const
{
    return m_pSelectScene->m_nIndex;
}

// The reference points into m_Records, which RequestCharacter blanks and StoreCharacterInfo
// overwrites; copy the record if it must outlast those calls. With no valid slot it refers to an
// empty record.
const CHARACTER_INFO& CCharacterSelectWindow::GetSelectedRecord() const
{
    static const CHARACTER_INFO kEmpty{};
    const int slot = GetSelectedSlot();
    return slot >= 0 && slot < SELECT_SLOT_COUNT ? m_Records[slot] : kEmpty;
}

int CCharacterSelectWindow::FindFirstOccupiedSlot() const
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (m_Summaries[i].CharacterUniqueNumber != 0) return i;
    return -1;
}

// Occupancy is read from the summaries, not the records, so it holds while records are still on
// their way. -1 means all slots are taken.
int CCharacterSelectWindow::FindFreeSlot() const
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (m_Summaries[i].CharacterUniqueNumber == 0) return i;
    return -1;
}

int CCharacterSelectWindow::CountOccupiedSlots() const
{
    int count = 0;
    for (const CHARACTER_SUMMARY& summary : m_Summaries)
        if (summary.CharacterUniqueNumber != 0) ++count;
    return count;
}

// The name comes from the record, so it is empty until StoreCharacterInfo has filled the slot.
const char* CCharacterSelectWindow::GetSlotName(int index) const
{
    return index >= 0 && index < SELECT_SLOT_COUNT ? m_Records[index].CharacterName : "";
}

const CHARACTER_SUMMARY& CCharacterSelectWindow::GetSlotSummary(int index) const
{
    static const CHARACTER_SUMMARY kEmptySummary{};
    return index >= 0 && index < SELECT_SLOT_COUNT ? m_Summaries[index] : kEmptySummary;
}

void CCharacterSelectWindow::SelectCarouselSlot(int index)
{
    m_pSelectScene->SelectSlot(index);
}

void CCharacterSelectWindow::RequestCharacter()
{
    // All records are blanked before the checks, so no old data shows while the answer is awaited.
    // Meanwhile AskDeleteCharacter sees number 0 and does nothing.
    for (CHARACTER_INFO& record : m_Records) record = CHARACTER_INFO{};
    const int slot = GetSelectedSlot();
    if (slot < 0 || slot >= SELECT_SLOT_COUNT || m_Summaries[slot].CharacterUniqueNumber == 0) return;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::CharacterGetCharacter(GetAppAccountUniqueNumber(), m_Summaries[slot].CharacterUniqueNumber));
    SetRequestEnable(FALSE);
}

// Asks for a pilot by number, without looking at the selected slot or blanking the stored records
// as RequestCharacter does.
void CCharacterSelectWindow::WriteGetCharacter(uint32_t characterNumber)
{
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::CharacterGetCharacter(GetAppAccountUniqueNumber(), characterNumber));
    SetRequestEnable(FALSE);
}

// Opens the name prompt for the selected pilot, once its record is loaded and if no such prompt is
// open. The name is kept in m_szDeleteName for ConfirmDeletePrompt to compare with.
void CCharacterSelectWindow::AskDeleteCharacter()
{
    if (m_MessageBoxManager.HasBox(SELECT_BOX_DELETE_PROMPT)) return;
    const int slot = GetSelectedSlot();
    if (slot < 0 || slot >= SELECT_SLOT_COUNT || m_Records[slot].CharacterUniqueNumber == 0) return;
    m_bDeleteRequest = 1;
    std::memset(m_szDeleteName, 0, sizeof(m_szDeleteName));
    // strnlen bounds the copy because a name may fill its field without a terminator.
    // m_szDeleteName must be at least as large as that field.
    std::memcpy(m_szDeleteName, m_Records[slot].CharacterName,
                strnlen(m_Records[slot].CharacterName, sizeof(m_Records[slot].CharacterName)));
    m_MessageBoxManager.AddMessageBox(kDeletePromptText, SELECT_BOX_DELETE_PROMPT, slot);
}

// Sends the deletion only if the typed name matches the kept one, ignoring ASCII case. Whatever
// the outcome, the flag and the kept name are cleared, so each attempt starts with
// AskDeleteCharacter.
void CCharacterSelectWindow::ConfirmDeletePrompt(const char* typedName, int slot)
{
    m_bDeleteRequest = 0;
    if (typedName && slot >= 0 && slot < SELECT_SLOT_COUNT && strncasecmp(typedName, m_szDeleteName, sizeof(m_szDeleteName)) == 0)
    {
        const char noDigest[33] = {};
        WriteDeleteRequest(m_Records[slot].CharacterUniqueNumber, noDigest);
    }
    std::memset(m_szDeleteName, 0, sizeof(m_szDeleteName));
}

// Opens only if the secondary password is both enabled and set on the account. The window is built
// on first use and kept; it needs its game data before InitDeviceObjects, and that before
// RestoreDeviceObjects.
void CCharacterSelectWindow::OpenDeleteWindow()
{
    const IAccountLogin* login = faces::Handlers<IAccountLogin>();
    if (!login || login->IsSecondaryPasswordEnabled() != 1 || login->HasSecondaryPassword() != 1) return;
    if (!m_pDeleteWindow)
    {
        m_pDeleteWindow = std::make_unique<CCharacterDeleteWindow>(this);
        m_pDeleteWindow->SetGameData(GetGameData());
        m_pDeleteWindow->InitDeviceObjects();
        m_pDeleteWindow->RestoreDeviceObjects();
    }
    m_pDeleteWindow->Open();
}

// StartGame asks this and refuses to start while the dialog is visible.
int CCharacterSelectWindow::IsDeleteWindowOpen() const
{
    return m_pDeleteWindow ? m_pDeleteWindow->IsVisible() : 0;
}

void CCharacterSelectWindow::SetDeleteResult(int visible)
{
    if (m_pDeleteWindow) m_pDeleteWindow->SetVisible(visible);
}

// The password window's way to delete: it supplies the digest, and the pilot is the one selected
// at the moment of sending.
void CCharacterSelectWindow::SendDeleteWithDigest(const char* digest)
{
    const int slot = GetSelectedSlot();
    if (slot < 0 || slot >= SELECT_SLOT_COUNT) return;
    WriteDeleteRequest(m_Records[slot].CharacterUniqueNumber, digest);
}

void CCharacterSelectWindow::OpenGraphicsOptions()
{
    if (m_pGraphicsOptionWindow) m_pGraphicsOptionWindow->ShowWindow(1);
}

// The create window must already exist here, as in HideCreateTips; the graphics window and the
// gear-type images may be absent.
void CCharacterSelectWindow::SetCreateGearType(int gearBit)
{
    m_pCreateWindow->SetGearType(gearBit);
}

void CCharacterSelectWindow::ShowMessageBox(const char* text, int boxType)
{
    m_MessageBoxManager.AddMessageBox(text, boxType);
}

void CCharacterSelectWindow::HideCreateTips()
{
    m_pCreateWindow->HideTips();
}

void CCharacterSelectWindow::RestartGearTypeImages()
{
    if (m_pGearTypeImages) m_pGearTypeImages->Restart();
}
