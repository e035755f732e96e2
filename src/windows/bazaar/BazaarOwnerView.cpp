// The owner's personal shop window as the player sees and handles it: the expanded panel with
// its items and log tabs, the collapsed bar, the edit fields, buttons, and dragging items in and
// out.
#include "windows/bazaar/BazaarOwnerWindow.h"

#include "core/ColorText.h"
#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/GameValueNames.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "engine/SoundManager.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/ScrollTextList.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindowHost.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
constexpr DWORD kOwnerViewWhite = 0xFFFFFF;
// The row's name column ends where the count (sell) or the chooser buttons (buy) begin.
constexpr int kOwnerNameWidth = 67;
// Room for the kind caption in the empty buy row: drawn from L + 481, it ends at L + 556, just
// short of the chooser buttons at L + 559.
constexpr int kOwnerKindWidth = 75;

// A null item or one without a template gives an empty string, so callers can pass a row's item
// pointer unchecked.
std::string OwnerViewItemName(CItem* item)
{
    const ITEM_INFO* info = item ? item->GetItemTemplate() : nullptr;
    return info ? std::string(FixedFieldText(info->ItemName)) : std::string();
}

// A text wider than `widest` is placed as if it were that wide.
void OwnerDrawRight(CTextureFont* font, int right, int y, const std::string& text, int widest)
{
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text.c_str());
    // Nothing is clipped here. With a right edge of 686 and a cap of 85, a 60 pixel text starts at
    // 626 and ends on the edge, while a 100 pixel text starts at 601 and runs 15 pixels past it.
    font->DrawText(static_cast<float>(right - std::min<int>(size.cx, widest)), static_cast<float>(y), kOwnerViewWhite,
                   text.c_str());
}

// The first line of the text broken at `width` pixels, as a row's narrow columns show it.
std::string OwnerFirstLine(CTextureFont* font, const std::string& text, int width)
{
    if (!font) return text;
    std::vector<std::string> lines;
    // The piece is a view into a longer text and need not end in a zero, so it is copied to a
    // string before being passed on as a C string.
    const auto measure = [font](std::string_view piece)
    {
        SIZE size{};
        font->GetTextExtent(&size, std::string(piece).c_str());
        return static_cast<int>(size.cx);
    };
    WrapColoredText(text, width, lines, measure, 0);
    return lines.empty() ? std::string() : lines.front();
}

void OwnerDrawCentred(CTextureFont* font, int left, int width, int y, const std::string& text)
{
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text.c_str());
    // The cap keeps the offset from going negative: in a width of 67 a 27 pixel text is moved in
    // by 20, and one wider than 67 starts at the left edge and overruns on the right.
    font->DrawText(static_cast<float>(left + (width - std::min<int>(size.cx, width)) / 2), static_cast<float>(y),
                   kOwnerViewWhite, text.c_str());
}
} // namespace

// Drawing.

void CBazaarOwnerWindow::RenderCollapsed()
{
    const int W = itemwin::ScreenWidth();
    const int H = Bottom();
    DrawImageAt(m_pBar.get(), static_cast<float>(W - 210), static_cast<float>(H - 57));
    if (CTextureFont* bar = m_pFonts.back().get())
        bar->DrawText(static_cast<float>(W - 205), static_cast<float>(H - 55), kOwnerViewWhite,
                      m_nKind == BAZAAR_TYPE_SELL ? "出售商店" : "购买商店");
    // Button state 2 does double duty: it picks the expand image here and the collapse image in
    // the expanded panel. The state value is itself the image index.
    DrawImageAt(m_pExpand[static_cast<size_t>(m_nButtonStates[2])].get(), static_cast<float>(W - 15), static_cast<float>(H - 53));
}

