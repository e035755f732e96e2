/*
 * Collects the skills a building sells, sorts them into tabs and lets the player mark one and buy
 * it. Records gather in m_vecReceived; BuildSkillList fills m_Tabs with indices into it, and
 * m_Counts holds one mark per tab row. FinishShopItems closes the reception by zeroing the marks
 * and ordering the rows. The mouse and key handlers move selection, mark and scroll position,
 * which Render and GetTotalPrice read and BuyCounted turns into a request. InitDeviceObjects has
 * to run before Render, which uses the fonts without a null test.
 */
#include "windows/shops/SkillShopWindow.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/ItemKind.h"
#include "faces/EngineServices.h"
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
#include "world/MyGear.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int kSkillRowPitch = 36;
// GetMaxPosition in the header repeats this 121 as a literal, so the two must change together.
constexpr int kSkillTrack = 121;
// BuyCounted looks for these codes in every ParamKind slot of a skill; one hit is enough to make
// it a nation skill.
constexpr uint8_t kSkillNationParams[] = {163, 164};
constexpr DWORD kSkillLevelTooLow = 0x0000FF;
constexpr DWORD kSkillLevelFits = 0x00FFFF;

// The tab of a skill kind; -1 for a kind no tab lists.
int SkillTabOfKind(uint8_t kind)
{
    // The subtraction needs the skill kinds to be consecutive and in tab order. The result indexes
    // m_Tabs unchecked, so the range may not span more than SHOP_TAB_COUNT kinds.
    return kind >= ITEMKIND_SKILL_ATTACK && kind <= ITEMKIND_SKILL_ATTRIBUTE ? kind - ITEMKIND_SKILL_ATTACK : -1;
}

// The last digit of an item number is the skill's level and the rest names the skill, so 12343 is
// looked up as 12340. Without gear or a skill manager the skill counts as not learned.
int32_t SkillLevelLearned(uint32_t itemNumber)
{
    const CSkillManager* skills = g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
    return skills ? skills->GetSkillLevel(static_cast<int32_t>(itemNumber / 10 * 10)) : 0;
}
} // namespace

// The record is copied, so SetBuildingNumber changes only this window's building.
CSkillShopWindow::CSkillShopWindow(const std::array<uint8_t, 1100>& building) : m_Building(building) {}

CSkillShopWindow::~CSkillShopWindow()
{
    CSkillShopWindow::DeleteDeviceObjects();
}

HRESULT CSkillShopWindow::InitDeviceObjects()
{
    DeleteImages();
    AddNumberedImages(m_pBuyButton, "sauok%d");
    AddNumberedImages(m_pCancelButton, "shmcan0%d");
    AddNumberedImages(m_pTabStrip, "sksk%d");
    AddImage(m_pRow, "akslot");
    AddImage(m_pSelectedRow, "ssslot");
    AddImage(m_pArrow, "c_scrlbt");
    AddImage(m_pThumb, "c_scrlb");
    // Each visible row has three fonts, which Render uses as 0 for the name, 1 for the price and 2
    // for the level.
    for (auto& row : m_pRowFonts)
        for (auto& font : row) font = ShopFont(font, 256);
    m_pTotalFont = ShopFont(m_pTotalFont, 128);
    m_pTaxFont = ShopFont(m_pTaxFont, 256);
    return S_OK;
}

// Lists

void CSkillShopWindow::ResetTabs()
{
    m_nCurrentTab = 0;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
    {
        // The tabs hold indices into m_vecReceived, so both must be emptied together: Entry checks
        // the row against the tab but not the stored index against the received list.
        m_Counts[tab].clear();
        m_nScrollPos[tab] = 0;
        m_nSelected[tab] = -1;
        m_Tabs[tab].clear();
    }
    m_vecReceived.clear();
}

void CSkillShopWindow::RequestGoods()
{
    shopwin::SendField(FieldRequests::ShopGetShopItemList(shop::BuildingNumber(m_Building)));
}

void CSkillShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    std::optional<SHOP_ITEM> item = shop::ReadShopItem(record);
    if (!item) return;
    // A repeated item number is dropped, so the first record received keeps its price.
    if (std::any_of(m_vecReceived.begin(), m_vecReceived.end(),
                    [&](const SHOP_ITEM& known) { return known.ItemNum == item->ItemNum; }))
        return;
    m_vecReceived.push_back(*item);
}

