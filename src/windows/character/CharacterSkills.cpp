// The character window's skill lists: the skill page and the city skill-shop grid, picking and
// using skills, the toggle and exclusive-skill ends, and the throw-away request.
#include "windows/character/CharacterInfoWindow.h"

#include "core/GbkText.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/ShopWindows.h"
#include "faces/SlotRecord.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/ScrollBars.h"
#include "ui/TextFit.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/character/CharacterInfoInternal.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Cells are numbered column * 10 + row, so ten shown rows fill a column's whole share of the 40
// slots. More rows would spill into the next column's cells.
constexpr int kSkillRowsShown = 10;
// The shop grid keeps the same stride of 10 with five rows, so cells 5 to 9 of each column in its
// array stay empty.
constexpr int kShopRowsShown = 5;
constexpr int kThumbTrackLength = 326;
constexpr int32_t kExclusiveSkill = 7822010;
// Compared with a skill number whose last digit has been set to 0, so each entry stands for ten
// numbers.
constexpr int32_t kExclusiveTriggers[2] = {7820050, 7821040};
constexpr int kShopEndBox = 92;
constexpr uint16_t kAGearBits = 0x0F00;
// The skill page's grid, relative to the window: cells of 30 pixels every 113 across and 36 down.
constexpr int kPageGridLeft = 31, kPageGridTop = 217, kPageColumnPitch = 113, kPageRowPitch = 36, kPageCellSize = 30;
// The city skill-shop grid, from the building window's left edge and the screen's bottom.
constexpr int kShopGridLeft = 20, kShopGridTop = 398, kShopColumnPitch = 116, kShopRowPitch = 35, kShopCellSize = 30;

// The pointer holds a skill picked up here.
bool PointerHoldsSkill()
{
    // PickSkill passes PICK_SOURCE_SKILL with the record, and this test reads it back. Things
    // picked up from another source don't count.
    const IItemWindows* items = faces::Items();
    return items && items->GetPickSource() == PICK_SOURCE_SKILL;
}

bool OverQuickSlotBar(int x, int y)
{
    const IQuickSlotBar* bar = faces::Window<&IHudWindows::QuickSlotBar>();
    return bar && bar->IsInside(x, y);
}

// A skill counts when at least one of its parameter kinds equals either of the two
// SKILL_SHOP_PARAMS values. A missing definition gives false, so callers may pass GetInfo()
// unchecked.
bool IsPersonalShopSkill(const ITEM_INFO* info)
{
    if (!info) return false;
    return std::any_of(std::begin(info->ParamKind), std::end(info->ParamKind), [](uint8_t kind)
                       { return kind == SKILL_SHOP_PARAMS[0] || kind == SKILL_SHOP_PARAMS[1]; });
}

void FillSkillSlot(SKILL_SLOT& slot, CSkill* skill)
{
    // The icon name is the effect number with its last digit set to 0, padded to eight digits:
    // 7821043 becomes "07821040".
    std::snprintf(slot.szIconName, sizeof(slot.szIconName), "%08d", skill->GetEffectNumber() / 10 * 10);
    CopyGbkText(slot.szName, sizeof(slot.szName), skill->GetName());
    slot.pSkill = skill;
}

// Null while there is no own gear, so callers test the result before using it.
CSkillManager* OwnSkills()
{
    return g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
}
} // namespace

bool SkillCell(int32_t skillNumber, int& category, int& row)
{
    // The thousands digit is the category, and the tens and hundreds give the row, counted from 1.
    // For 7822010 that is category 2 and 10 / 10 - 1 = row 0; for 7820050 it is category 0, row 4.
    // A number whose last three digits are below 10 gives row -1 and is refused. Both outputs are
    // written even when the result is false.
    category = skillNumber / 1000 % 10;
    row = skillNumber % 1000 / 10 - 1;
    return category >= 0 && category < SKILL_CATEGORIES && row >= 0;
}

