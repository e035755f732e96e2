/*
 * Sells refills for the own craft's gauges and weapon bullets, one row for each kind, with the
 * row's slider as the input that decides its price. ComputeRefill must first store what each row
 * lacks; UpdateRows then turns deficit and slider into amount, remainder, charge and total. Render
 * repeats that calculation on each frame, and SendResupply runs it once more before it compares
 * the money and sends. The mouse handlers change sliders and flags: a press records the kind of
 * control in m_nPressed, and buttons, check boxes and track act on a release over that same kind,
 * while a knob moves during the drag.
 */
#include "windows/shops/ResupplyShopWindow.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"
#include "windows/shops/ShopItem.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// These values select the price and also go out as the parameter of the repair request, so they
// cannot be renumbered here alone.
constexpr int kResupplyHp = 13, kResupplyDp = 89, kResupplySp = 14, kResupplyEp = 15;
constexpr int kResupplyPrimaryBullets = 77, kResupplySecondaryBullets = 78;
constexpr int kResupplyRowPitch = 36;

struct RESUPPLY_RATE
{
    int paramKind;
    int64_t perPoint;
};
// Prices are SPI for one point before tax: 100 points of kResupplyDp cost 300, 100 points of
// kResupplySp cost 20000. The bullet kinds are absent because they are priced by the pack.
constexpr RESUPPLY_RATE kResupplyRates[] = {{kResupplyHp, 5}, {kResupplyDp, 3}, {kResupplySp, 200}, {kResupplyEp, 1}};

// The gauges' slots in the own craft's refill targets.
constexpr int kResupplyEnergyGauge = 0, kResupplyShieldGauge = 1, kResupplySkillGauge = 2, kResupplyFuelGauge = 3;

// Both edges count as hits, so a span from 335 to 373 covers 39 pixels.
bool ResupplyHit(POINT at, int left, int top, int right, int bottom)
{
    return left <= at.x && at.x <= right && top <= at.y && at.y <= bottom;
}

bool IsResupplyBulletRow(int paramKind)
{
    return paramKind == kResupplyPrimaryBullets || paramKind == kResupplySecondaryBullets;
}

// The mounted weapon a bullet row refills; null without one.
CItem* ResupplyWeapon(int paramKind)
{
    if (!g_pItemStore) return nullptr;
    // Any kind but the primary one ends at the secondary slot, so callers must pass one of the two
    // bullet kinds.
    return g_pItemStore->GetItemAtPosition(paramKind == kResupplyPrimaryBullets ? POS_PRIMARY_WEAPON : POS_SECONDARY_WEAPON);
}

// The bullets the mounted weapon lacks (its capacity doubled while the premium card runs).
float ResupplyMissingBullets(int paramKind)
{
    CItem* weapon = ResupplyWeapon(paramKind);
    const ITEM_INFO* info = weapon ? weapon->GetItemRecord() : nullptr;
    if (!info) return 0.0f;
    const IHudWindows* main = faces::Hud();
    const int capacity = main ? main->ScaleByEventBonus(info->Charging) : info->Charging;
    // The count can exceed the capacity once a doubled capacity ends: 1500 loaded against 1000
    // gives 0 here, not -500.
    return static_cast<float>(std::max(0, capacity - weapon->CurrentCount));
}

// The bullets' pack definition of the row's mounted weapon; null without weapon or definition.
const ITEM_INFO* ResupplyBulletPack(int paramKind)
{
    CItem* weapon = ResupplyWeapon(paramKind);
    const ITEM_INFO* info = weapon ? weapon->GetItemRecord() : nullptr;
    return info && g_pItemStore ? g_pItemStore->GetBulletInfoOfCaliber(info->AmmoType) : nullptr;
}

// Division rounded up, for a pack above 0: 250 bullets in packs of 100 give 349 / 100 = 3 packs,
// while exactly 200 give 299 / 100 = 2.
int64_t ResupplyPackCount(int64_t amount, int64_t pack)
{
    return (amount + pack - 1) / pack;
}

