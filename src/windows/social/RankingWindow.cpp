/*
 * Draws the world ranking window and turns clicks on it into requests for ranking pages. The base
 * class owns the picture set, position, dragging and close button; the derived window adds scope
 * areas, table tabs, page numbers and the craft filter. Scope, table, filter entry and page
 * together form a key: a click changes one of them and asks the rank manager for that page, and
 * each frame draws what the manager holds under the same key. These requests share one time gate,
 * and a click it refuses leaves the selection as it was. InitDeviceObjects has to run first, since
 * drawing and input return early without the picture set.
 */
#include "windows/social/RankingWindow.h"

#include "core/ColorText.h"
#include "data/WorldRankManager.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/ServiceImages.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kRankingWhite = 0xFFFFFF;
constexpr DWORD kRankingCurrentPage = 0x00A8FF;
constexpr int kRankingButtonSound = 55;
constexpr const char* kRankingCloseImages[4] = {"xclose", "xclose", "xclose", "xclose"};
// The position in a row becomes the button's look index, so the order 00, 01, 03, 02 has to stay.
constexpr const char* kRankingTabImages[3][4] = {
    {"wr_lv00", "wr_lv01", "wr_lv03", "wr_lv02"},
    {"wr_ho00", "wr_ho01", "wr_ho03", "wr_ho02"},
    {"wr_pvp00", "wr_pvp01", "wr_pvp03", "wr_pvp02"},
};
// The index of an entry is the filter value sent with a request and used to look up rows, so the
// order matters; entry 0 stands for all craft.
constexpr const char* kRankingFilterEntries[] = {"所有战机", "B型战机", "M型战机", "I型战机", "A型战机"};

enum RANKING_FIELD
{
    kRankingRank,
    kRankingName,
    kRankingGear,
    kRankingService,
    kRankingLevel,
    kRankingFame,
    kRankingPvp1,
    kRankingPvp2,
    kRankingPvp3,
    kRankingGuild,
    kRankingNation,
};

// A table can have at most ten columns, because each column takes one font from a row of
// m_pCellFonts; the PvP table uses all ten. centre counts from the window's left edge.
struct RANKING_COLUMN
{
    int centre;
    RANKING_FIELD field;
    bool rightAligned = false;
};

// The columns of each table by their centre (the PvP table's second count by its right edge).
const std::vector<RANKING_COLUMN> kRankingColumns[3] = {
    {{68, kRankingRank}, {168, kRankingName}, {280, kRankingGear}, {431, kRankingService}, {572, kRankingLevel},
     {667, kRankingGuild}, {763, kRankingNation}},
    {{68, kRankingRank}, {158, kRankingName}, {259, kRankingGear}, {384, kRankingService}, {512, kRankingLevel},
     {595, kRankingFame}, {693, kRankingGuild}, {772, kRankingNation}},
    {{68, kRankingRank}, {145, kRankingName}, {223, kRankingGear}, {326, kRankingService}, {429, kRankingLevel},
     {494, kRankingPvp1}, {574, kRankingPvp2, true}, {640, kRankingPvp3}, {703, kRankingGuild}, {774, kRankingNation}},
};

// The rank is passed in because the caller derives it from page and row. The text fields are
// capped at their array size, so an unterminated one is not read past its end.
std::string RankingCellText(const WRK_RANKER_INFO& ranker, RANKING_FIELD field, int rank)
{
    auto number = [](int value) { return std::to_string(value); };
    switch (field)
    {
    case kRankingRank: return number(rank);
    case kRankingName: return std::string(ranker.CharacterName, strnlen(ranker.CharacterName, sizeof(ranker.CharacterName)));
    case kRankingGear: return std::string(ranker.GearTypeName, strnlen(ranker.GearTypeName, sizeof(ranker.GearTypeName)));
    case kRankingService: return std::string(ranker.ServiceName, strnlen(ranker.ServiceName, sizeof(ranker.ServiceName)));
    case kRankingLevel: return number(ranker.Level);
    case kRankingFame: return number(ranker.Fame);
    case kRankingPvp1: return number(ranker.PvpValue52);
    case kRankingPvp2: return number(ranker.PvpValue56);
    case kRankingPvp3: return number(ranker.PvpValue60);
    case kRankingGuild: return std::string(ranker.GuildName, strnlen(ranker.GuildName, sizeof(ranker.GuildName)));
    case kRankingNation:
        return std::string(ranker.InfluenceName, strnlen(ranker.InfluenceName, sizeof(ranker.InfluenceName)));
    }
    // Reached only by a value outside the enumeration; every named field returns above.
    return {};
}