// The largest row also serves as the largest scroll, so the last skill can be brought up to the
// top line. Skills without a definition count here although ShowSkillIcons doesn't list them.
// Without skills the result is 0.
int CCharacterInfoWindow::GetMaxSkillRow() const
{
    const CSkillManager* skills = OwnSkills();
    int largest = 0, category = 0, row = 0;
    if (skills)
        for (const auto& [number, skill] : skills->GetOwnSkills())
            if (SkillCell(number, category, row)) largest = std::max(largest, row);
    return largest;
}

// Rebuilds both grids from the own skills at the current scroll. The slots keep plain pointers to
// the manager's skills, so this has to run again when the skill list changes, or the cells go on
// showing the old set.
void CCharacterInfoWindow::ShowSkillIcons()
{
    if (m_pSkillShopScrollBar) m_pSkillShopScrollBar->SetItemCount(GetMaxSkillRow());
    // Both grids are emptied before the manager is tested, so with no manager they end up blank
    // instead of keeping old skill pointers.
    for (SKILL_SLOT& slot : m_SkillShopSlots) slot = SKILL_SLOT{};
    for (SKILL_SLOT& slot : m_SkillPageSlots) slot = SKILL_SLOT{};
    const CSkillManager* skills = OwnSkills();
    if (!skills) return;
    int category = 0, row = 0;
    for (const auto& [number, skill] : skills->GetOwnSkills())
    {
        // A skill whose definition is not known yet is not listed.
        if (!skill || !skill->GetInfo() || !SkillCell(number, category, row)) continue;
        // With the scroll at 3, a skill of category 1 in row 5 lands in cell 1 * 10 + 5 - 3 = 12.
        // For a row scrolled out of view the value is meaningless, and it is used only behind the
        // range tests below.
        const int cell = category * 10 + row - m_nSkillScroll;
        if (row >= m_nSkillScroll && row < m_nSkillScroll + kShopRowsShown) FillSkillSlot(m_SkillShopSlots[cell], skill);
        if (row >= m_nSkillScroll && row < m_nSkillScroll + kSkillRowsShown) FillSkillSlot(m_SkillPageSlots[cell], skill);
    }
}

void CCharacterInfoWindow::SetSkillScroll(int scroll)
{
    scroll = std::clamp(scroll, 0, GetMaxSkillRow());
    if (scroll == m_nSkillScroll) return;
    m_nSkillScroll = scroll;
    ShowSkillIcons();
}

// Pixels the thumb moves per row, in whole pixels: with a largest row of 20 it is 326 / 20 = 16.
// It is 0 when there is nothing to scroll, so callers must not divide by it unchecked.
int CCharacterInfoWindow::SkillThumbStep() const
{
    const int largest = GetMaxSkillRow();
    return largest > 0 ? kThumbTrackLength / largest : 0;
}

int CCharacterInfoWindow::SkillCellAt(int x, int y, int left, int right, int bottom) const
{
    if (x <= left || x >= right || y <= kPageGridTop || y >= bottom) return -1;
    // Divided toward zero: a point a little left of the first column still counts in it.
    const int column = (x - kPageGridLeft) / kPageColumnPitch, row = (y - kPageGridTop) / kPageRowPitch;
    // The column and row limits matter for the wider tooltip bounds: x = 502 gives (502 - 31) /
    // 113 = 4, which would be past the last column. The other two tests reject the gaps between
    // the 30-pixel cells.
    if (column > 3 || row > 9 || x >= kPageGridLeft + kPageCellSize + kPageColumnPitch * column ||
        y >= kPageGridTop + kPageCellSize + kPageRowPitch * row)
        return -1;
    return column * 10 + row;
}

