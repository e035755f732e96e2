/*
 * Lists the channels of one map and sends the pilot's choice. BeginChannelList clears the window
 * and notes the map, AddChannel appends one entry at a time, and EndChannelList sets the count,
 * before which Select accepts no row. Render draws up to five rows from the scroll bar's position,
 * and WndProc offers messages to that bar first, since the bar holds the clicked row. The OK
 * button or a double click in the list leads to Select, which completes m_Selection and sends it.
 */
#include "windows/items/ChannelWindow.h"

#include "core/GlobalClaim.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemWindowHost.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <cstdio>
#include <cstring>

CChannelWindow* g_pChannelWindow = nullptr;

namespace
{
constexpr int kChannelWidth = 233;
constexpr int kChannelHeight = 201;
constexpr int kChannelRows = 5;
constexpr int kChannelRowHeight = 17;
constexpr int kChannelListTop = 70;
constexpr DWORD kChannelClickedColour = 0x010101;
constexpr int kChannelButtonHover = 0;
constexpr int kChannelButtonPressed = 1;
// Hover and pressed double as indexes into m_pOkImages. Normal lies outside its three pictures, so
// Render tests the state before it indexes.
constexpr int kChannelButtonNormal = 3;

// The edges are exclusive: with the corner at 0, 0 the button takes x 173 to 209 and y 162 to 177.
bool ChannelInOkButton(POINT p, POINT corner)
{
    return p.x > corner.x + 172 && p.x < corner.x + 210 && p.y > corner.y + 161 && p.y < corner.y + 178;
}

bool ChannelInList(POINT p, POINT corner)
{
    return p.x > corner.x + 31 && p.x < corner.x + 193 && p.y > corner.y + kChannelListTop && p.y < corner.y + 155;
}
} // namespace

// A limit belongs to the step above it: 29 reads as clear, 30 and 59 as normal, 60 as crowded.
const char* ChannelCrowdingText(int32_t crowding)
{
    if (crowding < 30) return "通畅";
    if (crowding < 60) return "一般";
    return "拥挤";
}

CChannelWindow::CChannelWindow()
{
    ClaimGlobal(g_pChannelWindow, this, "g_pChannelWindow");
    Reset();
}

CChannelWindow::~CChannelWindow()
{
    ReleaseGlobal(g_pChannelWindow, this);
}

POINT CChannelWindow::GetCorner() const
{
    return {(itemwin::ScreenWidth() - kChannelWidth) / 2, (itemwin::ScreenHeight() - kChannelHeight) / 2};
}

void CChannelWindow::Reset()
{
    m_nButtonState = kChannelButtonNormal;
    m_nChannelCount = 0;
    m_Channels.clear();
    m_Selection = {};
    if (m_pList) m_pList->Reset();
}

HRESULT CChannelWindow::InitDeviceObjects()
{
    const auto picture = [this](CUIImage*& slot, const char* name)
    {
        // A child is added only once, so a repeated initialisation just hands it the picture
        // again.
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
    };
    picture(m_pBackground, "chbk");
    picture(m_pTitle, "chtitle");
    char name[32];
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(name, sizeof(name), "shlaok0%d", i);
        picture(m_pOkImages[i], name);
    }
    picture(m_pHighlight, "chhlgt");
    // The first five fonts draw the channel texts and the next five the crowding, so a row uses
    // the fonts row and row + 5.
    for (CTextureFont*& font : m_pRowFonts)
        if (!font) font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 256, 32, 0, 0);
    const POINT corner = GetCorner();
    if (!m_pList)
    {
        m_pList =
            AddNewChild<CScrollBar>(0, corner.x + 202, corner.y + 69, 85, kChannelRows, 11, 20, "c_scrlb", 0);
        m_pList->SetGameData(m_pGameData);
    }
    CUIWindow::InitDeviceObjects();
    m_pList->SetWheelArea(corner.x + 31, corner.y + kChannelListTop, corner.x + 193, corner.y + kChannelListTop + kChannelRows * kChannelRowHeight);
    // EndChannelList skips the bar while there is none, so a list that arrived earlier gets its
    // count to the bar here.
    m_pList->SetItemCount(m_nChannelCount);
    return S_OK;
}

HRESULT CChannelWindow::RestoreDeviceObjects()
{
    // A second restore without an invalidate in between does nothing; InvalidateDeviceObjects
    // clears the flag.
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CChannelWindow::InvalidateDeviceObjects()
{
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

void CChannelWindow::BeginChannelList(uint32_t map, uint32_t value)
{
    // Has to come first, as it also wipes m_Selection.
    Reset();
    m_Selection.MapIndex = static_cast<uint16_t>(map);
    m_Selection.Value = static_cast<int32_t>(value);
}

// An entry is a 16-bit channel number, two skipped bytes and a 32-bit crowding, 8 bytes in all.
// The reader is checked once, after the last read, and a shorter entry adds no channel.
void CChannelWindow::AddChannel(std::span<const uint8_t> entry)
{
    orv::ByteReader reader(entry);
    CHANNEL_ENTRY channel{};
    channel.ChannelNumber = reader.read<uint16_t>();
    reader.skip(2);
    channel.Crowding = reader.read<int32_t>();
    if (reader.ok()) m_Channels.push_back(channel);
}

void CChannelWindow::EndChannelList()
{
    m_nChannelCount = static_cast<int>(m_Channels.size());
    // The list bar's own step rule, as every list of the game scrolls: seven channels go one step
    // past channels 3-7 to 4-7 over an empty row, not only as far as 3-7.
    if (m_pList) m_pList->SetItemCount(m_nChannelCount);
}

int CChannelWindow::GetFirstRow() const
{
    return m_pList ? m_pList->GetPosition() : 0;
}

// An index into the whole list, not a visible row; -1 without a bar, which Render and Select both
// take as no row.
int CChannelWindow::GetClickedRow() const
{
    return m_pList ? m_pList->GetClickedRow() : -1;
}

std::string CChannelWindow::RowText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Channels.size())) return {};
    const MAP_INFO* map = g_pInfoCache ? g_pInfoCache->GetMapInfo(m_Selection.MapIndex) : nullptr;
    // The channel-zone word is the map's word at offset 46, the one the revive rules read as the
    // revive map and the warp shop as its nation's range: a map with it set keeps its war on the
    // first channel.
    const bool zoned = map && map->ReviveMapNum != 0;
    // The first row reads as war zone on every map, the later rows as safe zone only if the map is
    // zoned. Without a map record all rows read as war zone.
    const char* zone = zoned && index > 0 ? "安全地带" : "战争地带";
    char text[64];
    std::snprintf(text, sizeof(text), "%d(%s)", m_Channels[static_cast<size_t>(index)].ChannelNumber, zone);
    return text;
}