// The cost of the row's chosen amount; bullets are sold in whole packs, which the amount and the
// deficit are rounded to.
int64_t CalcResupplyCost(RESUPPLY_ROW& row)
{
    // A gauge above its maximum makes Missing negative, and Chosen with it. Setting it to 0 keeps
    // the charge from going negative and the row from being sent.
    if (row.Chosen <= 0.0f)
    {
        row.Chosen = 0.0f;
        return 0;
    }
    for (const RESUPPLY_RATE& rate : kResupplyRates)
        if (rate.paramKind == row.ParamKind) return static_cast<int64_t>(row.Chosen) * rate.perPoint;
    if (!IsResupplyBulletRow(row.ParamKind)) return 0;
    const ITEM_INFO* pack = ResupplyBulletPack(row.ParamKind);
    // The pack size is the divisor below, so a size of 0 must stop here.
    if (!pack || pack->PiecesPerUnit <= 0) return 0;
    const int64_t size = pack->PiecesPerUnit;
    const int64_t packs = ResupplyPackCount(static_cast<int64_t>(row.Chosen), size);
    // With 250 missing, packs of 100 and 123 chosen, 2 packs are bought: Chosen becomes 200 and
    // Remaining 300 - 200 = 100. At the full slider 3 packs make Chosen 300 and Remaining 0. The
    // request therefore asks for exactly the bullets that were charged.
    if (row.Missing != 0.0f)
    {
        row.Chosen = static_cast<float>(packs * size);
        row.Remaining = ResupplyPackCount(static_cast<int64_t>(row.Missing), size) * size - packs * size;
    }
    return packs * static_cast<int64_t>(pack->Price);
}
} // namespace

// The order here is the order on screen from top to bottom, and ComputeRefill fills its array in
// the same order. Moving a row means moving its entry there too.
CResupplyShopWindow::CResupplyShopWindow(const std::array<uint8_t, 1100>&)
    : m_Rows{{{7011440, kResupplyHp},
              {7011450, kResupplyDp},
              {7011460, kResupplySp},
              {7011480, kResupplyPrimaryBullets},
              {7011490, kResupplySecondaryBullets},
              {7011470, kResupplyEp}}}
{
    Reset();
}

CResupplyShopWindow::~CResupplyShopWindow()
{
    // The qualified name binds the call statically; during destruction a virtual call could not
    // reach an override of a further derived class anyway.
    CResupplyShopWindow::DeleteDeviceObjects();
}

HRESULT CResupplyShopWindow::InitDeviceObjects()
{
    DeleteImages();
    AddNumberedImages(m_pOkButton, "Fb_%d");
    AddNumberedImages(m_pCancelButton, "shmcan0%d");
    // The index is the row's CheckState, so these three must stay in the order normal, hovered,
    // pressed or checked.
    AddImage(m_pCheckBox[0], "all_nor");
    AddImage(m_pCheckBox[1], "all_over");
    AddImage(m_pCheckBox[2], "all_push");
    AddImage(m_pFullMark, "radio_17a");
    AddImage(m_pTitle, "FS_ttl");
    AddImage(m_pBackground, "FS_bk");
    AddImage(m_pKnob, "scrl_b");
    for (int row = 0; row < RESUPPLY_ROW_COUNT; ++row)
    {
        // The current pointer is passed in and the result stored back, which lets a font from an
        // earlier create be used again.
        m_pRemainingFonts[row] = ShopFont(m_pRemainingFonts[row], 256, 1);
        m_pChargeFonts[row] = ShopFont(m_pChargeFonts[row], 256, 1);
    }
    for (CTextureFont** font : {&m_pMoneyFont, &m_pTotalFont, &m_pTaxFont})
        *font = ShopFont(*font, 256, 1);
    return S_OK;
}

// The amounts