int CCharacterInfoWindow::SkillShopCellAt(int x, int y) const
{
    // On a 1024 x 768 screen x0 is 152 and top is 370. The point (300, 410) gives column (300 -
    // 172) / 116 = 1 and row 40 / 35 = 1, so cell 11.
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, top = charinfo::ScreenHeight() - kShopGridTop;
    if (x <= x0 + kShopGridLeft || x >= x0 + 520 || y <= top || y >= charinfo::ScreenHeight() - 217) return -1;
    const int column = (x - x0 - kShopGridLeft) / kShopColumnPitch, row = (y - top) / kShopRowPitch;
    if (column >= SKILL_CATEGORIES || row >= kShopRowsShown ||
        x >= x0 + kShopGridLeft + kShopCellSize + kShopColumnPitch * column ||
        y >= top + kShopCellSize + kShopRowPitch * row)
        return -1;
    return column * 10 + row;
}

void CCharacterInfoWindow::PickSkill(const SKILL_SLOT* slot)
{
    IItemWindows* items = faces::Items();
    if (!items) return;
    // A slot without a skill or definition clears the pointer just as null does, because the
    // record below needs the definition's kind.
    if (!slot || !slot->pSkill || !slot->pSkill->GetInfo())
    {
        items->SetPickedItem(nullptr, 0, 0, 0);
        return;
    }
    // The skill goes to the pointer as a quick slot holds it: its kind, unique and skill number.
    const CSkill& skill = *slot->pSkill;
    SLOT_RECORD record;
    std::memcpy(record.szIconName, slot->szIconName, sizeof(record.szIconName));
    CopyGbkText(record.szItemName, sizeof(record.szItemName), slot->szName);
    record.Item = SLOT_ITEM_REF{skill.GetInfo()->Kind, skill.GetUniqueNumber(), skill.GetNumber(), skill.GetInfo()};
    // The offsets are those of the last press or double click in a grid, so a caller sets them
    // before it calls PickSkill with a slot.
    items->SetPickedItem(&record, m_nPickOffsetX, m_nPickOffsetY, PICK_SOURCE_SKILL);
}

void CCharacterInfoWindow::ShowSkillToolTip(const SKILL_SLOT* slot, int x, int y)
{
    const CSkill* skill = slot ? slot->pSkill : nullptr;
    IItemWindows* items = faces::Items();
    if (!items) return;
    // A skill under the pointer sets the tooltip again on each call, so it follows the mouse.
    // Without one the tooltip is cleared once, since m_pToolTipSkill becomes null afterwards.
    if (skill)
        items->SetItemToolTip(skill->GetUniqueNumber(), skill->GetNumber(), x, y, 0, 1);
    else if (m_pToolTipSkill)
        items->ClearItemToolTip();
    m_pToolTipSkill = skill;
}

void CCharacterInfoWindow::RenderSkillCell(const SKILL_SLOT& slot, CTextureFont* font, int iconX, int iconY, int textX,
                                           int levelY, int nameY)
{
    // The slot must hold a skill; both render loops skip empty cells first. The icon is drawn at
    // level 0 too, while the level and name lines are left out.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
        items->DrawItemIconByName(slot.szIconName, iconX, iconY, 1.0f);
    if (!font || slot.pSkill->GetLevel() == 0) return;
    char text[64];
    std::snprintf(text, sizeof(text), "LV%d", slot.pSkill->GetLevel());
    font->DrawText(static_cast<float>(textX), static_cast<float>(levelY), 0xDEDEDE, text);
    // The name is copied so that shortening it to a width of 73 leaves the slot's full name intact
    // for PickSkill.
    std::snprintf(text, sizeof(text), "%s", slot.szName);
    FitTextWithDots(font, 73, text, sizeof(text));
    // The second line of a cell shares the column's font, so it is drawn right after.
    font->DrawText(static_cast<float>(textX), static_cast<float>(nameY), 0xDEDEDE, text);
}