void CBazaarOwnerWindow::Render()
{
    if (!m_bExpanded)
    {
        RenderCollapsed();
        return;
    }
    const int L = Left();
    const int H = Bottom();
    // The item window is drawn first, so the shop panel, whose background starts at L + 424, is
    // painted over it where they meet.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->Render();
    DrawImageAt(m_pBack.get(), static_cast<float>(L + 424), static_cast<float>(H - 455));
    if (m_nTab == 1)
    {
        RenderLog();
        return;
    }
    DrawImageAt(m_pTabHeader.get(), static_cast<float>(L + 435), static_cast<float>(H - 425));
    DrawImageAt(m_pList.get(), static_cast<float>(L + 441), static_cast<float>(H - 404));
    DrawImageAt(m_pCollapse[static_cast<size_t>(m_nButtonStates[2])].get(), static_cast<float>(L + 740), static_cast<float>(H - 450));
    DrawImageAt(m_pTotal.get(), static_cast<float>(L + 605), static_cast<float>(H - 433));
    // Layout of m_pFonts: four fonts for each visible row (name, count, price, total), then the
    // title at rowFonts and the running total at rowFonts + 1. The log lines start at rowFonts +
    // 3, so a change to this order must also be made in RenderLog.
    const size_t rowFonts = BAZAAR_VISIBLE_ROWS * 4;
    OwnerDrawRight(m_pFonts[rowFonts + 1].get(), L + 737, H - 433, BazaarGroupedNumber(m_nRunningTotal), 1000);
    DrawImageAt(m_pName.get(), static_cast<float>(L + 435), static_cast<float>(H - 212));
    if (m_nEditField == BAZAAR_EDIT_TITLE)
        DrawEditText(m_pFonts[rowFonts].get(), L + 475, H - 212, kOwnerViewWhite, m_szTitle);
    else if (m_pFonts[rowFonts])
        m_pFonts[rowFonts]->DrawText(static_cast<float>(L + 475), static_cast<float>(H - 212), kOwnerViewWhite, m_szTitle);
    DrawImageAt(m_pStart[static_cast<size_t>(m_nButtonStates[0])].get(), static_cast<float>(L + 677), static_cast<float>(H - 212));
    DrawImageAt(m_pStop[static_cast<size_t>(m_nButtonStates[1])].get(), static_cast<float>(L + 716), static_cast<float>(H - 212));
    DrawImageAt(m_pThumb.get(), static_cast<float>(L + 736), static_cast<float>(H - 403 + m_nThumbOffset));
    RenderRows();
}

// Draws the slice of m_Rows that starts at m_nFirstRow. Fonts and button states belong to the
// screen row r, while item, price and selection belong to the data row i = m_nFirstRow + r; mixing
// the two goes wrong as soon as the list is scrolled.
void CBazaarOwnerWindow::RenderRows()
{
    const int L = Left();
    const bool sell = m_nKind == BAZAAR_TYPE_SELL;
    for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
    {
        const int i = m_nFirstRow + r;
        if (i >= static_cast<int>(m_Rows.size())) break;
        BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(i)];
        const int y0 = Bottom() - 404 + BAZAAR_ROW_HEIGHT * r;
        DrawImageAt(i == m_nSelectedRow ? m_pRowSelected.get() : m_pRowBack.get(), static_cast<float>(L + 441), static_cast<float>(y0));
        // Registered decides the image here and the action on release: a registered row shows
        // cancel and sends OnButton(4), another shows put and sends OnButton(3).
        auto& button = row.Registered ? m_pCancel : m_pPut;
        DrawImageAt(button[static_cast<size_t>(m_nRowButtonStates[r])].get(), static_cast<float>(L + 691), static_cast<float>(y0 + 9));
        CTextureFont* name = m_pFonts[static_cast<size_t>(r * 4)].get();
        CTextureFont* count = m_pFonts[static_cast<size_t>(r * 4 + 1)].get();
        CTextureFont* price = m_pFonts[static_cast<size_t>(r * 4 + 2)].get();
        CTextureFont* total = m_pFonts[static_cast<size_t>(r * 4 + 3)].get();
        const bool editingRow = i == m_nSelectedRow;
        if (row.Item)
        {
            const ITEM_INFO* own = row.Item->GetItemTemplate();
            // A non-zero ShapeItemNum lends the row another item's icon, falling back to the
            // item's own when that number has no record. The name drawn below still comes from the
            // item's own template.
            const ITEM_INFO* shape = row.Item->ShapeItemNum ? itemwin::ItemInfo(row.Item->ShapeItemNum) : nullptr;
            const ITEM_INFO* icon = shape ? shape : own;
            if (icon && g_pItemIconCache)
            {
                char iconName[16];
                // The icon is looked up by its number padded with zeros to eight digits: 1234
                // becomes 00001234. Even the ten digits of the largest 32-bit number fit the
                // buffer.
                std::snprintf(iconName, sizeof(iconName), "%08u", icon->ImageNum);
                g_pItemIconCache->SetIcon(iconName, L + 445, y0 + 4, 1.0f);
                g_pItemIconCache->Render();
            }
        }
        // Sell rows have the price on the upper line and count and total on the lower one. Buy
        // rows have the count above and the price below, and no total, so the two kinds need
        // separate hit areas for their fields.
        if (sell)
        {
            if (name)
                name->DrawText(static_cast<float>(L + 503), static_cast<float>(y0 + 2), kOwnerViewWhite,
                               OwnerFirstLine(name, OwnerViewItemName(row.Item.get()), kOwnerNameWidth).c_str());
            // An edit field is drawn only in the selected row, because m_nEditField says which
            // field is being typed in but not which row it belongs to.
            if (editingRow && m_nEditField == BAZAAR_EDIT_COUNT)
                DrawEditText(count, L + 503, y0 + 16, kOwnerViewWhite, std::to_string(row.Count).c_str());
            else
                OwnerDrawCentred(count, L + 503, 67, y0 + 16, std::to_string(row.Count));
            if (editingRow && m_nEditField == BAZAAR_EDIT_PRICE)
                DrawEditText(price, L + 601, y0 + 2, kOwnerViewWhite, std::to_string(row.Price).c_str());
            else
                OwnerDrawRight(price, L + 686, y0 + 2, BazaarGroupedNumber(row.Price), 85);
            OwnerDrawRight(total, L + 686, y0 + 16, BazaarGroupedNumber(row.Total), 85);
            continue;
        }
        RenderChooserButtons(r, y0);
        if (row.Item)
        {
            if (name) name->DrawText(static_cast<float>(L + 481), static_cast<float>(y0 + 2), kOwnerViewWhite, GetItemKindName(row.Item->Kind));
            // A buy row shows no total, so that font is free to draw the item name on the second
            // line.
            if (total)
                total->DrawText(static_cast<float>(L + 481), static_cast<float>(y0 + 16), kOwnerViewWhite,
                                OwnerFirstLine(total, OwnerViewItemName(row.Item.get()), kOwnerNameWidth).c_str());
        }
        else if (i == static_cast<int>(m_Rows.size()) - 1)
        {
            // The last row without an item is where the next purchase is put together. It shows
            // the kind picked in the chooser, or the prompt when the selection is negative or past
            // the end of m_KindChoices.
            const int selected = KindSelection();
            const char* kind = selected >= 0 && selected < static_cast<int>(m_KindChoices.size())
                                   ? m_KindChoices[static_cast<size_t>(selected)].Text.c_str()
                                   : "道具种类";
            if (name)
                name->DrawText(static_cast<float>(L + 481), static_cast<float>(y0 + 2), kOwnerViewWhite,
                               OwnerFirstLine(name, kind, kOwnerKindWidth).c_str());
            if (total) total->DrawText(static_cast<float>(L + 481), static_cast<float>(y0 + 16), kOwnerViewWhite, "道具名称");
        }
        if (editingRow && m_nEditField == BAZAAR_EDIT_COUNT)
            DrawEditText(count, L + 602, y0 + 2, kOwnerViewWhite, std::to_string(row.Count).c_str());
        else
            OwnerDrawCentred(count, L + 602, 85, y0 + 2, std::to_string(row.Count));
        if (editingRow && m_nEditField == BAZAAR_EDIT_PRICE)
            DrawEditText(price, L + 601, y0 + 16, kOwnerViewWhite, std::to_string(row.Price).c_str());
        else
            OwnerDrawRight(price, L + 686, y0 + 16, BazaarGroupedNumber(row.Price), 85);
    }
    // Drawn after the loop so that the open list covers the rows beneath it.
    if (CScrollTextList* list = OpenChooserList()) list->RenderList();
}

