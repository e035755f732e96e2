#pragma once
// The lucky machine (building kind 24): the pilot picks one of the building's machines, inserts a
// coin from the inventory and starts it. The server answers with one result per reel; each reel is
// filled from the machine's prize table, spins with a timed slow-down and stops on its result.
// The won items arrive as item messages that the machine holds until the pilot takes them.

#include "data/Item.h"
#include "faces/ShopWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

class CItem;
class CUIImage;
class CUIImageButton;
class CUISmallButton;
struct ITEM_INFO;

#pragma pack(push, 1)
// One reel's result in the spin's answer.
struct LUCKY_REEL_RESULT
{
    int16_t ReelNumber; // 1 to 3; any other builds no strip
    uint8_t Pad2[2];
    int32_t PrizeKey; // LUCKY_PRIZE_INFO::MachineKey
    int32_t ItemNumber;
    uint8_t NotRead12[20];
};
// A count change the spin brought.
struct LUCKY_COUNT_CHANGE
{
    uint64_t UniqueNumber;
    int32_t NewCount;
    uint8_t ChangeKind;
    uint8_t Pad13[3];
};
#pragma pack(pop)
static_assert(sizeof(LUCKY_REEL_RESULT) == 32 && offsetof(LUCKY_REEL_RESULT, ItemNumber) == 8);
static_assert(sizeof(LUCKY_COUNT_CHANGE) == 16 && offsetof(LUCKY_COUNT_CHANGE, ChangeKind) == 12);

constexpr int LUCKY_REEL_COUNT = 3;
constexpr int LUCKY_PROFILE_COUNT = 5;
constexpr int LUCKY_STEP_COUNT = 10;
constexpr int LUCKY_VISIBLE_SYMBOLS = 7;
constexpr int LUCKY_LIST_VISIBLE = 5;
// The blank symbol stands on every strip; a result of 0 stops on it. Also its icon number.
constexpr int32_t LUCKY_BLANK_SYMBOL = 7020630;
constexpr int32_t LUCKY_PLACEHOLDER_IMAGE = 999;
constexpr size_t LUCKY_MACHINE_RECORD_SIZE = 228;

enum LUCKY_MACHINE_STATE
{
    LUCKY_STATE_IDLE = 0,
    LUCKY_STATE_SPINNING = 1,
    LUCKY_STATE_STOPPED = 2,
};

enum LUCKY_PAGE
{
    LUCKY_PAGE_NONE = -1,
    LUCKY_PAGE_LIST = 0,
    LUCKY_PAGE_MACHINE = 1,
};

struct LUCKY_SYMBOL
{
    int32_t ImageNumber;
    int32_t ItemNumber;
};

struct LUCKY_REEL_STEP
{
    float Interval = 0.0f;  // seconds between moves
    float Duration = -1.0f; // seconds of the step; -1: no such step
    int32_t Move = 1;       // symbols per move, may be negative
    int32_t Final = 0;
};

struct LUCKY_REEL
{
    int bStopped = 0;
    int nStep = 0;
    float fMoveTime = 0.0f; // since the last move
    float fStepTime = 0.0f; // in the current step
    int bStopping = 0;
    int nPosition = 0;
    int nProfile = 0;
    float fStopTimer = -1.0f; // -1: not counting
    int nTarget = 0;
};

// A LUCKY_MACHINE_INFO as the window reads it.
using LUCKY_MACHINE_RECORD = std::array<uint8_t, LUCKY_MACHINE_RECORD_SIZE>;

// A 32-bit field of the record at the byte offset.
inline int32_t LuckyRecordField(const LUCKY_MACHINE_RECORD& record, size_t offset)
{
    int32_t value;
    std::memcpy(&value, record.data() + offset, sizeof(value));
    return value;
}

class CLuckyMachineWindow : public CUIWindow, public ILuckyMachineWindow
{
public:
    CLuckyMachineWindow();
    ~CLuckyMachineWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face.
    void ClearReels() override;
    void AddReelResult(std::span<const uint8_t> record) override;
    void SetState(int state) override;
    void AddResultItem(const ITEM_INSTANCE& record) override;
    void OnItemCountChanged(std::span<const uint8_t> body) override;
    void ReturnItem() override;
    void Reset() override;
    void ResetMachine() override;
    void OpenForBuilding(int32_t buildingNumber) override;
    bool IsIdle() const override { return m_nState == LUCKY_STATE_IDLE; }
    bool IsSingleMachine() const override { return m_bSingleMachine != 0; }
    void ReturnCoinAndPrizes() override;
    bool CanInsertCoin(const ITEM_INFO& definition) override;
    void InsertCoin(const ITEM_INSTANCE& record) override;
    CItem* GetCoin() const override { return m_pCoin.get(); }
    void DropCoin() override;
    void RenderJackpotNotice() override;

    // The machine list of the building (page 0) and the choice of one machine (page 1).
    int FindSingleMachine(LUCKY_MACHINE_RECORD& found) const;
    void BuildMachineList();
    void ScrollList(int step);
    void SelectMachine(const LUCKY_MACHINE_RECORD& machine);
    void SetPage(int page);
    void OnBackButton();
    // The coin slot's checks for the inventory item held at the pointer.
    void DropOnCoinSlot(CItem& held);
    void StartMachine();
    void TakePrizes();