void CCharacterInfoWindow::RenderSkillPage()
{
    DrawImageAt(m_pSkillPageImage.get(), static_cast<float>(m_nX + 22), static_cast<float>(m_nY + 153));
    for (int column = 0; column < SKILL_CATEGORIES; ++column)
        for (int row = 0; row < kSkillRowsShown; ++row)
        {
            const SKILL_SLOT& slot = m_SkillPageSlots[column * 10 + row];
            if (!slot.pSkill) continue;
            RenderSkillCell(slot, m_pSkillFonts[column].get(), m_nX + 32 + 113 * column, m_nY + 218 + 36 * row,
                            m_nX + 64 + 113 * column, m_nY + 217 + 36 * row, m_nY + 231 + 36 * row);
        }
    // The thumb's place must match thumbTop in SkillPageWndProc, or the visible thumb and the spot
    // that can be grabbed drift apart. With a step of 16 and a scroll of 3 it lies 212 + 48 = 260
    // below the window's top.
    DrawImageAt(m_pScrollThumbImage.get(), static_cast<float>(m_nX + 485),
                static_cast<float>(m_nY + 212 + SkillThumbStep() * m_nSkillScroll));
}

// A press on a cell puts its skill on the pointer. If the mouse doesn't move before the release,
// the skill stays there and a later click can place it; if it moves, the release ends the drag.
// Thumb dragging and the wheel both go through SetSkillScroll, which clamps and rebuilds the
// lists.
int CCharacterInfoWindow::SkillPageWndProc(UINT msg, WPARAM wParam, int x, int y)
{
    const int rx = x - m_nX, ry = y - m_nY;
    const int step = SkillThumbStep();
    const int thumbTop = 212 + step * m_nSkillScroll;
    const bool onThumb = rx > 485 && rx < 496 && ry > thumbTop && ry < thumbTop + 30;
    const int cell = SkillCellAt(rx, ry, kPageGridLeft, 483, 577);
    SKILL_SLOT* slot = cell >= 0 && m_SkillPageSlots[cell].pSkill ? &m_SkillPageSlots[cell] : nullptr;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        // Any move turns the click into a drag, so the next release lets go of the skill instead
        // of keeping it.
        m_bPickedThisClick = 0;
        if (m_bThumbDragging)
        {
            const int d = y - m_nThumbLastY;
            // Small moves add up, because the last point is only updated once the distance exceeds
            // one step. With a step of 16, a move of 40 pixels scrolls 40 / 16 = 2 rows.
            if (std::abs(d) > step)
            {
                m_nThumbLastX = x;
                m_nThumbLastY = y;
                if (step > 0) SetSkillScroll(m_nSkillScroll + d / step);
            }
        }
        // The tooltip's area reaches 20 pixels past the grid on every side but the top.
        const int hover = SkillCellAt(rx, ry, 11, 503, 597);
        ShowSkillToolTip(hover >= 0 && m_SkillPageSlots[hover].pSkill ? &m_SkillPageSlots[hover] : nullptr, x, y);
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
        if (slot)
        {
            // Where inside the cell the press fell, so the icon keeps its place under the pointer:
            // rx = 150 gives (150 - 31) % 113 = 6.
            m_nPickOffsetX = (rx - kPageGridLeft) % kPageColumnPitch;
            m_nPickOffsetY = (ry - kPageGridTop) % kPageRowPitch;
            // Skills of kind 0 can't be picked up, just as UseSkill refuses them.
            if (slot->pSkill->GetKind() != 0)
            {
                PickSkill(slot);
                m_bPickedThisClick = 1;
                return UI_MESSAGE_CONSUMED;
            }
        }
        if (onThumb)
        {
            m_bThumbDragging = 1;
            m_nThumbLastX = x;
            m_nThumbLastY = y;
        }
        // Outside the window a press with a skill at the pointer goes no further.
        return InsideFrame(x, y) || PointerHoldsSkill() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_bPickedThisClick)
            m_bPickedThisClick = 0;
        else if (!OverQuickSlotBar(x, y) && PointerHoldsSkill())
            PickSkill(nullptr); // the bar takes a skill dropped on it
        ShowSkillToolTip(nullptr, 0, 0);
        m_bThumbDragging = 0;
        // Not consumed, so the release can still reach the quick-slot bar.
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDBLCLK:
        if (slot && slot->pSkill->GetKind() != 0)
        {
            m_nPickOffsetX = (rx - kPageGridLeft) % kPageColumnPitch;
            m_nPickOffsetY = (ry - kPageGridTop) % kPageRowPitch;
            UseSkill(slot->pSkill);
        }
        else if (onThumb)
        {
            m_nThumbLastX = x;
            m_nThumbLastY = y;
        }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        if (rx > kPageGridLeft && rx < 483 && ry > kPageGridTop && ry < 577)
        {
            // The wheel distance is the signed high word, so the cast is needed to see a turn
            // toward the user as negative. Each message moves one row whatever the distance.
            SetSkillScroll(m_nSkillScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1));
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CCharacterInfoWindow::RenderSkillShopGrid()
{
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, h = charinfo::ScreenHeight();
    for (int column = 0; column < SKILL_CATEGORIES; ++column)
        for (int row = 0; row < kShopRowsShown; ++row)
        {
            const SKILL_SLOT& slot = m_SkillShopSlots[column * 10 + row];
            if (!slot.pSkill) continue;
            RenderSkillCell(slot, m_pSkillFonts[column].get(), x0 + 21 + 116 * column, h - 397 + 35 * row,
                            x0 + 61 + 116 * column, h - 398 + 35 * row, h - 384 + 35 * row);
        }
    if (m_pSkillShopScrollBar) m_pSkillShopScrollBar->Render();
}