void CResupplyShopWindow::Reset()
{
    // Missing, Chosen and Charge keep their old values here; the next UpdateRows derives a zero
    // amount and charge from the zero slider.
    for (RESUPPLY_ROW& row : m_Rows)
    {
        row.CheckState = 0;
        row.Slider = 0;
        row.Full = 0;
        row.Dragging = 0;
    }
    m_bAll = 0;
    m_nTotal = 0;
    m_nOkState = 0;
    // The two buttons number their images differently: cancel rests at 3, is hovered at 0 and
    // pressed at 1, while OK rests at 0, is hovered at 2 and pressed at 3.
    m_nCancelState = 3;
    m_nPressed = -1;
    m_bMousePressed = 0;
    m_ptLast = {};
}

void CResupplyShopWindow::ComputeRefill(int useTargets)
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    // Without an own craft the previous deficits stay in the rows.
    if (!own || !g_pMyGear) return;
    // A rising value is still on its way to the refill target; the target is what it will be.
    auto value = [&](float current, int gauge)
    { return useTargets ? std::max(current, g_pMyGear->Equipment().GetRegenCap(gauge)) : current; };
    // Entries follow the order of m_Rows, not the gauge slots: fuel is the last row here although
    // its slot is 3.
    const float gauges[RESUPPLY_ROW_COUNT] = {
        own->HP - value(own->CurrentHP, kResupplyEnergyGauge),
        own->DP - value(own->CurrentDP, kResupplyShieldGauge),
        own->SP - value(static_cast<float>(own->CurrentSP), kResupplySkillGauge),
        ResupplyMissingBullets(kResupplyPrimaryBullets),
        ResupplyMissingBullets(kResupplySecondaryBullets),
        own->EP - value(own->CurrentEP, kResupplyFuelGauge),
    };
    for (int row = 0; row < RESUPPLY_ROW_COUNT; ++row)
        m_Rows[static_cast<size_t>(row)].Missing = gauges[row];
}

void CResupplyShopWindow::UpdateRow(RESUPPLY_ROW& row)
{
    // The slider is a fraction of the deficit: 1000 missing at slider 20 gives 1000 * 20 / 67 =
    // 298.5, cut to 298. A small deficit can give 0 although the slider has moved.
    row.Chosen = std::trunc(row.Missing * static_cast<float>(row.Slider) / RESUPPLY_SLIDER_RANGE);
    // This has to precede CalcResupplyCost, which replaces the value for bullet rows with one in
    // whole packs.
    row.Remaining = static_cast<int64_t>(row.Missing - row.Chosen);
    const int64_t cost = CalcResupplyCost(row);
    row.Charge = cost + shop::Tax(cost, GetTaxRate());
}

void CResupplyShopWindow::UpdateRows()
{
    // The sum starts again on each call; since Render calls this every frame, it would otherwise
    // keep growing.
    m_nTotal = 0;
    for (RESUPPLY_ROW& row : m_Rows)
    {
        UpdateRow(row);
        m_nTotal += row.Charge;
    }
}

void CResupplyShopWindow::SendResupply()
{
    // The requests carry what the sliders show now, not what the last frame drew.
    UpdateRows();
    // Charge includes tax, so the comparison covers the full price. A refusal leaves the sliders
    // as they are, and the player can lower them and try again.
    if (shopwin::Money() < m_nTotal)
    {
        shopwin::SystemLine("SPI不足,无法补给", shopwin::kRefusalColour);
        return;
    }
    for (const RESUPPLY_ROW& row : m_Rows)
    {
        if (row.Chosen <= 0.0f) continue;
        shopwin::SendField(FieldRequests::ShopRequestRepair(row.ParamKind, static_cast<int32_t>(row.Chosen)));
    }
    // Clearing the sliders after sending keeps a second click on OK from ordering the same amounts
    // again.
    Reset();
}

