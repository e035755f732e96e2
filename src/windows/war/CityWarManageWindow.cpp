/*
 * Draws the management rows of an occupied city and lets its master open the boxes that change the
 * settings. SetOccupyInfo supplies the values, the owner and the guild; comparing the last two
 * with words of the player's own character record decides which rows show and whether a click
 * acts. Mouse moves store the hovered row, which Render reads for the highlight and the popups.
 * Render and RowAt repeat the same row geometry, so a change to one must be made in the other.
 */
#include "windows/war/CityWarManageWindow.h"

#include "data/MapInfoHelpers.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "net/CharacterInfo.h"
#include "platform/Window.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <cstring>

namespace
{
// A COLORREF keeps red in its low byte, so 0xFFFF is yellow and 0x0000FF is red.
constexpr COLORREF kCityWarMasterColour = 0xDEDEDE, kCityWarViewerColour = 0x969696, kCityWarHoverColour = 0xFFFF,
                   kCityWarOccupiedColour = 0xFFFF, kCityWarFreeColour = 0x0000FF;
constexpr int kTaxBox = 66, kDefenceTimeBox = 67, kWelcomeBox = 69, kBringTaxBox = 70;
// Byte offsets into CHARACTER_INFO, read raw by OwnWordAt; a change to that structure's layout
// must be carried over here.
constexpr size_t kMasterWordOffset = 48, kGuildWordOffset = 120;

const char* const kCityWarLabels[] = {"管理菜单", "- 设置税率", "- 设置下一次防御战的日期,时间", "- 目前占领的商店目录",
                                      "- 防御战成功次数", "- 税金信息", "- 这是欢迎词"};
const char* const kCityWarPlaceholders[] = {"\\g*未输入时设置初始值*", "[未输入]", "[00月00日00时00分]", "[没有占领的商店]",
                                            "[成功XX次]", "目前 XXXXXXXXXXX SPI", "[初始欢迎词]"};

// The master's setting boxes, by row.
struct CITYWAR_SETTING_BOX
{
    int row, type;
    const char* text;
};
constexpr CITYWAR_SETTING_BOX kCityWarBoxes[] = {{1, kTaxBox, "请输入设置商店的税金"},
                                                 {2, kDefenceTimeBox, "设置下次军团战 (年月日时分 ex[200502151720])汲沥"},
                                                 {5, kBringTaxBox, "要拿回税金吗?"},
                                                 {6, kWelcomeBox, "设置管理菜单的初始欢迎词"}};

uint32_t OwnWordAt(size_t offset)
{
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    uint32_t word = 0;
    // Without an own character the word stays 0, which IsMaster and IsMember never accept as a
    // match. The copy avoids any alignment demand on the offset.
    if (own) std::memcpy(&word, reinterpret_cast<const uint8_t*>(own) + offset, sizeof(word));
    return word;
}

int CityWarLeft()
{
    // Centres a 720 pixel wide layout: a screen width of 1024 gives 152.
    return (WarScreenWidth() - 720) / 2;
}

// A popup line on its gauge strip, 7 pixels per character.
void DrawCityWarPopupLine(CWarTextLines& text, int x, int y, COLORREF colour, const std::string& line)
{
    if (IHudWindows* hud = faces::Hud()) hud->SetGaugePosition(x, y, 7 * static_cast<int>(line.size()), 1);
    text.Draw(static_cast<float>(x), static_cast<float>(y), colour, line);
}
} // namespace

CCityWarManageWindow::CCityWarManageWindow() : m_pText(AddNewChild<CWarTextLines>(9, 0, 512, 32))
{
}

CCityWarManageWindow::~CCityWarManageWindow() = default;

HRESULT CCityWarManageWindow::InitDeviceObjects()
{
    m_pText->InitDeviceObjects();
    m_Labels.assign(std::begin(kCityWarLabels), std::end(kCityWarLabels));
    // The placeholders stand until SetOccupyInfo replaces them, so running this after it would put
    // them back.
    m_Values.assign(std::begin(kCityWarPlaceholders), std::end(kCityWarPlaceholders));
    return S_OK;
}

const std::vector<std::string>& CCityWarManageWindow::ShownTexts() const
{
    return m_pText->Shown();
}

int CCityWarManageWindow::IsMaster() const
{
    // Owner 0 means nobody; without the first test it would match the 0 that OwnWordAt returns
    // when there is no own character.
    return m_nOwner != 0 && m_nOwner == OwnWordAt(kMasterWordOffset) ? 1 : 0;
}