void CChannelWindow::Render()
{
    const POINT c = GetCorner();
    if (IMessageBoxes* boxes = itemwin::Boxes()) boxes->LayoutFrame(c.x, c.y, kChannelWidth, kChannelHeight, 0);
    DrawImageAt(m_pBackground, static_cast<float>(c.x + 12), static_cast<float>(c.y + 27));
    DrawImageAt(m_pTitle, static_cast<float>(c.x + 9), static_cast<float>(c.y + 6));
    const int first = GetFirstRow();
    const int clicked = GetClickedRow();
    // A clicked row that is scrolled out of view gets no highlight. With first 2 and clicked 4 the
    // highlight goes to visible row 2, at 71 + 34 = 105 below the corner.
    if (clicked - first >= 0 && clicked - first < kChannelRows)
        DrawImageAt(m_pHighlight, static_cast<float>(c.x + 32),
                    static_cast<float>(c.y + 71 + kChannelRowHeight * (clicked - first)));
    for (int row = 0; row < kChannelRows; ++row)
    {
        const int index = first + row;
        if (index >= static_cast<int>(m_Channels.size())) break;
        CTextureFont* font = m_pRowFonts[static_cast<size_t>(row)];
        CTextureFont* crowding = m_pRowFonts[static_cast<size_t>(row + kChannelRows)];
        if (!font || !crowding) continue;
        const DWORD colour = index == clicked ? kChannelClickedColour : itemwin::kWindowTextColour;
        const float y = static_cast<float>(c.y + 71 + kChannelRowHeight * row);
        font->DrawText(static_cast<float>(c.x + 32), y, colour, RowText(index).c_str());
        crowding->DrawText(static_cast<float>(c.x + 142), y, colour,
                       ChannelCrowdingText(m_Channels[static_cast<size_t>(index)].Crowding));
    }
    if (m_nButtonState == kChannelButtonHover || m_nButtonState == kChannelButtonPressed)
        DrawImageAt(m_pOkImages[static_cast<size_t>(m_nButtonState)], static_cast<float>(c.x + 172),
                    static_cast<float>(c.y + 161));
    if (m_pList) m_pList->Render();
}

int CChannelWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_pList && m_pList->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    const POINT corner = GetCorner();
    const POINT p = itemwin::PointOf(lParam);
    switch (msg)
    {
    // A press survives moves inside the button, but leaving it cancels the press: coming back
    // gives only hover, and a release then selects nothing.
    case WM_MOUSEMOVE:
        if (!ChannelInOkButton(p, corner))
            m_nButtonState = kChannelButtonNormal;
        else if (m_nButtonState != kChannelButtonPressed)
            m_nButtonState = kChannelButtonHover;
        break;
    case WM_LBUTTONDOWN: m_nButtonState = ChannelInOkButton(p, corner) ? kChannelButtonPressed : kChannelButtonNormal; break;
    case WM_LBUTTONUP:
        if (ChannelInOkButton(p, corner))
        {
            if (m_nButtonState == kChannelButtonPressed) Select();
            m_nButtonState = kChannelButtonHover;
        }
        else
            m_nButtonState = kChannelButtonNormal;
        break;
    case WM_LBUTTONDBLCLK:
        if (ChannelInList(p, corner)) Select();
        break;
    default: break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CChannelWindow::Select()
{
    const int row = GetClickedRow();
    // Turns away a missing click and, as the count is 0 until EndChannelList, a list that is still
    // arriving.
    if (row < 0 || row >= m_nChannelCount) return;
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    m_Selection.ClientIndex = own ? own->ClientIndex : 0;
    m_Selection.ChannelNumber = m_Channels[static_cast<size_t>(row)].ChannelNumber;
    CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
    // With own role 1 the choice goes out through the formation, and the direct request below is
    // skipped.
    if (formation && formation->GetOwnRole() == 1)
    {
        // The map fills the low 16 bits and the channel the high ones: map 3 and channel 2 give
        // 0x20003. The cast applies before the shift, so a high channel number does not overflow a
        // signed int.
        const uint32_t mapAndChannel = m_Selection.MapIndex | static_cast<uint32_t>(m_Selection.ChannelNumber) << 16;
        formation->SendSelectChannel(m_Selection.ClientIndex, static_cast<uint32_t>(m_Selection.Value), mapAndChannel);
        return;
    }
    itemwin::SendField(FieldRequests::EventSelectChannel(m_Selection.ClientIndex, m_Selection.Value,
                                                         m_Selection.MapIndex, m_Selection.ChannelNumber));
}