void CResupplyShopWindow::SetAll(int on)
{
    m_bAll = on;
    for (RESUPPLY_ROW& row : m_Rows)
    {
        row.CheckState = on ? 2 : 0;
        row.Slider = on ? RESUPPLY_SLIDER_RANGE : 0;
        row.Full = on;
    }
}

// Acts as a toggle on Full. Unchecking leaves the hovered look, since the pointer is still on the
// box, and drops the all flag because one row is no longer full.
void CResupplyShopWindow::ReleaseCheckBox(RESUPPLY_ROW& row)
{
    if (row.Full)
    {
        row.Full = 0;
        row.CheckState = 1;
        row.Slider = 0;
        m_bAll = 0;
        return;
    }
    row.Full = 1;
    row.CheckState = 2;
    row.Slider = RESUPPLY_SLIDER_RANGE;
}

// Follows the pointer by its movement since m_ptLast, so the knob keeps its offset under the
// pointer: grabbed at slider 20 and moved 10 pixels right, it stands at 30.
void CResupplyShopWindow::DragSlider(RESUPPLY_ROW& row, POINT at, int x0)
{
    if (at.x <= x0 + 140)
    {
        row.Slider = 0;
        // Past an end the reference point is pinned to that end, so distance travelled outside is
        // not counted. Coming back from the left to x0 + 150 gives slider 10.
        m_ptLast.x = x0 + 140;
    }
    else if (at.x > x0 + 206)
    {
        row.Slider = RESUPPLY_SLIDER_RANGE;
        m_ptLast.x = x0 + 207;
    }
    else
    {
        row.Slider = std::clamp(row.Slider + static_cast<int>(at.x - m_ptLast.x), 0, RESUPPLY_SLIDER_RANGE);
        m_ptLast.x = at.x;
    }
    // A dragged row no longer counts as full, even when the drag ends at the right edge.
    if (row.Full)
    {
        row.Full = 0;
        row.CheckState = 1;
        m_bAll = 0;
    }
}

// Input

namespace
{
bool OverResupplyOk(POINT at, int x0, int height)
{
    return ResupplyHit(at, x0 + 335, height - 215, x0 + 373, height - 198);
}
bool OverResupplyCancel(POINT at, int x0, int height)
{
    return ResupplyHit(at, x0 + 375, height - 215, x0 + 413, height - 198);
}
// Rows lie 36 pixels apart: at a screen height of 768 the box of row 2 spans y from 768 - 458 + 72
// = 382 to 399.
bool OverResupplyCheckBox(POINT at, int x0, int height, int row)
{
    const int top = height - 458 + kResupplyRowPitch * row;
    return ResupplyHit(at, x0 + 274, top, x0 + 312, top + 17);
}
bool OverResupplyAllToggle(POINT at, int x0, int height)
{
    return ResupplyHit(at, x0 + 318, height - 495, x0 + 406, height - 480);
}
bool OverResupplyTrack(POINT at, int x0, int height, int row)
{
    const int top = height - 456 + kResupplyRowPitch * row;
    return ResupplyHit(at, x0 + 140, top, x0 + 207, top + 11);
}
// The small mark by the title takes its clicks without doing anything.
bool OverResupplyMark(POINT at, int x0, int height)
{
    return ResupplyHit(at, x0 + 399, height - 510, x0 + 409, height - 501);
}
} // namespace