// While the back buffer reports no size, this and the height below fall back to 1024 by 768, so
// the window can still be centred.
int RankingScreenWidth()
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}

int RankingScreenHeight()
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

POINT RankingPoint(LPARAM lParam)
{
    // The signed casts keep positions left of or above the client area negative: a low word of
    // 0xFFFB becomes -5, not 65531. A drag can reach such positions.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}
} // namespace

// --- The framed base ---------------------------------------------------------------------------

CRankingWindowBase::CRankingWindowBase()
{
    for (int look = 0; look < 4; ++look) m_CloseButton.images[look] = kRankingCloseImages[look];
}

CRankingWindowBase::~CRankingWindowBase() = default;

void CRankingWindowBase::CreateFrame(const char* backgroundName)
{
    // A second call keeps the existing picture set and only chooses the background again.
    if (!m_pImages) m_pImages = std::make_unique<CSocialImages>(*this);
    // Only the pointer is stored, so the name must outlive the window. A picture that cannot be
    // found leaves the window without a background.
    m_pszBackground = backgroundName && m_pImages->Get(backgroundName) ? backgroundName : nullptr;
}

int CRankingWindowBase::IsInside(int px, int py) const
{
    // Both edges count as inside: at x 100 with width 800, the points 100 to 900 match.
    return px >= m_nX && px <= m_nX + m_nWidth && py >= m_nY && py <= m_nY + m_nHeight;
}

int CRankingWindowBase::IsInTitleBar(int px, int py) const
{
    return px >= m_nX && px <= m_nX + m_nWidth && py >= m_nY && py <= m_nY + 20;
}

void CRankingWindowBase::Show(int flag, const POINT* position)
{
    m_bShown = flag;
    // Hiding ignores the position, so the window keeps its place.
    if (flag && position)
    {
        m_nX = position->x;
        m_nY = position->y;
    }
}

void CRankingWindowBase::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CRankingWindowBase::GetPosition(int& x, int& y) const
{
    x = m_nX;
    y = m_nY;
}

void CRankingWindowBase::LayoutChildren(int width, int)
{
    // The button's right edge ends 13 pixels before the window's: with width 800 and a 20-pixel
    // button it starts at offset 767. Without pictures the button width counts as 0.
    const int buttonWidth = m_pImages ? m_pImages->Width(m_CloseButton.images[0]) : 0;
    m_CloseButton.x = m_nX + width - buttonWidth - 13;
    m_CloseButton.y = m_nY + 7;
}

HRESULT CRankingWindowBase::RestoreDeviceObjects()
{
    if (!m_pImages) return S_OK;
    m_pImages->RestoreDeviceObjects();
    // The size used for hit tests follows the background picture; with no background the size is
    // left to the derived class.
    if (m_pszBackground) SetSize(m_pImages->Width(m_pszBackground), m_pImages->Height(m_pszBackground));
    return S_OK;
}

HRESULT CRankingWindowBase::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CRankingWindowBase::DeleteDeviceObjects()
{
    if (m_pImages) m_pImages->DeleteDeviceObjects();
    // With the set gone, Render and WndProc return at once until CreateFrame builds a new one.
    m_pImages.reset();
    return S_OK;
}

void CRankingWindowBase::Render()
{
    if (!m_bShown || !m_pImages) return;
    if (m_pszBackground) m_pImages->Draw(m_pszBackground, static_cast<float>(m_nX), static_cast<float>(m_nY));
    m_CloseButton.Draw(*m_pImages);
}