void CBazaarOwnerWindow::RenderChooserButtons(int screenRow, int y0)
{
    const auto draw = [&](int state, int y)
    {
        // Only the hover and pressed states have an image; the normal state selects none.
        CUIImage* image = state == BAZAAR_CHOOSER_BUTTON_HOVER     ? m_pChooserHover.get()
                          : state == BAZAAR_CHOOSER_BUTTON_PRESSED ? m_pChooserPressed.get()
                                                                   : nullptr;
        DrawImageAt(image, static_cast<float>(Left() + 559), static_cast<float>(y));
    };
    // The two buttons are 14 pixels apart, like the row's text lines at y0 + 2 and y0 + 16: the
    // upper one chooses the kind, the lower one the item.
    draw(m_nKindButtonStates[static_cast<size_t>(screenRow)], y0 + 7);
    draw(m_nItemButtonStates[static_cast<size_t>(screenRow)], y0 + 21);
}

void CBazaarOwnerWindow::RenderLog()
{
    const int L = Left();
    const int H = Bottom();
    DrawImageAt(m_pLogTab.get(), static_cast<float>(L + 435), static_cast<float>(H - 425));
    DrawImageAt(m_pThumb.get(), static_cast<float>(L + 736), static_cast<float>(H - 403 + m_nThumbOffset));
    const int oldest = m_Log.GetTail();
    for (int k = 0; k < BAZAAR_LOG_ROWS; ++k)
    {
        // On this tab m_nFirstRow counts log lines, not shop rows; SetTab moves the scroll
        // position when the tab changes.
        const int line = m_nFirstRow + k;
        if (line >= m_nLogLines) break;
        const int slot = (oldest + line) % CHAT_LINE_SLOTS;
        CTextureFont* font = m_pFonts[BAZAAR_VISIBLE_ROWS * 4 + 3 + static_cast<size_t>(k)].get();
        // A slot without text leaves its line blank; the lines after it do not move up.
        if (font && m_Log.GetLineText(slot))
            font->DrawText(static_cast<float>(L + 445), static_cast<float>(H - 404 + 15 * k),
                           static_cast<DWORD>(m_Log.GetLineColor(slot)), m_Log.GetLineText(slot));
    }
}