    // The reels.
    void InitReelProfiles();
    // 0 when the strip has at least 7 symbols, else -1 (the caller goes on regardless).
    int BuildReelStrip(int reelNumber, int32_t prizeKey);
    void StartReels();
    void TickReel(int reel, float elapsed);
    int AdvanceReelStep(int reel);
    void JumpReelBeforeTarget(int reel);
    bool IsReelOnTarget(int reel) const;
    bool IsJackpotPrize(const LUCKY_REEL_RESULT& result) const;
    void PlayJackpotEffect();

    int GetState() const { return m_nState; }
    int GetPage() const { return m_nPage; }
    int GetReelCount() const;
    int32_t GetMachineNumber() const;
    bool ArePrizesWaiting() const { return m_bPrizesWaiting != 0; }
    bool IsJackpotShown() const { return m_bJackpotActive != 0; }
    size_t GetListCount() const { return m_vecMachineList.size(); }
    int GetFirstVisible() const { return m_nFirstVisible; }
    bool IsListEntryPlaceholder(size_t index) const;
    bool IsBackButtonShown() const;
    bool AreScrollButtonsEnabled() const;
    const std::vector<LUCKY_SYMBOL>& GetStrip(int reel) const { return m_Strips[reel]; }
    const LUCKY_REEL& GetReel(int reel) const { return m_Reels[reel]; }
    const std::vector<LUCKY_REEL_RESULT>& GetResults() const { return m_vecResults; }
    size_t GetWonItemCount() const { return m_vecWonItems.size(); }
    const LUCKY_REEL_STEP& GetStep(int reel, int profile, int step) const { return m_Profiles[reel][profile][step]; }

private:
    struct LIST_ENTRY
    {
        std::unique_ptr<CUIImageButton> pButton;
        std::unique_ptr<CUISmallButton> pBannerA, pBannerB;
        int bRestored = 0;
        LUCKY_MACHINE_RECORD Info{};
    };

    void FreeMachineList();
    void AddListEntry(const LUCKY_MACHINE_RECORD& info, int32_t imageNumber);
    std::unique_ptr<CUISmallButton> MakeBanner(int32_t imageNumber, int picture) const;
    void PlaceListButtons();
    // An inserted coin goes back to the store (merged with its stack) and the copy is dropped.
    void ReturnCoinToStore();
    void RebuildInventory(bool renumber);
    // The inventory at its last page, where prizes and returned items go.
    void RefreshInventory();
    void PlaySound(int32_t number);
    const LUCKY_REEL_STEP& StepOf(int reel) const;
    const LIST_ENTRY* CurrentListEntry() const;
    void RenderListPage();
    void RenderMachinePage();
    void RenderReels();
    int ListPageInput(UINT msg, POINT point);
    int MachinePageInput(UINT msg, POINT point);

    int m_bRestored = 0;
    std::vector<LUCKY_REEL_RESULT> m_vecResults;
    int m_nState = LUCKY_STATE_IDLE;
    std::vector<ITEM_INSTANCE> m_vecWonItems;
    std::vector<LUCKY_COUNT_CHANGE> m_vecCountChanges;
    std::array<std::vector<LUCKY_SYMBOL>, LUCKY_REEL_COUNT> m_Strips;
    LUCKY_REEL_STEP m_Profiles[LUCKY_REEL_COUNT][LUCKY_PROFILE_COUNT][LUCKY_STEP_COUNT];
    std::array<LUCKY_REEL, LUCKY_REEL_COUNT> m_Reels;
    std::unique_ptr<CUIImage> m_pQuestion, m_pMultiReelBack, m_pOneReelBack;
    std::array<std::unique_ptr<CUIImage>, 4> m_pFrames;
    std::array<std::unique_ptr<CUIImage>, 2> m_pNotices;
    int m_nBlinkPhase = 0;
    float m_fBlinkTimer = 0.0f;
    std::unique_ptr<CUIImageButton> m_pStartButton, m_pTakeButton;
    std::unique_ptr<CItem> m_pCoin;
    int m_bPrizesWaiting = 0;
    std::unique_ptr<CUIImageButton> m_pBackButton, m_pScrollBack, m_pScrollOn;
    std::unique_ptr<CUIImage> m_pListBack;
    std::vector<std::unique_ptr<LIST_ENTRY>> m_vecMachineList;
    int m_nPage = LUCKY_PAGE_NONE;
    int m_nFirstVisible = 0;
    LUCKY_MACHINE_RECORD m_CurrentMachine{};
    uint8_t m_byListCharacterKey = 0;
    int32_t m_nListBuilding = -1;
    int m_bSingleMachine = 0;
    int32_t m_nBuildingNumber = 0;
    int m_bJackpotActive = 0;
    float m_fJackpotTimer = 0.0f;
    DWORD m_dwJackpotColour = 0xFFFFFFFF;
    std::optional<ITEM_INSTANCE> m_RawCoin; // the coin's record with count 1, until the spin starts
};
