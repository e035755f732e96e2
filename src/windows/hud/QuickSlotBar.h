#pragma once
// The quick-slot bar at the bottom centre of the flight screen: three pages of ten slots, each
// holding an owned item or a learned skill, used with the keys 1 .. 0 (or the joystick buttons
// mapped to them) or a double click, filled and rearranged by dragging. The assignment is kept in
// the per-character record (g_pCharacterEnv), which the interface manager loads and saves.

#include "faces/HudWindows.h"
#include "windows/FacedWindow.h"
#include "faces/SlotRecord.h"

#include <array>
#include <deque>
#include <memory>
#include <utility>

struct ITEM_INFO;
class CTextureFont;
class CUIImage;

constexpr int QUICK_SLOT_PAGES = 3;
constexpr int QUICK_SLOT_COUNT = 10;
constexpr int QUICK_SLOT_BAR_WIDTH = 318;
constexpr float QUICK_SLOT_LOCKOUT = 0.4f;
constexpr float QUICK_SLOT_QUEUE_PERIOD = 0.53333336f;

// The number keys 1 .. 0 this frame: down for the application (keyboard or a joystick button
// mapped to it), and down on the keyboard itself.
struct QUICK_SLOT_KEYS
{
    std::array<bool, 10> bDown{};
    std::array<bool, 10> bKeyboard{};
};

class CQuickSlotBar : public CFacedWindow<IQuickSlotBar>
{
public:
    CQuickSlotBar();
    ~CQuickSlotBar() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void RebindSlots() override { RelinkSlots(); }
    void Refresh() override { RebuildSlots(); }

    void SetSlot(int page, int slot, const SLOT_ITEM_REF* item);
    void RebuildSlots();
    void RelinkSlots();
    int UseSlot(int page, int slot);
    int IsInside(int x, int y) const override;
    // The drag kind while this bar's own pick hangs at the pointer.
    int GetDragKind() const override;
    void NextPage();
    float StartItemTimer(const int32_t* itemNumber);
    bool CanUseSlots() const;
    bool IsSlotValid(const SLOT_ITEM_REF& item) const;
    bool IsSkillUsable(const SLOT_ITEM_REF& item) const;
    void QueueSlotUse(int page, int slot);
    void ProcessUseQueue(float dt);
    // The text of a slot's tooltip; empty when there is none (no record, a stack no longer owned).
    std::string SlotToolTip(const SLOT_ITEM_REF& item) const;
    // The timer text of a remaining time and whether it is in minutes (yellow).
    static bool SkillTimerText(float remainingMs, char* text, size_t size, bool& minutes);
    static bool ItemTimerText(int32_t remainingMs, char* text, size_t size, bool& minutes);
    static bool IsCountableKind(uint8_t kind);
    // A card whose slot shows the item's own timer.
    static bool IsTimedCard(const ITEM_INFO* record);
    static bool IsSkillKind(uint8_t kind) { return kind >= 50 && kind <= 53; }
    // "%08d" of the record's image number, rounded down to a multiple of ten when asked: the slot
    // keeps the rounded name, which the pointer carries; the bar shows an item's own picture, as
    // the inventory does, and rounds only a skill's, whose levels share one.
    static void WriteIconName(const ITEM_INFO* record, bool roundDown, char* name, size_t size);

    // The frame step with the elapsed seconds and the number keys (Tick: the frame's).
    void Advance(float dt, const QUICK_SLOT_KEYS& keys);
    static QUICK_SLOT_KEYS ReadKeys();

    const SLOT_RECORD& GetSlot(int page, int slot) const { return m_Slots[page][slot]; }
    int GetPage() const { return m_nPage; }
    void SetPage(int page) { m_nPage = page; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetDraggedSlot() const { return m_nDraggedSlot; }
    // A side panel opened or closed: the slot being dragged is let go.
    void ForgetDrag()
    {
        m_nDraggedSlot = -1;
        m_bDragActive = 0;
    }
    // The icon of the slot being dragged, empty when none.
    const char* GetDraggedIconName() const { return m_PickRecord.szIconName; }
    float GetLockout() const { return m_fUseLockout; }
    size_t GetQueueLength() const { return m_UseQueue.size(); }
    int GetPageUpLook() const { return m_nPageUpLook; }
    int GetPageDownLook() const { return m_nPageDownLook; }

private:
    void ClearSlot(int page, int slot);
    void FillSlot(int page, int slot, const SLOT_ITEM_REF& item, const char* itemName);
    void WriteRecord(int page, int slot, const SLOT_ITEM_REF* item);
    void ShowSlotToolTip(int slot, int x, int y);
    void RenderSlotTexts(int slot, const SLOT_ITEM_REF& item);
    // The slot under a point of the bar, -1 outside.
    int SlotAt(int x, int y) const;
    int OnLButtonDown(POINT point);
    int OnLButtonUp(POINT point);
    int OnMouseMove(POINT point);
    void ClearPick();

    std::array<std::array<SLOT_RECORD, QUICK_SLOT_COUNT>, QUICK_SLOT_PAGES> m_Slots;
    SLOT_RECORD m_PickRecord;
    int m_nDraggedSlot = -1;
    int m_nPage = 0;
    int m_nDragKind = 0;
    int m_nX = 0, m_nY = 0;
    int m_bOwnPickMoved = 0;
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pBackground, m_pOverlay, m_pDisabledSkill;
    std::array<std::unique_ptr<CUIImage>, 4> m_pPageUp, m_pPageDown;
    int m_nPageUpLook = 3, m_nPageDownLook = 3;
    int m_nPressedButton = 0; // 1 up, 2 down: where the left button went down
    float m_fUseLockout = 0.0f;
    int m_nGrabX = 0, m_nGrabY = 0;
    std::array<std::unique_ptr<CTextureFont>, QUICK_SLOT_COUNT> m_pSlotFonts;
    std::array<std::unique_ptr<CTextureFont>, QUICK_SLOT_COUNT> m_pCountFonts;
    std::unique_ptr<CTextureFont> m_pPageFont;
    int m_nDragPage = 0, m_nDragSlot = 0;
    int m_bDragActive = 0;
    std::optional<SLOT_ITEM_REF> m_DraggedItem;
    float m_fQueueTimer = 0.0f;
    std::deque<std::pair<int, int>> m_UseQueue;
};