// Input.

void CBazaarOwnerWindow::SetTab(int tab)
{
    // Both tabs share one scroll state, so the row count and the visible rows are replaced before
    // the scroll call, which then works on the new tab's range. Items open at the top, the log at
    // its newest lines.
    m_nTab = tab;
    if (tab == 0)
    {
        // The items tab scrolls over the full BAZAAR_MAX_ROWS, however many rows exist. Code that
        // turns a screen row into a data row must therefore still check m_Rows.size().
        m_nRowCount = BAZAAR_MAX_ROWS;
        m_nVisibleRows = BAZAAR_VISIBLE_ROWS;
        ScrollToTop();
    }
    else
    {
        m_nRowCount = m_nLogLines;
        m_nVisibleRows = BAZAAR_LOG_ROWS;
        ScrollToEnd();
    }
}

// Passes a message down in layers: the collapsed bar alone, then an open chooser list, then
// scrolling and tabs, then CommonInput, and last the sell or buy handler. A layer that returns
// consumed hides the message from those after it.
int CBazaarOwnerWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT p = itemwin::PointOf(lParam);
    if (!m_bExpanded && m_nTab == 0)
    {
        int& state = m_nButtonStates[2];
        const bool over = HitTest(p.x, p.y, BAZAAR_HIT_BAR, 0);
        // A pressed bar keeps its look while the pointer stays on it; leaving it drops the state
        // back to normal, and returning gives only hover.
        if (msg == WM_MOUSEMOVE) state = over && state != BAZAAR_BUTTON_PRESSED ? BAZAAR_BUTTON_HOVER : over ? state : BAZAAR_BUTTON_NORMAL;
        if (msg == WM_LBUTTONDOWN && over) state = BAZAAR_BUTTON_PRESSED;
        if (msg == WM_LBUTTONUP && over)
        {
            state = BAZAAR_BUTTON_NORMAL;
            m_bExpanded = 1;
            if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->ShowBothAtCurrentPosition(1);
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // The open list lies over the rows, so it is asked first. What it does not consume goes on,
    // which lets BuyInput act on the clicked row when the button is released.
    if (m_nTab == 0)
        if (CScrollTextList* list = OpenChooserList(); list && list->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    switch (msg)
    {
    // The result is ignored for moves and releases, so the hover and release handling further down
    // still runs. A press or wheel turn taken by the scroll bar ends here instead.
    case WM_MOUSEMOVE: HandleScroll(msg, wParam, p, 731, 752); break;
    case WM_LBUTTONDOWN:
        if (HitTest(p.x, p.y, BAZAAR_HIT_BODY, 0)) itemwin::BringToFront(BAZAAR_LAYER);
        for (int tab = 0; tab < 2; ++tab)
            if (HitTest(p.x, p.y, BAZAAR_HIT_TAB, tab))
            {
                // Pressing the tab that is already open also comes here and sends its list back to
                // the top or the end.
                SetTab(tab);
                return UI_MESSAGE_CONSUMED;
            }
        if (HandleScroll(msg, wParam, p, 731, 752)) return UI_MESSAGE_CONSUMED;
        break;
    case WM_LBUTTONUP: HandleScroll(msg, wParam, p, 731, 752); break;
    case WM_MOUSEWHEEL:
        if (HandleScroll(msg, wParam, p, 731, 752)) return UI_MESSAGE_CONSUMED;
        break;
    default: break;
    }
    // The log tab takes no further input. Collapsing is handled in CommonInput, so it can be done
    // only from the items tab, which is why the collapsed branch above can ask for tab 0.
    if (m_nTab == 1) return UI_MESSAGE_NOT_CONSUMED;
    if (CommonInput(msg, wParam, lParam, p) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    return m_nKind == BAZAAR_TYPE_SELL ? SellInput(msg, wParam, lParam, p) : BuyInput(msg, wParam, lParam, p);
}

namespace
{
// Characters and input method messages, which the title takes for itself while it is edited.
// WM_KEYDOWN is left out because CommonInput passes it on after the title has seen it.
bool OwnerTitleMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_COMPOSITION || msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_SETCONTEXT;
}

constexpr int kOwnerTypingSound = 41;
} // namespace

int CBazaarOwnerWindow::TitleInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CTextInput* input = GetAppTextInput();
    if (!input) return UI_MESSAGE_NOT_CONSUMED;
    // A key press goes to the input method alone: it neither copies the title nor plays the sound.
    // The text changes with the character or composition message that follows.
    if (msg == WM_KEYDOWN) return input->OnImeCommand(GetAppWindow(), msg, wParam, lParam);
    const int result = input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    if (input->GetPendingLength() >= BAZAAR_TITLE_SIZE)
    {
        // One byte too many: the injected Backspace takes it back and the title keeps its text.
        keybd_event(VK_BACK, 0, KEYEVENTF_EXTENDEDKEY, 0);
    }
    else
    {
        // The shared buffer holds the typed text followed by the composition.
        const char* typed = input->GetBuffer();
        // The length scan stops at the buffer size even if no terminator is found, and the copy is
        // told the size of the title field.
        CopyGbkText(m_szTitle, sizeof(m_szTitle), std::string_view(typed, strnlen(typed, TEXT_INPUT_BUFFER_SIZE)));
    }
    if (CSoundManager* sound = GetAppSoundManager())
    {
        // The typing sound is placed at the player's position. Without a player object the
        // position is zero and the flag passed along is FALSE.
        const D3DVECTOR at = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z} : D3DVECTOR{};
        sound->PlayEffectSound(kOwnerTypingSound, at, g_pMyGear ? TRUE : FALSE);
    }
    return result == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

// Handles what sell and buy shops share: the title, start, stop and collapse, the row buttons'
// look, the tooltip and the row selection. Most paths return not consumed on purpose, because
// SellInput or BuyInput must see the same message next and relies on the selection made here.
int CBazaarOwnerWindow::CommonInput(UINT msg, WPARAM wParam, LPARAM lParam, POINT p)
{
    if (m_nEditField == BAZAAR_EDIT_TITLE && !BazaarChatLineTakesInput() && (OwnerTitleMessage(msg) || msg == WM_KEYDOWN))
    {
        const int result = TitleInput(msg, wParam, lParam);
        // Key presses are not ended here: they go on to SellInput or BuyInput. Characters and
        // composition messages stop with the title's own result.
        if (msg != WM_KEYDOWN) return result;
    }
    const bool pointerItem = faces::Hud() && faces::Hud()->HasItemAtCursor();
    int& start = m_nButtonStates[0];
    int& stop = m_nButtonStates[1];
    int& collapse = m_nButtonStates[2];
    const auto hover = [&](int& state, bool over)
    {
        // A pressed button stays pressed while the pointer is on it. Leaving it resets it, and
        // coming back shows hover, not pressed.
        if (!over) state = BAZAAR_BUTTON_NORMAL;
        else if (state != BAZAAR_BUTTON_PRESSED) state = BAZAAR_BUTTON_HOVER;
    };
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // A running shop keeps its stop button's look until it is pressed.
        if (start != BAZAAR_BUTTON_DISABLED)
        {
            hover(start, HitTest(p.x, p.y, BAZAAR_HIT_START, 0));
            hover(stop, HitTest(p.x, p.y, BAZAAR_HIT_STOP, 0));
        }
        hover(collapse, HitTest(p.x, p.y, BAZAAR_HIT_COLLAPSE, 0));
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
            if (m_nRowButtonStates[r] != BAZAAR_BUTTON_DISABLED)
                hover(m_nRowButtonStates[r], HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r));
        if (!pointerItem)
        {
            // Off the icon column the row is -1 and a null item is passed, so the tooltip is
            // updated on each move unless an item is held at the cursor.
            const int row = HitTest(p.x, p.y, BAZAAR_HIT_ICONS, 0) ? RowAtY(p.y, static_cast<int>(m_Rows.size())) : -1;
            ShowItemTooltip(row >= 0 ? m_Rows[static_cast<size_t>(row)].Item.get() : nullptr, p.x, p.y);
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Each press first ends the current edit; the field that was hit is activated afterwards,
        // the title below and count or price in SellInput or BuyInput. Clearing it later would
        // undo that choice.
        m_nEditField = BAZAAR_EDIT_NONE;
        AppSetImeMode(0, FALSE);
        if (start != BAZAAR_BUTTON_DISABLED && HitTest(p.x, p.y, BAZAAR_HIT_START, 0)) start = BAZAAR_BUTTON_PRESSED;
        else if (HitTest(p.x, p.y, BAZAAR_HIT_STOP, 0)) stop = BAZAAR_BUTTON_PRESSED;
        else if (HitTest(p.x, p.y, BAZAAR_HIT_COLLAPSE, 0)) collapse = BAZAAR_BUTTON_PRESSED;
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
            if (m_nRowButtonStates[r] != BAZAAR_BUTTON_DISABLED && HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r))
                m_nRowButtonStates[r] = BAZAAR_BUTTON_PRESSED;
        const int before = m_nSelectedRow;
        // Integer division rounds toward zero, so a press 4 pixels above the list also gives row
        // 0. The hit test on that row has to confirm the press before it selects anything.
        const int screenRow = (p.y - Bottom() + 404) / BAZAAR_ROW_HEIGHT;
        // A press off the rows, or one made with an item at the cursor, clears the selection to
        // -1, which also keeps the count and price fields from being activated.
        m_nSelectedRow = !pointerItem && HitTest(p.x, p.y, BAZAAR_HIT_ROW, screenRow)
                             ? RowAtY(p.y, static_cast<int>(m_Rows.size()))
                             : -1;
        if (!m_bRunning)
        {
            if (HitTest(p.x, p.y, BAZAAR_HIT_TITLE, 0))
            {
                m_nEditField = BAZAAR_EDIT_TITLE;
                AppSetImeMode(1, TRUE);
                // Only a composition begun for the old row goes: the typed title stays in the input.
                if (before != m_nSelectedRow) g_ImeContext.CancelComposition(GetAppWindow());
                // Consumed so that BuyInput does not see this press: it would call
                // AppSetImeMode(0, TRUE) and undo the mode just set for the title.
                return UI_MESSAGE_CONSUMED;
            }
            // While the shop is stopped, a press anywhere but the title or start discards the
            // title and the shared typed text. Start is spared so that the title is still there
            // when the release calls OnButton(1).
            if (!HitTest(p.x, p.y, BAZAAR_HIT_START, 0))
            {
                m_szTitle[0] = '\0';
                AppClearChatInput();
            }
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (start != BAZAAR_BUTTON_DISABLED && HitTest(p.x, p.y, BAZAAR_HIT_START, 0))
        {
            // The look is reset before OnButton runs, so a state set by OnButton is not
            // overwritten. The codes used by the handlers are 1 start, 2 stop, 3 put and 4 cancel.
            start = BAZAAR_BUTTON_NORMAL;
            OnButton(1);
        }
        else if (HitTest(p.x, p.y, BAZAAR_HIT_STOP, 0))
        {
            stop = BAZAAR_BUTTON_NORMAL;
            OnButton(2);
        }
        else if (HitTest(p.x, p.y, BAZAAR_HIT_COLLAPSE, 0))
        {
            collapse = BAZAAR_BUTTON_NORMAL;
            m_bExpanded = 0;
            if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->ShowBothAtCurrentPosition(0);
            // Consumed so that the sell or buy handler does not treat the same release as a drop
            // or a row click.
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CBazaarOwnerWindow::SellInput(UINT msg, WPARAM, LPARAM lParam, POINT p)
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    int source = 0;
    // Read once, before the message is handled. On the press that starts a drag, picked is still
    // null, so m_bDraggingOut is set by a later move or press.
    CItem* picked = items ? items->GetPickedStoreItem(source) : nullptr;
    const int L = Left();
    const int H = Bottom();
    switch (msg)
    {
    case WM_KEYDOWN:
        if (!BazaarChatLineTakesInput()) TypeDigit(lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        if (picked && source == BAZAAR_PICKED_FROM_SHOP) m_bDraggingOut = 1;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (picked && source == BAZAAR_PICKED_FROM_SHOP) m_bDraggingOut = 1;
        // CommonInput has just set the selection from this same press. The range check on r covers
        // a selected row that is not on screen, and registered rows or a running shop cannot be
        // edited.
        const int r = m_nSelectedRow - m_nFirstRow;
        if (!m_bRunning && m_nSelectedRow >= 0 && r >= 0 && r < BAZAAR_VISIBLE_ROWS &&
            !m_Rows[static_cast<size_t>(m_nSelectedRow)].Registered)
        {
            BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
            if (HitTest(p.x, p.y, BAZAAR_HIT_SELL_PRICE, r))
            {
                m_nEditField = BAZAAR_EDIT_PRICE;
                AppSetImeMode(1, TRUE);
            }
            else if (HitTest(p.x, p.y, BAZAAR_HIT_SELL_COUNT, r) && row.Item && IsCountableItemKind(row.Item->Kind))
            {
                m_nEditField = BAZAAR_EDIT_COUNT;
                // A count is typed afresh from 0, while a price keeps its present value when its
                // field is activated. Items of kinds that are not countable keep their count.
                row.Count = 0;
                AppSetImeMode(1, TRUE);
            }
        }
        if (!picked && !m_bDraggingOut && p.x >= L + 445 && p.x <= L + 473)
        {
            const int row = RowAtY(p.y, static_cast<int>(m_Rows.size()));
            const int screen = row - m_nFirstRow;
            if (row >= 0 && !m_Rows[static_cast<size_t>(row)].Registered && HitTest(p.x, p.y, BAZAAR_HIT_ROW, screen))
            {
                // The offsets are the grab point measured from the icon's corner, so the item
                // hangs at the cursor where it was taken: a press at L + 455 gives 11 across.
                SetDragItem(m_Rows[static_cast<size_t>(row)].Item.get(), p.x - (L + 444),
                            p.y - (H - 404 + BAZAAR_ROW_HEIGHT * screen + 3));
                ShowItemTooltip(nullptr, 0, 0);
            }
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        if (!m_bRunning && picked && source == 1 && HitTest(p.x, p.y, BAZAAR_HIT_LIST, 0))
        {
            // The item is added while the cursor still holds it, since picked points at it; the
            // hold is released last.
            AddSellItem(*picked);
            itemwin::SetToolTip(0, 0, nullptr);
            HideItemPopup();
            if (items) items->PickUpForeignItem(nullptr, 0, 0, 0);
        }
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
        {
            if (m_nRowButtonStates[r] == BAZAAR_BUTTON_DISABLED || !HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r)) continue;
            m_nRowButtonStates[r] = BAZAAR_BUTTON_NORMAL;
            // The press selected a row and the release must be over that row's button. Pressing on
            // one row and letting go over another sends nothing. With the list scrolled by 5,
            // screen row 2 stands for data row 7.
            if (m_nSelectedRow >= 0 && m_nSelectedRow == m_nFirstRow + r)
            {
                OnButton(m_Rows[static_cast<size_t>(m_nSelectedRow)].Registered ? 4 : 3);
                return UI_MESSAGE_CONSUMED;
            }
        }
        if (m_bDraggingOut)
        {
            // The rectangle is the item window's area to the left of the panel, which starts at L
            // + 424. Dropped there, the item leaves the shop; dropped anywhere else, its row
            // stays. The cursor is emptied in both cases, but only after picked has been used.
            if (picked && source == BAZAAR_PICKED_FROM_SHOP && p.x >= L && p.x <= L + 424 && p.y >= H - 455 && p.y <= H - 180)
                RemoveSellRow(picked->UniqueNumber);
            if (items) items->PickUpForeignItem(nullptr, 0, 0, 0);
            m_bDraggingOut = 0;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

CScrollTextList* CBazaarOwnerWindow::OpenChooserList() const
{
    switch (m_nOpenChooser)
    {
    case BAZAAR_CHOOSER_KIND: return m_pKindChooser.get();
    case BAZAAR_CHOOSER_ITEM: return m_pItemChooser.get();
    default: return nullptr;
    }
}

void CBazaarOwnerWindow::OpenChooser(int which, int screenRow)
{
    CScrollTextList* list = which == BAZAAR_CHOOSER_KIND ? m_pKindChooser.get() : m_pItemChooser.get();
    if (!list) return;
    // BuyInput takes a clicked row of 0 or more as a choice on release, so a row left from last
    // time would be picked as soon as the press that opened the list ended.
    list->SetClickedRow(-1);
    // The kind list is filled each time it opens. The item list is filled earlier, when BuyInput
    // accepts a kind.
    if (which == BAZAAR_CHOOSER_KIND) FillChooserList(1);
    // The rows start 404 above the bottom, so 389 puts the kind list 15 pixels below the row's top
    // and 375 puts the item list 29 below it, each 8 pixels under the top of its own button.
    const int top = Bottom() + BAZAAR_ROW_HEIGHT * screenRow - (which == BAZAAR_CHOOSER_KIND ? 389 : 375);
    list->Move(Left() + 481, top);
    m_nOpenChooser = which;
}

int CBazaarOwnerWindow::BuyInput(UINT msg, WPARAM, LPARAM lParam, POINT p)
{
    switch (msg)
    {
    case WM_KEYDOWN:
        if (!BazaarChatLineTakesInput()) TypeDigit(lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        // All looks are cleared and the button under the pointer is set again, so unlike the other
        // buttons a chooser button loses its pressed look on the first move.
        m_nKindButtonStates.fill(BAZAAR_CHOOSER_BUTTON_NORMAL);
        m_nItemButtonStates.fill(BAZAAR_CHOOSER_BUTTON_NORMAL);
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
        {
            if (HitTest(p.x, p.y, BAZAAR_HIT_KIND_CHOOSER, r))
                m_nKindButtonStates[static_cast<size_t>(r)] = BAZAAR_CHOOSER_BUTTON_HOVER;
            else if (HitTest(p.x, p.y, BAZAAR_HIT_ITEM_CHOOSER, r))
                m_nItemButtonStates[static_cast<size_t>(r)] = BAZAAR_CHOOSER_BUTTON_HOVER;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        m_nKindButtonStates.fill(BAZAAR_CHOOSER_BUTTON_NORMAL);
        m_nItemButtonStates.fill(BAZAAR_CHOOSER_BUTTON_NORMAL);
        // A press outside the open list closes it before the buttons are tested, so that same
        // press can open a list again.
        if (const CScrollTextList* list = OpenChooserList();
            list && !PointInRect(p.x, p.y, list->GetX(), list->GetY(), list->GetBackgroundWidth(),
                                 list->GetBackgroundHeight()))
            m_nOpenChooser = BAZAAR_CHOOSER_NONE;
        // The word as the press left it (0) takes effect, whichever field the press activates.
        AppSetImeMode(0, TRUE);
        const int r = m_nSelectedRow - m_nFirstRow;
        if (m_bRunning || m_nSelectedRow < 0 || r < 0 || r >= BAZAAR_VISIBLE_ROWS ||
            m_Rows[static_cast<size_t>(m_nSelectedRow)].Registered)
            return UI_MESSAGE_NOT_CONSUMED;
        BAZAAR_OWNER_ROW& row = m_Rows[static_cast<size_t>(m_nSelectedRow)];
        const auto slot = static_cast<size_t>(r);
        if (HitTest(p.x, p.y, BAZAAR_HIT_KIND_CHOOSER, r))
        {
            m_nKindButtonStates[slot] = BAZAAR_CHOOSER_BUTTON_PRESSED;
            if (m_nOpenChooser == BAZAAR_CHOOSER_NONE) OpenChooser(BAZAAR_CHOOSER_KIND, r);
        }
        else if (HitTest(p.x, p.y, BAZAAR_HIT_BUY_COUNT, r) && row.Item && IsCountableItemKind(row.Item->Kind))
        {
            m_nEditField = BAZAAR_EDIT_COUNT;
            row.Count = 0;
        }
        else if (HitTest(p.x, p.y, BAZAAR_HIT_ITEM_CHOOSER, r))
        {
            m_nItemButtonStates[slot] = BAZAAR_CHOOSER_BUTTON_PRESSED;
            // The item list depends on the kind, so it stays shut until a kind is selected; the
            // button still shows as pressed.
            if (m_nOpenChooser == BAZAAR_CHOOSER_NONE && KindSelection() >= 0) OpenChooser(BAZAAR_CHOOSER_ITEM, r);
        }
        else if (HitTest(p.x, p.y, BAZAAR_HIT_BUY_PRICE, r))
            m_nEditField = BAZAAR_EDIT_PRICE;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        for (int r = 0; r < BAZAAR_VISIBLE_ROWS; ++r)
        {
            if (m_nRowButtonStates[r] == BAZAAR_BUTTON_DISABLED || !HitTest(p.x, p.y, BAZAAR_HIT_ROW_BUTTON, r)) continue;
            m_nRowButtonStates[r] = BAZAAR_BUTTON_NORMAL;
            if (m_nSelectedRow >= 0 && m_nSelectedRow == m_nFirstRow + r)
            {
                OnButton(m_Rows[static_cast<size_t>(m_nSelectedRow)].Registered ? 4 : 3);
                return UI_MESSAGE_CONSUMED;
            }
        }
        // Choices are taken on release. A chosen kind loads the item list and closes the kind
        // list; the row itself is not changed until an item is chosen too.
        if (m_nOpenChooser == BAZAAR_CHOOSER_KIND && KindSelection() >= 0)
        {
            FillChooserList(2);
            m_nOpenChooser = BAZAAR_CHOOSER_NONE;
        }
        else if (m_nOpenChooser == BAZAAR_CHOOSER_ITEM && m_pItemChooser && m_pItemChooser->GetClickedRow() >= 0)
        {
            m_nOpenChooser = BAZAAR_CHOOSER_NONE;
            const int chosen = m_pItemChooser->GetClickedRow();
            const int kind = KindSelection();
            // Both indexes come from list widgets, so each is checked against its own vector
            // before the keys are read. If either is out of range the list has closed and the row
            // is left as it was.
            if (chosen < static_cast<int>(m_ItemChoices.size()) && kind >= 0 && kind < static_cast<int>(m_KindChoices.size()))
                SetBuyRowItem(m_ItemChoices[static_cast<size_t>(chosen)].Key, m_KindChoices[static_cast<size_t>(kind)].Key);
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
