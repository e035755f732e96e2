/*
 * Sells warps: it keeps the offered destinations, draws them as a scrolling price list and carries
 * a choice through to the field server. A list arrives as ClearTargets, one AddTarget for each
 * entry, then EndTargets, which gives the scroll bar its count. Scroll bar clicks set m_nSelected,
 * an index into m_vecTargets that Render highlights and RequestWarp reads. Buying takes two steps:
 * RequestWarp stores the map and target and sends a state check, and SendShopWarp later sends the
 * stored pair. Device objects must be initialised before they are restored, since the restore uses
 * the fonts and scroll bar unchecked.
 */
#include "windows/shops/WarpShopWindow.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/QuestManager.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"
#include "windows/shops/ShopItem.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"

#include <cstdio>
#include <cstring>

namespace
{
// Pixels from one row to the next, shared by the texts and the highlight; the six rows take 102
// pixels, the height of the wheel area.
constexpr int kWarpRowPitch = 17;
constexpr int kWarpEnginePosition = 6;
constexpr int32_t kWarpShopLaunch = 3;
constexpr uint16_t kWarpFreeAccountBit = 0x10;
constexpr DWORD kWarpSelectedColour = 0x010101;
// Byte offsets into MAP_INFO, read as a 4-byte and a 2-byte value; they must follow any change in
// that record's layout.
constexpr size_t kWarpQuestOffset = 76;
constexpr size_t kWarpInfluenceOffset = 46;

std::unique_ptr<CTextureFont> WarpFont(int weight)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, weight, 1, 256, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

// Whether the pilot may be sent to the map: its required quest done, and not the other nation's.
bool WarpMapAllowed(uint16_t mapNumber)
{
    const MAP_INFO* map = g_pInfoCache ? g_pInfoCache->GetMapInfo(mapNumber) : nullptr;
    // A map without a record has nothing to be judged by, so it stays on offer.
    if (!map) return true;
    int32_t quest;
    // Copying the bytes avoids any demand on the alignment of the field.
    std::memcpy(&quest, reinterpret_cast<const uint8_t*>(map) + kWarpQuestOffset, sizeof(quest));
    // Quest 0 means no requirement. With a requirement but no quest manager, the map is refused.
    if (quest != 0 && !(g_pQuestManager && g_pQuestManager->IsQuestCompleted(quest))) return false;
    uint16_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(map) + kWarpInfluenceOffset, sizeof(value));
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    const uint8_t influence = own ? own->InfluenceType : 0;
    // A map value of 2500 is refused to influence 2 but open to influence 4, and 1500 the other
    // way round. Any other influence, including the 0 used without a character, passes both tests.
    if (influence == 2 && value >= 2000 && value <= 2999) return false;
    if (influence == 4 && value >= 1000 && value <= 1999) return false;
    return true;
}

int64_t WarpHalvedWithPremium(int64_t price)
{
    // Taking the half away rounds an odd price up: 101 becomes 101 - 50 = 51.
    return GetAppPremiumCardWord() != 0 ? price - price / 2 : price;
}
} // namespace

CWarpShopWindow::CWarpShopWindow(const std::array<uint8_t, 1100>&)
{
    ClearTargets();
}

CWarpShopWindow::~CWarpShopWindow()
{
    CWarpShopWindow::DeleteDeviceObjects();
}

HRESULT CWarpShopWindow::InitDeviceObjects()
{
    DeleteImages();
    AddImage(m_pBackground, "wpbk");
    AddImage(m_pTitle, "wptitle");
    AddImage(m_pHighlight, "wphlgt");
    // A picture's place in the array is the button state that shows it, because Render indexes the
    // array with the state.
    AddNumberedImages(m_pWarpButton, "wpmove0%d");
    AddNumberedImages(m_pCancelButton, "shmcan0%d");
    // The fonts belong to the visible rows, not to the destinations, so Render uses the same six
    // pairs wherever the list is scrolled.
    for (int row = 0; row < WARP_SHOP_VISIBLE_ROWS; ++row)
    {
        m_pNameFonts[row] = WarpFont(0);
        m_pPriceFonts[row] = WarpFont(0);
    }
    m_pTaxFont = WarpFont(1);
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    m_pScrollBar = std::make_unique<CScrollBar>(0, x0 + 202, height - 329, 103, WARP_SHOP_VISIBLE_ROWS, 11, 38, nullptr, 0);
    m_pScrollBar->SetGameData(GetGameData());
    m_pScrollBar->InitDeviceObjects();
    return S_OK;
}

HRESULT CWarpShopWindow::RestoreDeviceObjects()
{
    // The flag makes a repeated restore do nothing and pairs each restore with one invalidate.
    if (m_bRestored) return S_OK;
    RestoreImages();
    for (auto* fonts : {&m_pNameFonts, &m_pPriceFonts})
        for (auto& font : *fonts)
            font->RestoreDeviceObjects();
    m_pTaxFont->RestoreDeviceObjects();
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    m_pScrollBar->RestoreDeviceObjects();
    m_pScrollBar->SetWheelArea(x0 + 24, height - 328, x0 + 193, height - 226);
    m_bRestored = 1;
    return S_OK;
}