void CSkillShopWindow::BuildSkillList()
{
    // Only the indices are rebuilt, in order of arrival; the ordering by required level belongs to
    // FinishShopItems.
    for (auto& tab : m_Tabs)
        tab.clear();
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    const uint16_t gear = own ? own->UnitKind : 0;
    for (size_t index = 0; index < m_vecReceived.size(); ++index)
    {
        const SHOP_ITEM& skill = m_vecReceived[index];
        const ITEM_INFO* info = shop::ItemInfo(skill.ItemNum);
        if (!info || !shop::SharesGearType(gear, info->ReqUnitKind)) continue;
        const int32_t learned = SkillLevelLearned(skill.ItemNum);
        const int32_t digit = static_cast<int32_t>(skill.ItemNum % 10);
        // Only the next level passes: with level 2 learned the number must end in 3, and an
        // unlearned skill shows its level 1. At level 9 nothing is listed, since no digit equals
        // 10.
        if (digit != learned + 1) continue;
        if (const int tab = SkillTabOfKind(info->Kind); tab >= 0) m_Tabs[tab].push_back(index);
    }
    // A later rebuild keeps the marks, but a tab that grew gets room for its new rows.
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        if (!m_Counts[tab].empty() || m_Tabs[tab].empty()) m_Counts[tab].resize(m_Tabs[tab].size(), 0);
}

void CSkillShopWindow::FinishShopItems()
{
    BuildSkillList();
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
    {
        // Marks are matched to skills by row alone. Zeroing them all here means the sort below has
        // none to carry along.
        m_Counts[tab].assign(m_Tabs[tab].size(), 0);
        // Value72 is the level BuyCounted demands of the pilot, so the rows run from the lowest
        // requirement up, and equal ones keep their order of arrival.
        std::stable_sort(m_Tabs[tab].begin(), m_Tabs[tab].end(), [&](size_t a, size_t b) {
            const ITEM_INFO* infoA = shop::ItemInfo(m_vecReceived[a].ItemNum);
            const ITEM_INFO* infoB = shop::ItemInfo(m_vecReceived[b].ItemNum);
            return infoA && infoB && infoA->Value72 < infoB->Value72;
        });
    }
    m_bListKept = 1;
}

// The pointer reaches into m_vecReceived and goes stale as soon as AddShopItem appends or
// ResetTabs clears. A row past the tab's end gives null, which callers use as the end of the list.
const SHOP_ITEM* CSkillShopWindow::Entry(int tab, size_t row) const
{
    return row < m_Tabs[tab].size() ? &m_vecReceived[m_Tabs[tab][row]] : nullptr;
}

std::vector<uint32_t> CSkillShopWindow::GetTabNumbers(int tab) const
{
    std::vector<uint32_t> numbers;
    for (size_t index : m_Tabs[tab]) numbers.push_back(m_vecReceived[index].ItemNum);
    return numbers;
}

int32_t CSkillShopWindow::GetCount(int tab, size_t row) const
{
    return row < m_Counts[tab].size() ? m_Counts[tab][row] : 0;
}

// A mark is 0 or 1, so a marked skill adds its price once, without multiplying. Tax is taken on
// the sum.
int64_t CSkillShopWindow::GetTotalPrice() const
{
    int64_t sum = 0;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        for (size_t row = 0; row < m_Counts[tab].size(); ++row)
            if (const SHOP_ITEM* skill = Entry(tab, row); skill && m_Counts[tab][row] > 0) sum += skill->Price;
    return sum + shop::Tax(sum, GetTaxRate());
}

void CSkillShopWindow::ClearMarks()
{
    for (auto& counts : m_Counts)
        std::fill(counts.begin(), counts.end(), 0);
}

void CSkillShopWindow::ClearCounts()
{
    ClearMarks();
    for (int& selected : m_nSelected)
        selected = -1;
}