int CRankingWindowBase::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // Other messages leave here before lParam is read as a point, because for them it holds
    // something else.
    if (msg != WM_LBUTTONDOWN && msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT p = RankingPoint(lParam);
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        if (!IsInside(p.x, p.y) && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        // Asked before the title bar, because the button starts 7 pixels below the top edge and so
        // overlaps the 20-pixel strip; the other way round, a press there would start a drag.
        if (m_CloseButton.Press(*m_pImages, p.x, p.y)) return UI_MESSAGE_CONSUMED;
        if (IsInTitleBar(p.x, p.y))
        {
            m_bDragging = 1;
            // The grab point inside the window is kept so that it stays under the pointer. Pressed
            // at 130 with the window at 100, the offset is 30; a move to 180 puts the window at
            // 150.
            m_nDragOffsetX = p.x - m_nX;
            m_nDragOffsetY = p.y - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        if (!IsInside(p.x, p.y) && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        m_CloseButton.Hover(*m_pImages, p.x, p.y);
        // A plain hover is passed on as not consumed, which lets the derived window update its
        // tabs and filter.
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        m_nX = p.x - m_nDragOffsetX;
        m_nY = p.y - m_nDragOffsetY;
        return UI_MESSAGE_CONSUMED;
    default:
        // The end of a drag is handled before the close button, so dropping the window cannot also
        // close it.
        if (m_bDragging)
        {
            m_bDragging = 0;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CloseButton.Release(*m_pImages, p.x, p.y))
        {
            // Show is virtual, so the derived window's version runs here.
            Show(0);
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// --- The ranking -------------------------------------------------------------------------------

CRankingWindow::CRankingWindow(CWorldRankManager* ranks) : m_pRanks(ranks)
{
    for (int t = 0; t < 3; ++t)
        for (int look = 0; look < 4; ++look) m_TabButtons[t].images[look] = kRankingTabImages[t][look];
}

CRankingWindow::~CRankingWindow()
{
    // Frees the fonts and the filter while the members still exist. If the device objects were
    // already deleted, the pointers are null and the call finds nothing to release.
    CRankingWindow::DeleteDeviceObjects();
}

CWorldRankManager* CRankingWindow::Ranks() const
{
    // Looked up at each use, so the application's manager may appear after this window was built.
    // The result can be null, and callers test for it.
    return m_pRanks ? m_pRanks : GetAppWorldRankManager();
}

int CRankingWindow::ScopeBackgroundWidth()
{
    return m_pImages ? m_pImages->Width("wr_tbk0") : 0;
}

int CRankingWindow::ScopeBackgroundHeight()
{
    return m_pImages ? m_pImages->Height("wr_tbk0") : 0;
}

int CRankingWindow::GetFilterEntry() const
{
    return m_pFilter ? m_pFilter->GetSelected() : 0;
}

// Not a mere question: a true answer also takes the slot and restarts the 300 ms, so call it once
// per action and only when about to send.
bool CRankingWindow::CanRequest()
{
    const DWORD now = GetTickCount();
    // m_bRequested lets the first request through whatever the clock reads. The unsigned
    // difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x100 gives 272 ms, which is
    // still refused.
    if (m_bRequested && now - m_dwLastRequest < REQUEST_SPACING_MS) return false;
    m_dwLastRequest = now;
    m_bRequested = true;
    return true;
}

// Ranks are counted from 1, so page index 2 asks for ten rows from rank 21. The time gate is not
// checked here; callers pass CanRequest first.
void CRankingWindow::RequestPage()
{
    if (CWorldRankManager* ranks = Ranks())
        ranks->RequestRankerList(m_nScope, m_nTable, GetFilterEntry(), m_nPage * ROWS + 1, ROWS);
}

// The filter's entry is not touched, so it carries over to the next opening.
void CRankingWindow::ResetSelection()
{
    m_nScope = 0;
    m_nTable = 0;
    m_nPage = 0;
    for (int t = 0; t < 3; ++t) m_TabButtons[t].pressed = t == 0;
}

void CRankingWindow::SelectTable(int table)
{
    if (table < 0 || table > 2) return;
    const int previous = m_nTable;
    m_TabButtons[m_nTable].pressed = false;
    m_nTable = table;
    m_TabButtons[m_nTable].pressed = true;
    // Choosing the current table again only restores its pressed look and sends nothing; WndProc
    // relies on this after a release elsewhere.
    if (table == previous) return;
    if (CanRequest())
    {
        RequestPage();
        return;
    }
    // Too soon after the last request: the change is undone.
    m_TabButtons[table].pressed = false;
    m_nTable = previous;
    m_TabButtons[previous].pressed = true;
}

int CRankingWindow::Open()
{
    if (!CanRequest()) return 0;
    AppBringToFront(UI_LAYER_RANKING);
    ResetSelection();
    CWorldRankManager* ranks = Ranks();
    // The page is asked for directly only when the service information request reports false.
    // Without a manager RequestPage does nothing.
    if (!ranks || !ranks->RequestServiceInfo()) RequestPage();
    // Centres the window by the scope picture: 1280 wide with a picture of 1000 gives x 140.
    const POINT position{(RankingScreenWidth() - ScopeBackgroundWidth()) / 2,
                         (RankingScreenHeight() - ScopeBackgroundHeight()) / 2};
    CRankingWindowBase::Show(1, &position);
    // Must follow Show, because the children are placed from the window's new position.
    LayoutChildren(ScopeBackgroundWidth(), ScopeBackgroundHeight());
    return 1;
}

// The position is ignored, as Open centres the window. When the time gate refuses, a hidden window
// stays hidden.
void CRankingWindow::Show(int flag, const POINT*)
{
    if (flag)
        Open();
    else
        CRankingWindowBase::Show(0);
}

// Children hold screen coordinates, not offsets, so this has to run again whenever the window
// moves.
void CRankingWindow::LayoutChildren(int width, int height)
{
    CRankingWindowBase::LayoutChildren(width, height);
    const int tabX[3] = {39, 137, 234};
    for (int t = 0; t < 3; ++t)
    {
        m_TabButtons[t].x = m_nX + tabX[t];
        m_TabButtons[t].y = m_nY + 70;
    }
    if (m_pFilter)
    {
        m_pFilter->SetButtonRect(m_nX + 688, m_nY + 122, 110, 17);
        // The list starts where the button ends: 122 plus its height of 17 is 139.
        m_pFilter->SetListRect(m_nX + 688, m_nY + 139, 110, 13);
        m_pFilter->SetItemRect(m_nX + 694, m_nY + 139, 110, 13);
    }
    for (int t = 0; t < 3; ++t) m_TabButtons[t].pressed = t == m_nTable;
}

HRESULT CRankingWindow::InitDeviceObjects()
{
    // Comes first because it creates the picture set. No background is named; the scope pictures
    // drawn in Render take that role.
    CreateFrame(nullptr);
    IDirect3DDevice9* device = GetAppDevice();
    auto font = [device](UINT textureWidth)
    {
        auto made = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, textureWidth, 32, 0, 0);
        made->InitDeviceObjects(device);
        return made;
    };
    m_pOwnRankFont = font(1024);
    for (auto& row : m_pCellFonts)
        for (auto& cell : row) cell = font(1024);
    for (auto& page : m_pPageFonts) page = font(256);
    m_pFilter = std::make_unique<CDropDownList>("cbarena", "cbarenab");
    m_pFilter->SetGameData(GetGameData());
    m_pFilter->SetTextClipping(1);
    m_pFilter->InitDeviceObjects();
    return S_OK;
}

HRESULT CRankingWindow::RestoreDeviceObjects()
{
    CRankingWindowBase::RestoreDeviceObjects();
    // The base has no background to measure, so the size comes from the scope pictures; if both
    // are present, wr_tbk1 decides.
    if (m_pImages)
        for (const char* scope : {"wr_tbk0", "wr_tbk1"})
            if (m_pImages->Get(scope)) SetSize(m_pImages->Width(scope), m_pImages->Height(scope));
    if (m_pOwnRankFont) m_pOwnRankFont->RestoreDeviceObjects();
    for (auto& row : m_pCellFonts)
        for (auto& cell : row)
            if (cell) cell->RestoreDeviceObjects();
    for (auto& page : m_pPageFonts)
        if (page) page->RestoreDeviceObjects();
    if (m_pFilter)
    {
        m_pFilter->RestoreDeviceObjects();
        // Emptied first, or each device restore would add the five entries again. The selection
        // falls back to all craft.
        m_pFilter->ClearItems();
        for (const char* entry : kRankingFilterEntries) m_pFilter->AddItem(entry);
        m_pFilter->SetSelected(0);
        m_pFilter->UpdateSelected();
    }
    LayoutChildren(ScopeBackgroundWidth(), ScopeBackgroundHeight());
    return S_OK;
}

HRESULT CRankingWindow::InvalidateDeviceObjects()
{
    CRankingWindowBase::InvalidateDeviceObjects();
    if (m_pOwnRankFont) m_pOwnRankFont->InvalidateDeviceObjects();
    for (auto& row : m_pCellFonts)
        for (auto& cell : row)
            if (cell) cell->InvalidateDeviceObjects();
    for (auto& page : m_pPageFonts)
        if (page) page->InvalidateDeviceObjects();
    if (m_pFilter) m_pFilter->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CRankingWindow::DeleteDeviceObjects()
{
    CRankingWindowBase::DeleteDeviceObjects();
    if (m_pOwnRankFont) m_pOwnRankFont->DeleteDeviceObjects();
    m_pOwnRankFont.reset();
    for (auto& row : m_pCellFonts)
        for (auto& cell : row)
        {
            if (cell) cell->DeleteDeviceObjects();
            cell.reset();
        }
    for (auto& page : m_pPageFonts)
    {
        if (page) page->DeleteDeviceObjects();
        page.reset();
    }
    if (m_pFilter) m_pFilter->DeleteDeviceObjects();
    m_pFilter.reset();
    return S_OK;
}

void CRankingWindow::DrawCentred(CTextureFont& font, int centreX, int y, DWORD colour, const char* text)
{
    SIZE size{};
    font.GetTextExtent(&size, text);
    // Half the text width is taken off in whole pixels: text 41 wide around 276 starts at 256.
    font.DrawText(static_cast<float>(centreX - size.cx / 2), static_cast<float>(y), colour, text);
}

void CRankingWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    CRankingWindowBase::Render();
    const int x = m_nX, y = m_nY;
    char scope[16];
    std::snprintf(scope, sizeof(scope), "wr_tbk%d", m_nScope);
    // The scope picture goes over the frame and everything later goes over it, so the order of
    // these calls is the layering.
    m_pImages->Draw(scope, static_cast<float>(x), static_cast<float>(y));
    for (const SOCIAL_BUTTON& tab : m_TabButtons) tab.Draw(*m_pImages);
    char table[16];
    std::snprintf(table, sizeof(table), "wr_bk%d", m_nTable);
    m_pImages->Draw(table, static_cast<float>(x + 44), static_cast<float>(y + 157));
    CWorldRankManager* ranks = Ranks();
    if (m_nScope == 0 && ranks && m_pOwnRankFont)
    {
        const std::string own = InsertThousandsSeparators(std::to_string(ranks->GetSelfRank(m_nTable)), 3, ',');
        DrawCentred(*m_pOwnRankFont, x + 276, y + 113, kRankingWhite, own.c_str());
    }
    RenderRows();
    for (int i = 0; i < PAGES; ++i)
    {
        if (!m_pPageFonts[i]) continue;
        char number[32];
        std::snprintf(number, sizeof(number), "%2d", i + 1);
        // The 30-pixel step from 313 has to match the click boxes in OnPress.
        m_pPageFonts[i]->DrawText(static_cast<float>(x + 313 + 30 * i), static_cast<float>(y + 602),
                                  i == m_nPage ? kRankingCurrentPage : kRankingWhite, number);
    }
    if (m_pFilter) m_pFilter->Render();
    // Drawn a second time because the scope picture was painted over the one from the base's
    // Render.
    m_CloseButton.Draw(*m_pImages);
}

void CRankingWindow::RenderRows()
{
    CWorldRankManager* ranks = Ranks();
    if (!ranks) return;
    const int group = GetFilterEntry();
    const int count = ranks->GetRankerCount(m_nScope, m_nTable, group, m_nPage);
    // Stops at ROWS even if the manager reports more, since the font grid has no further rows.
    for (int i = 0; i < ROWS && i < count; ++i)
    {
        const WRK_RANKER_INFO* ranker = ranks->GetRanker(m_nScope, m_nTable, group, m_nPage, i);
        if (!ranker) break;
        const int rowY = m_nY + 189 + 41 * i;
        int cell = 0;
        for (const RANKING_COLUMN& column : kRankingColumns[m_nTable])
        {
            // The index advances even when a font is missing, so later columns keep their own
            // fonts.
            CTextureFont* font = m_pCellFonts[i][cell++].get();
            if (!font) continue;
            // On page index 2, row index 3 shows rank 2 * 10 + 1 + 3 = 24.
            const std::string text = RankingCellText(*ranker, column.field, m_nPage * ROWS + 1 + i);
            if (column.field == kRankingService)
                if (CUIImage* emblem = GetServiceImage(static_cast<uint32_t>(ranker->ServiceUID)))
                {
                    SIZE size{};
                    font->GetTextExtent(&size, text.c_str());
                    // The emblem starts 53 pixels left of the text, so it moves with the width of
                    // the name: centre 431 and width 60 put it at offset 348.
                    DrawImageAt(emblem, static_cast<float>(m_nX + column.centre - size.cx / 2 - 53), static_cast<float>(rowY - 4));
                }
            if (column.rightAligned)
            {
                SIZE size{};
                font->GetTextExtent(&size, text.c_str());
                // Here centre is the right edge: at 574, text 20 wide starts at 554.
                font->DrawText(static_cast<float>(m_nX + column.centre - size.cx), static_cast<float>(rowY), kRankingWhite,
                               text.c_str());
            }
            else
            {
                DrawCentred(*font, m_nX + column.centre, rowY, kRankingWhite, text.c_str());
            }
        }
    }
}

int CRankingWindow::OnPress(int px, int py)
{
    const int x = m_nX, y = m_nY;
    for (int j = 0; j < 2; ++j)
        if (px >= x + 34 + 150 * j && px < x + 184 + 150 * j && py >= y + 20 && py < y + 60)
        {
            // A press refused by the time gate is still consumed but changes nothing, so the shown
            // scope stays the requested one.
            if (CanRequest())
            {
                m_nScope = j;
                RequestPage();
            }
            return UI_MESSAGE_CONSUMED;
        }
    for (int t = 0; t < 3; ++t)
        if (m_TabButtons[t].Hit(*m_pImages, px, py))
        {
            // The tab keeps its look until the release says which table it chose.
            m_nPressedTab = t;
            return UI_MESSAGE_CONSUMED;
        }
    // The boxes are half-open, so neighbours share no pixel: index 2 covers offsets 373 to 402.
    // The current page is left out and such a press goes on to the filter.
    for (int j = 0; j < PAGES; ++j)
        if (py >= y + 599 && py < y + 619 && px >= x + 313 + 30 * j && px < x + 343 + 30 * j && j != m_nPage)
        {
            if (CanRequest())
            {
                m_nPage = j;
                RequestPage();
            }
            return UI_MESSAGE_CONSUMED;
        }
    if (CanRequest() && m_pFilter && m_pFilter->OnClick(px, py) == DROPDOWN_ITEM_CHOSEN)
    {
        m_pFilter->UpdateSelected();
        RequestPage();
    }
    return UI_MESSAGE_CONSUMED;
}

int CRankingWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // The base goes first for dragging and closing. It may have moved the window, so the children
    // are placed again before returning.
    if (CRankingWindowBase::WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
    {
        LayoutChildren(ScopeBackgroundWidth(), ScopeBackgroundHeight());
        return UI_MESSAGE_CONSUMED;
    }
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE) return UI_MESSAGE_NOT_CONSUMED;
        Show(0);
        return UI_MESSAGE_CONSUMED;
    case WM_MOUSEMOVE:
    {
        const POINT p = RankingPoint(lParam);
        for (SOCIAL_BUTTON& tab : m_TabButtons) tab.Hover(*m_pImages, p.x, p.y);
        if (m_pFilter) m_pFilter->OnMouseMove(p.x, p.y);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT p = RankingPoint(lParam);
        if (!IsInside(p.x, p.y) && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        return OnPress(p.x, p.y);
    }
    case WM_LBUTTONUP:
    {
        const POINT p = RankingPoint(lParam);
        const int pressed = m_nPressedTab;
        // Cleared before the hit test, so a release away from the tab drops the press and cannot
        // count for a later one.
        m_nPressedTab = -1;
        // A tab is chosen only if press and release hit the same one. The sound plays even when
        // the time gate undoes the change.
        for (int t = 0; t < 3; ++t)
            if (t == pressed && m_TabButtons[t].Hit(*m_pImages, p.x, p.y))
            {
                SelectTable(t);
                if (CSoundManager* sound = GetAppSoundManager())
                    sound->PlayEffectSound(kRankingButtonSound, D3DVECTOR{}, FALSE);
                return UI_MESSAGE_CONSUMED;
            }
        // Reselecting the current table sends no request; it only sets that tab's pressed look
        // again.
        SelectTable(m_nTable);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
