// The quick-slot bar's drawing: the bar, the slots' timer and count texts, the page number and
// buttons, and the dragged slot's icon at the pointer.
#include "windows/hud/QuickSlotBar.h"

#include "data/InfoRecords.h"
#include "interface/Interface.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr COLORREF kQuickSlotWhite = 0x00FFFFFF;
constexpr COLORREF kQuickSlotYellow = 0x0000FFFF;
constexpr int kQuickSlotMaxSeconds = 5940; // from 99 minutes on the text stays at 99分
} // namespace

// Returns false for a remaining time of zero or less, leaving text and minutes untouched, so the
// caller must test the result before drawing. The negated comparison also turns away a NaN.
bool CQuickSlotBar::SkillTimerText(float remainingMs, char* text, size_t size, bool& minutes)
{
    if (!(remainingMs > 0.0f)) return false;
    // The added second keeps a running timer from showing 0: 500 ms gives 1. It also moves the
    // switch to minutes forward, as 59000 ms becomes 60 seconds and reads as one minute.
    const int seconds = static_cast<int>(remainingMs / 1000.0f) + 1;
    minutes = seconds >= 60;
    if (!minutes)
        std::snprintf(text, size, "%2d秒", seconds);
    else
        std::snprintf(text, size, "%d分", seconds < kQuickSlotMaxSeconds ? seconds / 60 : 99);
    return true;
}

// Whole seconds are cut off here without the extra one that the skill text adds, so the last 999
// ms show nothing, while 1500 ms shows 1 and 125000 ms shows 2 minutes.
bool CQuickSlotBar::ItemTimerText(int32_t remainingMs, char* text, size_t size, bool& minutes)
{
    const int seconds = remainingMs / 1000;
    if (seconds < 1) return false;
    minutes = seconds >= 60;
    if (!minutes)
        std::snprintf(text, size, "%2d秒", seconds);
    else
        std::snprintf(text, size, "%d分", seconds < kQuickSlotMaxSeconds ? remainingMs / 60000 : 99);
    return true;
}

void CQuickSlotBar::RenderSlotTexts(int slot, const SLOT_ITEM_REF& item)
{
    const int x = m_nX + 32 * slot;
    char text[32];
    bool minutes = false;
    bool timer = false;
    if (IsSkillKind(item.Kind))
    {
        const CSkill* skill = g_pMyGear && g_pMyGear->GetSkillManager() ? g_pMyGear->GetSkillManager()->FindSkill(item.ItemNum)
                                                                       : nullptr;
        const ITEM_INFO* record = skill ? skill->GetInfo() : nullptr;
        const uint8_t useType = record ? record->Carried204[0] : 0;
        // A missing skill or record leaves useType at 0, which matches none of the three values,
        // so the skill pointer is dereferenced only when it was found.
        if (useType == 1 || useType == 2 || useType == 4)
            timer = SkillTimerText(skill->m_fReuseTime, text, sizeof(text), minutes);
    }
    else if (IsTimedCard(item.pRecord))
    {
        // The timer counts down in the tick; the text only reads it.
        CItem* owned = g_pItemStore ? g_pItemStore->FindItemByItemNumber(item.ItemNum) : nullptr;
        if (owned) timer = ItemTimerText(owned->TickReuseTimer(0.0f), text, sizeof(text), minutes);
    }
    if (timer && m_pSlotFonts[slot])
        m_pSlotFonts[slot]->DrawText(static_cast<float>(x + 1), static_cast<float>(m_nY + 1),
                                     minutes ? kQuickSlotYellow : kQuickSlotWhite, text);
    if (!IsCountableKind(item.Kind)) return;
    // The count belongs to one particular stack and is looked up by unique number, unlike the card
    // timer above, which goes by item number. A single item gets no figure.
    const CItem* owned = g_pItemStore ? g_pItemStore->FindItemByUID(item.UniqueNumber) : nullptr;
    if (!owned || owned->CurrentCount < 2 || !m_pCountFonts[slot]) return;
    std::snprintf(text, sizeof(text), "%d", owned->CurrentCount);
    const int length = static_cast<int>(std::strlen(text));
    // Right-aligns the count at six pixels a digit: "5" starts at x + 21 and "12" at x + 15, so
    // both end at x + 27.
    m_pCountFonts[slot]->DrawText(static_cast<float>(x - 6 * length + 27), static_cast<float>(m_nY - 1),
                                  kQuickSlotWhite, text);
}

void CQuickSlotBar::Render()
{
    if (gamemain::Observing()) return;
    hud::DrawAt(m_pBackground.get(), m_nX, m_nY);
    for (int slot = 0; slot < QUICK_SLOT_COUNT; ++slot)
    {
        const SLOT_RECORD& record = m_Slots[m_nPage][slot];
        // An invalid reference is only left undrawn here; the slot keeps it.
        if (!record.Item || !IsSlotValid(*record.Item)) continue;
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
        {
            char icon[sizeof(record.szIconName)];
            WriteIconName(record.Item->pRecord, IsSkillKind(record.Item->Kind), icon, sizeof(icon));
            items->DrawItemIconByName(icon, m_nX + 32 * slot + 1, m_nY + 1, 1.0f);
        }
        // Drawn between the icon and the texts, so the mark covers the icon and a running timer
        // stays readable on top of it.
        if (IsSkillKind(record.Item->Kind) && !IsSkillUsable(*record.Item))
            hud::DrawAt(m_pDisabledSkill.get(), m_nX + 32 * slot, m_nY);
        RenderSlotTexts(slot, *record.Item);
    }
    if (m_pPageFont)
    {
        char page[16];
        std::snprintf(page, sizeof(page), "%d", m_nPage + 1);
        m_pPageFont->DrawText(static_cast<float>(m_nX + 323), static_cast<float>(m_nY + 8), kQuickSlotWhite, page);
    }
    hud::DrawAt(m_pOverlay.get(), m_nX, m_nY);
    if (m_nPageUpLook >= 0 && m_nPageUpLook < 4) hud::DrawAt(m_pPageUp[m_nPageUpLook].get(), m_nX + 322, m_nY);
    if (m_nPageDownLook >= 0 && m_nPageDownLook < 4)
        hud::DrawAt(m_pPageDown[m_nPageDownLook].get(), m_nX + 322, m_nY + 23);
    if (CGameMain* main = g_pGameMain)
    {
        // Set on each drawn frame, so the icon follows the pointer and is taken away on the first
        // frame without a dragged slot. Subtracting the grab offset keeps the icon held at about
        // the point where it was pressed.
        if (m_nDraggedSlot >= 0 && m_PickRecord.szIconName[0])
        {
            const POINT cursor = UiCursorPoint();
            main->SetCursorIcon(1, cursor.x - m_nGrabX, cursor.y - m_nGrabY);
        }
        else
        {
            main->SetCursorIcon(0, 0, 0);
        }
    }
}