int CResupplyShopWindow::OnMouseMove(int x, int y)
{
    const POINT at{x, y};
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const bool overOk = OverResupplyOk(at, x0, height), overCancel = OverResupplyCancel(at, x0, height);
    m_nOkState = overOk ? 2 : 0;
    m_nCancelState = overCancel ? 0 : 3;
    bool consumed = overOk || overCancel;
    for (int i = 0; i < RESUPPLY_ROW_COUNT; ++i)
    {
        RESUPPLY_ROW& row = m_Rows[static_cast<size_t>(i)];
        // State 2 also marks a checked row, so hovering must not overwrite it.
        if (row.CheckState != 2)
        {
            row.CheckState = OverResupplyCheckBox(at, x0, height, i) ? 1 : 0;
            consumed = consumed || row.CheckState == 1;
        }
        if (!row.Dragging) continue;
        consumed = true;
        const int band = height - 460 + kResupplyRowPitch * i;
        // Leaving the row's 20 pixel band only pauses the drag. Dragging stays set and m_ptLast is
        // not updated, so on return the knob catches up with the pointer.
        if (band <= at.y && at.y <= band + 19) DragSlider(row, at, x0);
    }
    return consumed ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CResupplyShopWindow::OnLButtonDown(int x, int y)
{
    const POINT at{x, y};
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    m_bMousePressed = 1;
    if (OverResupplyMark(at, x0, height)) return UI_MESSAGE_CONSUMED;
    m_nPressed = -1;
    if (OverResupplyOk(at, x0, height))
    {
        m_nOkState = 3;
        m_nPressed = 0;
    }
    else if (OverResupplyCancel(at, x0, height))
    {
        m_nCancelState = 1;
        m_nPressed = 1;
    }
    else if (OverResupplyAllToggle(at, x0, height))
        m_nPressed = 3;
    // The loop ends at the first control found, and is skipped when a button or the all toggle was
    // already hit.
    for (int i = 0; i < RESUPPLY_ROW_COUNT && m_nPressed < 0; ++i)
    {
        RESUPPLY_ROW& row = m_Rows[static_cast<size_t>(i)];
        const int top = height - 456 + kResupplyRowPitch * i;
        if (OverResupplyCheckBox(at, x0, height, i))
        {
            row.CheckState = 2;
            m_nPressed = 2;
        }
        else if (ResupplyHit(at, x0 + 140 + row.Slider, top, x0 + 146 + row.Slider, top + 11))
        {
            row.Dragging = 1;
            m_ptLast = at;
            m_nPressed = 4;
        }
        else if (OverResupplyTrack(at, x0, height, i))
            m_nPressed = 5;
    }
    // A press on the window's empty area is consumed too, though it starts no action.
    const bool inside = ResupplyHit(at, x0, height - 516, x0 + 423, height - 180);
    return inside || m_nPressed >= 0 ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CResupplyShopWindow::OnLButtonUp(int x, int y)
{
    const POINT at{x, y};
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    // The pressed control is copied and cleared first, so no path out of this method leaves it set
    // for the next release.
    const int pressed = m_nPressed;
    m_nPressed = -1;
    m_bMousePressed = 0;
    // A drag ends wherever the button is let go, even off the row.
    for (RESUPPLY_ROW& row : m_Rows)
        row.Dragging = 0;
    if (OverResupplyMark(at, x0, height)) return UI_MESSAGE_CONSUMED;
    bool handled = false;
    if (pressed == 0 && OverResupplyOk(at, x0, height))
    {
        // Stays visible only if the purchase is refused, since a sent one goes through Reset,
        // which puts the button back to 0.
        m_nOkState = 2;
        SendResupply();
        handled = true;
    }
    else if (pressed == 1 && OverResupplyCancel(at, x0, height))
    {
        m_nCancelState = 0;
        handled = true;
    }
    else if (pressed == 3 && OverResupplyAllToggle(at, x0, height))
    {
        SetAll(!m_bAll);
        handled = true;
    }
    for (int i = 0; i < RESUPPLY_ROW_COUNT && !handled; ++i)
    {
        RESUPPLY_ROW& row = m_Rows[static_cast<size_t>(i)];
        if (pressed == 2 && OverResupplyCheckBox(at, x0, height, i))
        {
            ReleaseCheckBox(row);
            handled = true;
        }
        else if (pressed == 5 && OverResupplyTrack(at, x0, height, i))
        {
            // The track begins at x0 + 140 and one pixel is one slider step, so a release at x0 +
            // 173 sets 33.
            row.Slider = std::clamp(static_cast<int>(at.x) - (x0 + 140), 0, RESUPPLY_SLIDER_RANGE);
            handled = true;
        }
    }
    // A check box pressed but let go elsewhere would otherwise keep looking checked while its row
    // is not full: every release puts it back.
    for (RESUPPLY_ROW& row : m_Rows)
        if (row.CheckState == 2 && !row.Full) row.CheckState = 0;
    if (pressed == 0 && !handled) m_nOkState = 0;
    if (pressed == 1 && !handled) m_nCancelState = 3;
    return handled ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

// Drawing

void CResupplyShopWindow::Render()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    DrawImageAt(m_pBackground, static_cast<float>(x0 + 9), static_cast<float>(height - 491));
    DrawImageAt(m_pTitle, static_cast<float>(x0 + 10), static_cast<float>(height - 510));
    // Must come before the texts and the total are drawn, as they show what it computes. It uses
    // the deficits of the last ComputeRefill and does not read the gauges again.
    UpdateRows();
    IItemWindow* items = shopwin::ItemWindow();
    for (int i = 0; i < RESUPPLY_ROW_COUNT; ++i)
    {
        const RESUPPLY_ROW& row = m_Rows[static_cast<size_t>(i)];
        const int pitch = kResupplyRowPitch * i;
        if (const ITEM_INFO* info = shop::ItemInfo(row.ItemNumber); info && items)
        {
            char icon[16];
            // Icons are looked up by the image number padded to eight digits: 1234 becomes
            // 00001234.
            std::snprintf(icon, sizeof(icon), "%08u", info->ImageNum);
            items->DrawItemIconByName(icon, x0 + 19, height - 465 + pitch, 1.0f);
        }
        DrawImageAt(m_pKnob, static_cast<float>(x0 + 140 + row.Slider), static_cast<float>(height - 456 + pitch));
        DrawImageAt(m_pCheckBox[std::clamp(row.CheckState, 0, 2)], static_cast<float>(x0 + 274),
                    static_cast<float>(height - 458 + pitch));
        if (row.Full)
            DrawImageAt(m_pFullMark, static_cast<float>(x0 + 385), static_cast<float>(height - 462 + pitch));
        const float y = static_cast<float>(height - 458 + pitch);
        // The fonts are used without a null test, so InitDeviceObjects must have run before the
        // first Render.
        m_pRemainingFonts[i]->DrawText(static_cast<float>(x0 + 219), y, shopwin::kTextColour,
                                       shop::Separated(row.Remaining).c_str());
        m_pChargeFonts[i]->DrawText(static_cast<float>(x0 + 314), y, shopwin::kTextColour,
                                    shop::Separated(row.Charge).c_str());
    }
    if (m_bAll) DrawImageAt(m_pFullMark, static_cast<float>(x0 + 385), static_cast<float>(height - 494));
    m_pMoneyFont->DrawText(static_cast<float>(x0 + 47), static_cast<float>(height - 240), shopwin::kTextColour,
                           shop::Separated(shopwin::Money()).c_str());
    m_pTotalFont->DrawText(static_cast<float>(x0 + 296), static_cast<float>(height - 240), shopwin::kTextColour,
                           shop::Separated(m_nTotal).c_str());
    DrawImageAt(m_pOkButton[m_nOkState], static_cast<float>(x0 + 335), static_cast<float>(height - 215));
    DrawImageAt(m_pCancelButton[m_nCancelState], static_cast<float>(x0 + 375), static_cast<float>(height - 215));
    char tax[32];
    // The rate is shown as a whole percent while the charge uses the exact one: 5.4 appears as 5%.
    std::snprintf(tax, sizeof(tax), "税金: %.0f%%", static_cast<double>(GetTaxRate()));
    m_pTaxFont->DrawText(static_cast<float>(x0 + 353), static_cast<float>(height - 513), shopwin::kTextColour, tax);
}