// Guild word 0 is "no guild" on both sides: a pilot outside any guild is no member of a city that
// no guild holds, and does not get the guild's tax row.
int CCityWarManageWindow::IsMember() const
{
    return m_nGuild != 0 && m_nGuild == OwnWordAt(kGuildWordOffset) ? 1 : 0;
}

void CCityWarManageWindow::SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info)
{
    m_EarliestDefence = info.EarliestDefence;
    // A city back in NPC hands keeps its last guild until the window is made again.
    if (info.Guild != 0)
    {
        m_strGuild = WarFormat("[占领军团 : %s]", info.GuildName.c_str());
        m_nOwner = info.Owner;
        m_nGuild = info.Guild;
    }
    // Unlike the guild and owner above, these are replaced on every call, also when the city has
    // no guild.
    m_Values = info.Values;
    m_OccupiedCities = info.OccupiedCities;
    m_FreeCities = info.FreeCities;
}

void CCityWarManageWindow::Render()
{
    const int x0 = CityWarLeft(), h = WarScreenHeight();
    const bool master = IsMaster() != 0, member = IsMember() != 0;
    const COLORREF normal = master ? kCityWarMasterColour : kCityWarViewerColour;
    // A master who is also a member gets all seven labels, another member loses the welcome row,
    // and everyone else, even a master outside the guild, loses the tax information row too.
    const size_t labels = member && master ? 7 : member ? 6 : 5;
    // The server's list may be shorter than the rows, so a missing value draws as empty text.
    const auto value = [&](size_t row) { return row < m_Values.size() ? m_Values[row] : std::string(); };
    m_pText->Begin();
    for (int d = 0; d < 7; ++d)
    {
        const float y = static_cast<float>(h - 408 + 20 * d);
        const COLORREF colour = m_nHoveredRow == d ? kCityWarHoverColour : normal;
        if (static_cast<size_t>(d) < labels && static_cast<size_t>(d) < m_Labels.size())
            m_pText->Draw(static_cast<float>(x0 + 18), y, colour, m_Labels[static_cast<size_t>(d)]);
        if (d == 0)
        {
            m_pText->Draw(static_cast<float>(x0 + 88), y, colour, m_strGuild);
            // The heading's own value is for the master alone, while the guild name beside it is
            // drawn for everyone.
            if (master) m_pText->Draw(static_cast<float>(x0 + 248), y, colour, value(0));
        }
        else if (d <= 4 || (d == 5 && member))
            m_pText->Draw(static_cast<float>(x0 + 248), y, colour, value(static_cast<size_t>(d)));
    }
    if (m_nHoveredRow == 3)
    {
        // Both lists share k, so the free cities continue below the occupied ones: after two
        // occupied cities at h - 353 and h - 333, the first free one lands at h - 313.
        int k = 0;
        for (uint16_t city : m_OccupiedCities)
            DrawCityWarPopupLine(*m_pText, x0 + 98, h - 353 + 20 * k++, kCityWarOccupiedColour,
                                 WarFormat("占领城市 : %s", GetMapName(city).c_str()));
        for (uint16_t city : m_FreeCities)
            DrawCityWarPopupLine(*m_pText, x0 + 98, h - 353 + 20 * k++, kCityWarFreeColour,
                                 WarFormat("非占领的城市 : %s", GetMapName(city).c_str()));
    }
    // The welcome text has no place in the value column above; it appears just here, while the
    // master hovers over its row.
    if (m_nHoveredRow == 6 && master) DrawCityWarPopupLine(*m_pText, x0 + 98, h - 293, kCityWarFreeColour, value(6));
}

int CCityWarManageWindow::RowAt(int x, int y) const
{
    const int x0 = CityWarLeft(), h = WarScreenHeight();
    if (x <= x0 + 18 || x >= x0 + 318) return kNoRow;
    for (int f = 1; f <= 7; ++f)
        if (h - 408 + 20 * f < y && y < h - 393 + 20 * f) return f;
    return kNoRow;
}

int CCityWarManageWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    const POINT pt = WarUiPoint(lParam);
    // Leaving the rows stores kNoRow, which ends the highlight and closes the popup.
    if (msg == WM_MOUSEMOVE) m_nHoveredRow = RowAt(pt.x, pt.y);
    if (msg == WM_LBUTTONDOWN && IsMaster())
    {
        // The row is taken from the click itself, not from the last hover. Rows 3 and 4 have no
        // entry in the table, so a click there opens nothing.
        const int row = RowAt(pt.x, pt.y);
        for (const CITYWAR_SETTING_BOX& box : kCityWarBoxes)
            if (box.row == row) WarHost().AddMessageBox(box.text, box.type, 0, 0);
    }
    return UI_MESSAGE_NOT_CONSUMED;
}