int CCharacterInfoWindow::SkillShopGridWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pSkillShopScrollBar) return UI_MESSAGE_NOT_CONSUMED;
    const int answer = m_pSkillShopScrollBar->WndProc(msg, wParam, lParam);
    // The bar handles the message first and its position is then taken over. The scroll is shared,
    // so moving this bar also scrolls the skill page.
    if (m_pSkillShopScrollBar->GetPosition() != m_nSkillScroll)
    {
        m_nSkillScroll = m_pSkillShopScrollBar->GetPosition();
        ShowSkillIcons();
    }
    if (answer == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, top = charinfo::ScreenHeight() - kShopGridTop;
    // The coordinates are signed 16-bit values; without the casts a point left of or above the
    // origin would become a large positive one.
    const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    const int cell = SkillShopCellAt(x, y);
    SKILL_SLOT* slot = cell >= 0 && m_SkillShopSlots[cell].pSkill ? &m_SkillShopSlots[cell] : nullptr;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const bool inGrid = x > x0 + kShopGridLeft && x < x0 + 520 && y > top && y < charinfo::ScreenHeight() - 217;
        // Between cells the slot is null and the tooltip goes away. Outside the grid it is left as
        // it is.
        if (inGrid) ShowSkillToolTip(slot, x, y);
        break;
    }
    case WM_LBUTTONDOWN:
        if (cell < 0) break;
        m_nPickOffsetX = (x - x0 - kShopGridLeft) % kShopColumnPitch;
        // The cell number modulo 10 is the row, so this is the distance from the top of that row's
        // cell.
        m_nPickOffsetY = y - (top + kShopRowPitch * (cell % 10));
        if (slot && slot->pSkill->GetKind() != 0) PickSkill(slot);
        break;
    case WM_LBUTTONUP:
        PickSkill(nullptr);
        ShowSkillToolTip(nullptr, 0, 0);
        break;
    default: break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// The skill must not be null. The using list lets go of it last, after its number has been read
// for the timed-item window. A missing window or manager just skips its step.
void CCharacterInfoWindow::EndToggleSkill(CSkill* skill)
{
    skill->SetState(SKILL_STATE_ENDED);
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>())
        timed->RemoveEntry(skill->GetNumber(), -1);
    if (CSkillManager* skills = OwnSkills()) skills->RemoveFromSkillList(skill, 0);
}

void CCharacterInfoWindow::UseSkill(int32_t skillNumber)
{
    // A null result needs no test here, because the pointer overload turns it away with 0.
    if (CSkillManager* skills = OwnSkills()) UseSkill(skills->FindSkill(skillNumber));
}