HRESULT CWarpShopWindow::InvalidateDeviceObjects()
{
    // After a delete the font pointers are null and the flag is 0, so this return keeps a second
    // delete from reaching the loops below.
    if (!m_bRestored) return S_OK;
    InvalidateImages();
    for (auto* fonts : {&m_pNameFonts, &m_pPriceFonts})
        for (auto& font : *fonts)
            font->InvalidateDeviceObjects();
    m_pTaxFont->InvalidateDeviceObjects();
    m_pScrollBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CWarpShopWindow::DeleteDeviceObjects()
{
    // Invalidation has to come first, while the fonts and the scroll bar still exist.
    InvalidateDeviceObjects();
    DeleteImages();
    for (auto* fonts : {&m_pNameFonts, &m_pPriceFonts})
        for (auto& font : *fonts)
            if (font)
            {
                font->DeleteDeviceObjects();
                font.reset();
            }
    if (m_pTaxFont)
    {
        m_pTaxFont->DeleteDeviceObjects();
        m_pTaxFont.reset();
    }
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

// The destinations

void CWarpShopWindow::ClearTargets()
{
    // State 3 lies past the three pictures, so Render leaves both buttons out until a mouse event
    // gives them another state.
    m_nWarpState = m_nCancelState = 3;
    // The scroll bar keeps its former count until EndTargets.
    m_vecTargets.clear();
    m_nSelected = -1;
    m_nChosenMap = 0;
    m_nChosenTarget = 0;
}

void CWarpShopWindow::AddTarget(std::span<const uint8_t> entry)
{
    // An entry under 52 bytes is dropped; of a longer one only the first 52 bytes are read.
    if (entry.size() < sizeof(SHOP_WARP_TARGET)) return;
    SHOP_WARP_TARGET target;
    std::memcpy(&target, entry.data(), sizeof(target));
    // The name may fill all 40 bytes without a terminator, so the last byte is given up and at
    // most 39 remain.
    target.TargetName[sizeof(target.TargetName) - 1] = '\0';
    // Refused maps leave no gap, so a row number need not match the entry's place in the received
    // list; TargetIndex is what identifies the destination.
    if (WarpMapAllowed(target.MapIndex)) m_vecTargets.push_back(target);
}

void CWarpShopWindow::EndTargets()
{
    // The count is passed on only if the bar exists, so InitDeviceObjects has to come before the
    // end of the list.
    if (m_pScrollBar) m_pScrollBar->SetItemCount(static_cast<int>(m_vecTargets.size()));
}

int64_t CWarpShopWindow::ShownPrice(const SHOP_WARP_TARGET& target) const
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    if (own && (own->Race & kWarpFreeAccountBit)) return 0;
    // The premium halving covers fee and tax together: a fee of 1000 with a tax of 50 shows 525.
    // Widening the fee first keeps the sum from overflowing 32 bits.
    return WarpHalvedWithPremium(static_cast<int64_t>(target.Fee) + shop::Tax(target.Fee, GetTaxRate()));
}

void CWarpShopWindow::Select(int row)
{
    // The row is stored unchecked; RequestWarp and Render test its range before they use it.
    m_nSelected = row;
}

void CWarpShopWindow::RequestWarp(int button)
{
    if (button != 0) return;
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_vecTargets.size()) return;
    const SHOP_WARP_TARGET& target = m_vecTargets[static_cast<size_t>(m_nSelected)];
    // The money check leaves the tax out.
    if (shopwin::Money() < WarpHalvedWithPremium(target.Fee))
    {
        shopwin::SystemLine("传送所需的SPI不足", shopwin::kRefusalColour);
        return;
    }
    if (!g_pItemStore || !g_pItemStore->GetItemAtPosition(kWarpEnginePosition))
    {
        shopwin::SystemLine("没有引擎无法出击", shopwin::kRefusalColour);
        return;
    }
    if (ICityWindows* city = faces::City(); city && city->IsInAnyBuilding())
        if (ICityWindow* window = city->CityWindow()) window->SendBuildingRequest(city->GetOpenBuildingIndex());
    // The ids are copied because SendShopWarp runs later, when the selection may have moved. The
    // launch action is set before the request goes out, so it is already in place when an answer
    // comes.
    m_nChosenMap = target.MapIndex;
    m_nChosenTarget = target.TargetIndex;
    if (g_pMyGear) g_pMyGear->Cinema().SetPendingLaunchAction(kWarpShopLaunch);
    shopwin::SendField(FieldRequests::CityCheckWarpState());
}

void CWarpShopWindow::SendShopWarp()
{
    if (g_pMyGear) g_pMyGear->Cinema().SetPendingLaunchAction(0);
    shopwin::SendField(FieldRequests::EventRequestShopWarp(m_nChosenMap, m_nChosenTarget));
}

// Input and drawing

int CWarpShopWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_pScrollBar)
    {
        const int consumed = m_pScrollBar->WndProc(msg, wParam, lParam);
        // The bar must handle the click before its row is read. The row is taken as an index into
        // the whole list, and this happens before the return below so that a consumed click still
        // selects.
        if (msg == WM_LBUTTONDOWN && m_pScrollBar->GetClickedRow() >= 0) m_nSelected = m_pScrollBar->GetClickedRow();
        if (consumed == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    return CBuildingShopWindow::WndProc(msg, wParam, lParam);
}

namespace
{
// False with the pointer outside the band of the warp and cancel buttons; else which one it is over.
bool WarpButtonsAt(int x, int y, bool (&over)[2])
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    // Outside the band the array is left unwritten, so callers must test the result before reading
    // it. The limits are exclusive: the band is the 16 rows from height - 219 to height - 204.
    if (!(height - 220 < y && y < height - 203)) return false;
    over[0] = x0 + 132 < x && x < x0 + 170;
    over[1] = x0 + 172 < x && x < x0 + 210;
    return true;
}
} // namespace

int CWarpShopWindow::OnMouseMove(int x, int y)
{
    bool over[2];
    const bool inBand = WarpButtonsAt(x, y, over);
    int* states[2] = {&m_nWarpState, &m_nCancelState};
    // A pressed button left by the pointer rests: a release back on it does nothing.
    for (int button = 0; button < 2; ++button)
        if (!inBand || !over[button])
            *states[button] = BUTTON_NORMAL;
        else if (*states[button] != BUTTON_PRESSED)
            *states[button] = BUTTON_HOVER;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CWarpShopWindow::OnLButtonDown(int x, int y)
{
    bool over[2];
    const bool inBand = WarpButtonsAt(x, y, over);
    int* states[2] = {&m_nWarpState, &m_nCancelState};
    for (int button = 0; button < 2; ++button)
        *states[button] = inBand && over[button] ? BUTTON_PRESSED : BUTTON_NORMAL;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CWarpShopWindow::OnLButtonUp(int x, int y)
{
    bool over[2];
    const bool inBand = WarpButtonsAt(x, y, over);
    int* states[2] = {&m_nWarpState, &m_nCancelState};
    for (int button = 0; button < 2; ++button)
    {
        int& state = *states[button];
        // Only a press and a release on the same button count as a click.
        if (inBand && over[button] && state == BUTTON_PRESSED)
        {
            RequestWarp(button);
            state = BUTTON_HOVER;
        }
        else
            state = BUTTON_NORMAL;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CWarpShopWindow::Render()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    DrawImageAt(m_pBackground, static_cast<float>(x0 + 12), static_cast<float>(height - 354));
    DrawImageAt(m_pTitle, static_cast<float>(x0 + 9), static_cast<float>(height - 375));
    if (m_nWarpState != 3)
        DrawImageAt(m_pWarpButton[m_nWarpState], static_cast<float>(x0 + 132), static_cast<float>(height - 220));
    if (m_nCancelState != 3)
        DrawImageAt(m_pCancelButton[m_nCancelState], static_cast<float>(x0 + 172), static_cast<float>(height - 220));
    const int first = m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
    // The highlight is drawn only while the selected row is in view: with row 8 selected and row 5
    // on top, shown is 3 and the picture goes 51 pixels below the first place.
    if (const int shown = m_nSelected - first; m_nSelected >= 0 && shown >= 0 && shown < WARP_SHOP_VISIBLE_ROWS)
        DrawImageAt(m_pHighlight, static_cast<float>(x0 + 25), static_cast<float>(height - 327 + kWarpRowPitch * shown));
    for (int row = 0; row < WARP_SHOP_VISIBLE_ROWS; ++row)
    {
        const size_t index = static_cast<size_t>(first + row);
        if (index >= m_vecTargets.size()) break;
        const SHOP_WARP_TARGET& target = m_vecTargets[index];
        const DWORD colour = static_cast<int>(index) == m_nSelected ? kWarpSelectedColour : shopwin::kTextColour;
        const float y = static_cast<float>(height - 329 + kWarpRowPitch * row);
        m_pNameFonts[row]->DrawText(static_cast<float>(x0 + 25), y, colour, target.TargetName);
        char price[24];
        const int length = std::snprintf(price, sizeof(price), "%lld", static_cast<long long>(ShownPrice(target)));
        // Prices are right-aligned at 7 pixels a character: "1500" starts at x0 + 161 and ends at
        // x0 + 189.
        m_pPriceFonts[row]->DrawText(static_cast<float>(x0 + 189 - 7 * length), y, colour, price);
    }
    if (m_pScrollBar) m_pScrollBar->Render();
    char tax[32];
    std::snprintf(tax, sizeof(tax), "税金: %.0f%%", static_cast<double>(GetTaxRate()));
    m_pTaxFont->DrawText(static_cast<float>(x0 + 163), static_cast<float>(height - 376), shopwin::kTextColour, tax);
}