int CSkillShopWindow::GetPitch(int tab) const
{
    // A tab of more than 121 skills still moves the thumb a pixel a step.
    const int n = std::max<int>(1, static_cast<int>(m_Tabs[tab].size()));
    // The pitch must stay at least 1 because OnMouseMove and GetMaxPosition divide by it. Five
    // skills give 121 / 5 = 24 and a last position of 121 / 24 = 5. That position can lie past the
    // last row, so the drawing and input code tests every row against the tab.
    return std::max(1, kSkillTrack / n);
}

// Handles the first mark found and returns, so one call sends at most one request. A refusal
// leaves mark and selection in place.
void CSkillShopWindow::BuyCounted()
{
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        for (size_t row = 0; row < m_Counts[tab].size(); ++row)
        {
            const SHOP_ITEM* skill = Entry(tab, row);
            if (!skill || m_Counts[tab][row] <= 0) continue;
            const ITEM_INFO* info = shop::ItemInfo(skill->ItemNum);
            const CHARACTER_INFO* own = shopwin::OwnCharacter();
            if (!info || !own) return;
            const bool nationSkill = std::any_of(std::begin(info->ParamKind), std::end(info->ParamKind), [](uint8_t kind) {
                return std::find(std::begin(kSkillNationParams), std::end(kSkillNationParams), kind) !=
                       std::end(kSkillNationParams);
            });
            // The nation test comes before the level test, so a skill that fails both gets only
            // the nation message.
            if (IsInfluenceMatch(own->InfluenceType, 1, 0) && nationSkill)
                shopwin::SystemLine("势力选择结束后可以购入技能,以后从新购入", shopwin::kRefusalColour);
            else if (own->Level >= info->Value72)
            {
                // Requests are switched off before the purchase goes out; this class does not
                // switch them on again.
                SetAppRequestEnable(false);
                shopwin::SendField(FieldRequests::ShopBuyItem(shop::BuildingNumber(m_Building), skill->ItemNum,
                                                              m_Counts[tab][row]));
                // With mark and selection gone, another press of the buy button asks for a new
                // choice instead of sending the same purchase twice.
                m_Counts[tab][row] = 0;
                m_nSelected[m_nCurrentTab] = -1;
            }
            else
                shopwin::SystemLine("等级太低,无法购买", shopwin::kRefusalColour);
            return;
        }
    // Reached only when no row is marked, for example after key 0 took the mark off a selected
    // row.
    m_nSelected[m_nCurrentTab] = -1;
}

// Input