// The refusals come first and change no skill: no manager, a skill not allowed on foot, an open
// shop question, kind 0. After them the answer is 1, also when the call only switched a formation
// off.
int CCharacterInfoWindow::UseSkill(CSkill* skill)
{
    CSkillManager* skills = OwnSkills();
    if (!skill || !skills) return 0;
    // On foot only the personal-shop skills work.
    if (IsAppCityMode() && !IsPersonalShopSkill(skill->GetInfo())) return 0;
    if (!CheckPersonalShopSkill(skill)) return 0;
    const uint8_t kind = skill->GetKind();
    if (kind == 0) return 0;
    bool toggledOff = false;
    // A formation skill works as a toggle: if it is already in use, this use ends it, and
    // toggledOff keeps it from being started again below.
    if (kind == SKILL_KIND_FORMATION)
        if (CSkill* using_ = skills->FindUsingSkill(skill->GetNumber()))
        {
            EndToggleSkill(using_);
            toggledOff = true;
        }
    // Only unit kinds with a bit of 0x0F00 set are concerned. This also runs when the formation
    // was just switched off.
    if (g_pMyGear && (g_pMyGear->Pilot().UnitKind() & kAGearBits)) CancelExclusiveSkill(skill->GetNumber());
    if (!toggledOff) skills->UseSkill(skill);
    return 1;
}

void CCharacterInfoWindow::CancelExclusiveSkill(int32_t skillNumber)
{
    // Dropping the last digit lets 7820053 match the trigger 7820050. Other skills leave the
    // exclusive one running.
    const int32_t base = skillNumber / 10 * 10;
    if (base != kExclusiveTriggers[0] && base != kExclusiveTriggers[1]) return;
    if (CSkillManager* skills = OwnSkills())
        if (CSkill* exclusive = skills->FindUsingSkillAnyLevel(kExclusiveSkill)) EndToggleSkill(exclusive);
}

// Returns 1 when the use may go on. It returns 0 only if this very skill, by unique number, is
// active and its shop is running; then the player is asked whether to end the shop, and nothing is
// ended here.
int CCharacterInfoWindow::CheckPersonalShopSkill(CSkill* skill)
{
    CSkillManager* skills = OwnSkills();
    CSkill* active = skills ? skills->FindUsingSkill(skill->GetNumber()) : nullptr;
    IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>();
    if (!active || !shop || active->GetUniqueNumber() != skill->GetUniqueNumber() ||
        !IsPersonalShopSkill(skill->GetInfo()) || !shop->IsRunning())
        return 1;
    char text[64];
    std::snprintf(text, sizeof(text), "要结束%s商店吗?", shop->GetKind() == 1 ? "出售" : "购买");
    if (IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr)
        boxes->AddMessageBox(text, kShopEndBox, active->GetNumber());
    return 0;
}

void CCharacterInfoWindow::EndShopSkill()
{
    CSkillManager* skills = OwnSkills();
    if (!skills) return;
    // Walks a copy, because EndToggleSkill removes the skill from the using list and would
    // otherwise change the list under the loop.
    for (CSkill* skill : std::vector<CSkill*>(skills->GetUsingSkills()))
        if (IsPersonalShopSkill(skill->GetInfo())) EndToggleSkill(skill);
}

uint64_t CCharacterInfoWindow::GetSelectedItem() const
{
    // 0 stands for no skill chosen.
    return m_pSkillToThrowAway ? m_pSkillToThrowAway->GetUniqueNumber() : 0;
}

void CCharacterInfoWindow::SendThrowAwaySkill()
{
    if (!m_pSkillToThrowAway) return;
    const uint16_t client = g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::ItemThrowAwayItem(client, m_pSkillToThrowAway->GetUniqueNumber(), 1));
    // Forgotten once the request is made, so a second call sends nothing until another skill is
    // chosen.
    m_pSkillToThrowAway = nullptr;
}