int CSkillShopWindow::OnMouseMove(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const bool overBuy = Inside(x, y, x0 + 637, height - 215, x0 + 672, height - 199);
    const bool overCancel = Inside(x, y, x0 + 674, height - 215, x0 + 709, height - 199);
    m_Buttons.Hover(overBuy, overCancel);
    if (m_bThumbDrag)
    {
        const int tab = m_nCurrentTab;
        // Division drops partial steps, and m_nDragLastY moves only when a step is made, so slow
        // drags add up. At a pitch of 24, moves to 10 and 20 pixels do nothing and 30 scrolls one
        // row.
        const int steps = (y - m_nDragLastY) / GetPitch(tab);
        if (steps != 0)
        {
            m_nScrollPos[tab] = std::clamp(m_nScrollPos[tab] + steps, 0, GetMaxPosition(tab));
            m_nDragLastY = y;
        }
    }
    const bool inside = Inside(x, y, x0, height - 455, x0 + 720, height - 180);
    const auto& list = m_Tabs[m_nCurrentTab];
    for (int row = 0; inside && row < SKILL_SHOP_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(m_nScrollPos[m_nCurrentTab] + row);
        if (index >= list.size()) break;
        if (Inside(x, y, x0 + 534, height - 402 + kSkillRowPitch * row, x0 + 564, height - 372 + kSkillRowPitch * row))
        {
            shopwin::SetItemToolTip(m_vecReceived[list[index]].ItemNum, x, y);
            // Returning here keeps the tooltip just set from being cleared by the test below.
            return UI_MESSAGE_NOT_CONSUMED;
        }
    }
    // At list height, the icon column and the strip up to x0 + 200 are left out, so a tooltip
    // showing there stays up.
    if (!inside || x > x0 + 564 || (x0 + 200 < x && x < x0 + 534) || y < height - 407 || y > height - 222)
        shopwin::SetItemToolTip(0, 0, 0);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSkillShopWindow::OnLButtonDown(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const int tab = m_nCurrentTab;
    m_Buttons.Press(Inside(x, y, x0 + 637, height - 215, x0 + 672, height - 199),
                    Inside(x, y, x0 + 674, height - 215, x0 + 709, height - 199));
    // Tabs are 47 pixels wide: tab 2 spans x0 + 619 to x0 + 666. A hit returns at once, because
    // the code below still works with the previous tab.
    for (int i = 0; i < SHOP_TAB_COUNT; ++i)
        if (Inside(x, y, x0 + 525 + 47 * i, height - 424, x0 + 572 + 47 * i, height - 410))
        {
            // The tabs keep their selections: digit 1 marks a tab's selected row again.
            ClearMarks();
            m_nCurrentTab = i;
            return UI_MESSAGE_NOT_CONSUMED;
        }
    if (x0 + 690 < x && x < x0 + 701)
    {
        if (height - 404 < y && y < height - 392) m_nScrollPos[tab] = std::max(0, m_nScrollPos[tab] - 1);
        if (height - 238 < y && y < height - 226) m_nScrollPos[tab] = std::min(GetMaxPosition(tab), m_nScrollPos[tab] + 1);
        // The thumb's place is worked out after the arrow steps and must match Render's formula,
        // or the grip would miss the drawn thumb.
        const int thumb = height - 390 + m_nScrollPos[tab] * GetPitch(tab);
        if (thumb < y && y < thumb + 30)
        {
            m_bThumbDrag = 1;
            m_nDragLastY = y;
        }
    }
    for (int row = 0; row < SKILL_SHOP_VISIBLE_ROWS; ++row)
    {
        const int index = m_nScrollPos[tab] + row;
        const int top = height - 404 + kSkillRowPitch * row;
        if (!Inside(x, y, x0 + 531, top, x0 + 688, top + kSkillRowPitch)) continue;
        // The counts are checked as well as the tab, since they can be shorter than it until
        // FinishShopItems has sized them.
        if (static_cast<size_t>(index) < m_Tabs[tab].size() && static_cast<size_t>(index) < m_Counts[tab].size())
        {
            // Clearing first keeps at most one skill marked at a time.
            ClearMarks();
            m_nSelected[tab] = index;
            m_Counts[tab][static_cast<size_t>(index)] = 1;
        }
        break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSkillShopWindow::OnLButtonUp(int x, int y)
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    m_bThumbDrag = 0;
    shopwin::SetItemToolTip(0, 0, 0);
    const bool overBuy = Inside(x, y, x0 + 637, height - 215, x0 + 672, height - 199);
    const bool overCancel = Inside(x, y, x0 + 674, height - 215, x0 + 709, height - 199);
    const BUY_CANCEL_BUTTONS::CLICKS clicks = m_Buttons.Release(overBuy, overCancel);
    if (clicks.buy)
    {
        // The selection is tested only in the current tab. That suffices for BuyCounted's search
        // through all tabs, because changing tabs clears the marks.
        if (m_nSelected[m_nCurrentTab] >= 0)
            BuyCounted();
        else
            shopwin::SystemLine("选择要购入的技能", shopwin::kRefusalColour);
    }
    if (clicks.cancel) ClearCounts();
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSkillShopWindow::OnKeyDown(WPARAM, LPARAM lParam)
{
    const int tab = m_nCurrentTab;
    const int row = m_nSelected[tab];
    if (row < 0 || static_cast<size_t>(row) >= m_Counts[tab].size()) return UI_MESSAGE_NOT_CONSUMED;
    int32_t& count = m_Counts[tab][static_cast<size_t>(row)];
    const int digit = shopwin::DigitOfKey(lParam);
    if (digit == 1)
    {
        // GetTotalPrice reads the marks, so the mark is set first and taken back if the taxed
        // total exceeds the money.
        count = 1;
        if (shopwin::Money() < GetTotalPrice()) count = 0;
    }
    else if (digit == 0)
        count = 0;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSkillShopWindow::OnWheel(WPARAM wParam)
{
    const POINT at = shopwin::CursorPoint();
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    if (!Inside(at.x, at.y, x0 + 531, height - 404, x0 + 688, height - 224)) return UI_MESSAGE_NOT_CONSUMED;
    const int tab = m_nCurrentTab;
    // The wheel delta is signed: -120 arrives as 0xFF88 and would look positive without the cast.
    // Positive deltas scroll up, others down.
    const int step = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
    m_nScrollPos[tab] = std::clamp(m_nScrollPos[tab] + step, 0, GetMaxPosition(tab));
    return UI_MESSAGE_CONSUMED;
}

// Drawing

void CSkillShopWindow::Render()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const int tab = m_nCurrentTab;
    DrawImageAt(m_pTabStrip[tab], static_cast<float>(x0 + 10), static_cast<float>(height - 431));
    DrawImageAt(m_pBuyButton[m_Buttons.buyState], static_cast<float>(x0 + 637), static_cast<float>(height - 215));
    DrawImageAt(m_pCancelButton[m_Buttons.cancelState], static_cast<float>(x0 + 674), static_cast<float>(height - 215));
    DrawImageAt(m_pArrow, static_cast<float>(x0 + 690), static_cast<float>(height - 404));
    DrawImageAt(m_pArrow, static_cast<float>(x0 + 690), static_cast<float>(height - 238));
    DrawImageAt(m_pThumb, static_cast<float>(x0 + 690),
                static_cast<float>(height - 390 + m_nScrollPos[tab] * GetPitch(tab)));
    char text[64];
    std::snprintf(text, sizeof(text), "税金: %.0f%%", static_cast<double>(GetTaxRate()));
    m_pTaxFont->DrawText(static_cast<float>(x0 + 375), static_cast<float>(height - 452), shopwin::kTextColour, text);
    // Without counts there are no rows to draw, and the total is left out too.
    if (m_Counts[tab].empty()) return;
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    IItemWindow* items = shopwin::ItemWindow();
    for (int row = 0; row < SKILL_SHOP_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(m_nScrollPos[tab] + row);
        const SHOP_ITEM* skill = Entry(tab, index);
        if (!skill) break;
        const float top = static_cast<float>(height - 404 + kSkillRowPitch * row);
        DrawImageAt(static_cast<int>(index) == m_nSelected[tab] ? m_pSelectedRow : m_pRow,
                    static_cast<float>(x0 + 531), top);
        const ITEM_INFO* info = shop::ItemInfo(skill->ItemNum);
        if (info && items)
        {
            // Dropping the last digit lets images that differ only there share one icon: 1234567
            // becomes "01234560".
            std::snprintf(text, sizeof(text), "%08u", info->ImageNum / 10 * 10);
            items->DrawItemIconByName(text, x0 + 534, static_cast<int>(top) + 3, 1.0f);
        }
        m_pRowFonts[row][0]->DrawText(static_cast<float>(x0 + 564), top, shopwin::kTextColour,
                                      std::string(FixedFieldText(skill->ItemName)).c_str());
        // The price includes tax, just as GetTotalPrice does, so a single marked row and the total
        // agree.
        std::snprintf(text, sizeof(text), "%7s",
                      shop::Separated(skill->Price + shop::Tax(skill->Price, GetTaxRate())).c_str());
        m_pRowFonts[row][1]->DrawText(static_cast<float>(x0 + 564), top + 17, shopwin::kTextColour, text);
        std::snprintf(text, sizeof(text), "等级:%u", skill->ItemNum % 10);
        // The same comparison as in BuyCounted, so the colour tells beforehand whether the level
        // will be refused. Without a definition or a character the row shows as fitting.
        const bool tooLow = info && own && own->Level < info->Value72;
        m_pRowFonts[row][2]->DrawText(static_cast<float>(x0 + 642), top + 18, tooLow ? kSkillLevelTooLow : kSkillLevelFits,
                                      text);
    }
    const std::string total = shop::Separated(GetTotalPrice());
    m_pTotalFont->DrawText(static_cast<float>(x0 + 526), static_cast<float>(height - 216), shopwin::kTextColour,
                           total.c_str());
}
