/*
 * Shows a tree of headers and quests that is stored as a flat vector in the order of adding;
 * parent, group and the visibility flags alone make it a tree. ForEachShown picks the visible rows
 * past the scroll position, and Layout, the hit test and Render all walk through it, so they agree
 * on which row stands where. Opening or closing a header changes flags, then the scroll range,
 * then the positions. Init comes before SetLayout, which can place the scroll bar only once it
 * exists, and added rows need a Layout before they are drawn.
 */
#include "windows/missions/MissionScenarioList.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/missions/MissionWindowHost.h"

namespace
{
constexpr int kScenarioGrabMargin = 100;
constexpr size_t kScenarioTextLimit = 255;

std::unique_ptr<CUIImage> ScenarioImage(const char* name)
{
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(MissionHost().FindImage(name));
    return image;
}

// The size is read after the restore. A null image leaves the caller's width and height as they
// were.
void RestoreScenarioImage(CUIImage* image, int* width, int* height)
{
    if (!image) return;
    image->RestoreDeviceObjects();
    if (width) *width = image->GetImgWidth();
    if (height) *height = image->GetImgHeight();
}
} // namespace

// Defined here because the unique_ptr members need the complete image, font and scroll bar types,
// which the header only declares.
CMissionScenarioList::CMissionScenarioList() = default;

CMissionScenarioList::~CMissionScenarioList()
{
    CMissionScenarioList::DeleteDeviceObjects();
}

void CMissionScenarioList::Init(int visibleRows)
{
    m_nVisibleRows = visibleRows;
    // The bar is made once and keeps the row count of that call until DeleteDeviceObjects drops
    // it.
    if (!m_pScrollBar)
    {
        m_pScrollBar = std::make_unique<CStepScrollBar>();
        m_pScrollBar->Create(visibleRows, "c_scrlb");
    }
}

void CMissionScenarioList::SetImages(const char* collapsed, const char* expanded, const char* bullet,
                                     const char* selection)
{
    // A picture that is already set stays, so other names take effect only after
    // DeleteDeviceObjects.
    if (!m_pCollapsed) m_pCollapsed = ScenarioImage(collapsed);
    if (!m_pExpanded) m_pExpanded = ScenarioImage(expanded);
    if (!m_pBullet) m_pBullet = ScenarioImage(bullet);
    if (!m_pSelection) m_pSelection = ScenarioImage(selection);
}

void CMissionScenarioList::SetLayout(float x, float y, float textIndent, float bulletOffset, float trackX,
                                     float trackY, float width, float height)
{
    m_fX = x;
    m_fY = y;
    m_fTextIndent = textIndent;
    m_fBulletOffset = bulletOffset;
    m_fTrackX = trackX;
    m_fTrackY = trackY;
    m_fWidth = width;
    m_fHeight = height;
    if (m_pScrollBar)
    {
        // The track position is relative to the list's corner, while the bar works in the same
        // coordinates as x and y.
        const float tx = x + trackX, ty = y + trackY;
        m_pScrollBar->SetTrack(tx, ty, 11, height);
        m_pScrollBar->SetWheelArea(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                                   static_cast<int>(y + height));
        m_pScrollBar->SetThumbAreaAroundThumb(kScenarioGrabMargin);
    }
    Layout();
}

// A top-level header starts visible and a sub-header hidden until its parent opens. Pass topLevel
// as exactly 0 or 1: it is copied into bVisible, and CountVisible counts only the value 1.
void CMissionScenarioList::AddHeader(int parent, int group, const char* image, int topLevel)
{
    auto row = std::make_unique<ROW>();
    row->nParent = parent;
    row->nGroup = group;
    row->bVisible = topLevel;
    row->bTopLevel = topLevel;
    row->pPicture = ScenarioImage(image);
    m_Rows.push_back(std::move(row));
}

// The row starts hidden until its group is opened. The id must not be 0, which marks a header, and
// the text must not be null, as a std::string is built from it.
void CMissionScenarioList::AddItem(int parent, int group, int id, const char* text, uint32_t colour)
{
    auto row = std::make_unique<ROW>();
    row->nParent = parent;
    row->nGroup = group;
    row->nId = id;
    row->dwColour = colour;
    row->strText = std::string(text).substr(0, kScenarioTextLimit);
    m_Rows.push_back(std::move(row));
}

// The selection and the scroll range stay as they were; RestoreRows sets the range again after a
// refill.
void CMissionScenarioList::Clear()
{
    for (auto& row : m_Rows)
        if (row->pPicture) row->pPicture->InvalidateDeviceObjects();
    m_Rows.clear();
}

void CMissionScenarioList::SetScrollToVisible()
{
    if (m_pScrollBar) m_pScrollBar->SetLastStep(CountVisible());
}

// For a top-level header the rows are matched by parent: opening shows the sub-headers, all
// closed, and keeps the quests hidden, while closing hides both. For a sub-header they are matched
// by group, and only the quests appear or vanish. The group branch does not compare the parent, so
// a group number used under two parents would open in both.
void CMissionScenarioList::SetExpanded(int expanded, int group, int topLevel, int parent)
{
    for (auto& row : m_Rows)
    {
        if (topLevel)
        {
            if (row->nParent != parent) continue;
            if (row->bTopLevel)
            {
                row->bExpanded = expanded;
                row->bVisible = 1;
            }
            else if (row->nId != 0)
                row->bVisible = 0;
            else
            {
                row->bExpanded = 0;
                row->bVisible = expanded;
            }
        }
        else
        {
            if (row->nGroup != group || row->bTopLevel) continue;
            if (row->nId != 0)
                row->bVisible = expanded;
            else
            {
                row->bExpanded = expanded;
                row->bVisible = 1;
            }
        }
    }
    // The range is set before Layout, because Layout reads the scroll position.
    SetScrollToVisible();
    Layout();
}

void CMissionScenarioList::ShowSubHeaders(int visible, int parent)
{
    for (auto& row : m_Rows)
        if (row->nId == 0 && !row->bTopLevel && row->nParent == parent) row->bVisible = visible;
    SetScrollToVisible();
    Layout();
}

// Group and id count together, so equal ids in different groups stay distinct. The initial -1 for
// both means no selection.
void CMissionScenarioList::Select(int group, int id)
{
    m_nSelectedGroup = group;
    m_nSelectedId = id;
}

// For rows added after the list itself was restored. It sets the scroll range but places nothing,
// so a Layout has to follow.
void CMissionScenarioList::RestoreRows()
{
    for (auto& row : m_Rows)
        if (row->pPicture) row->pPicture->RestoreDeviceObjects();
    SetScrollToVisible();
}

int CMissionScenarioList::CountVisible() const
{
    int count = 0;
    for (const auto& row : m_Rows)
        count += row->bVisible == 1;
    return count;
}

int CMissionScenarioList::GetScrollPosition() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

void CMissionScenarioList::SetScrollPosition(int step)
{
    if (m_pScrollBar) m_pScrollBar->SetPosition(step);
    Layout();
}

// f returns false to end the walk. Hidden rows do not use up the skip count: with a scroll
// position of 2, the third visible row is the first one passed to f. The template can stay in this
// file because it is private and its callers are here.
template <class F>
void CMissionScenarioList::ForEachShown(F&& f)
{
    int skip = GetScrollPosition();
    for (auto& row : m_Rows)
    {
        if (!row->bVisible) continue;
        if (skip > 0)
        {
            --skip;
            continue;
        }
        if (!f(*row)) return;
    }
}

void CMissionScenarioList::Layout()
{
    // The row distance is one and a half times the height of the closed mark, cut to whole pixels:
    // 13 gives 19. It is 0 until RestoreDeviceObjects has measured the marks, which is why that
    // method ends with a Layout.
    const int pitch = static_cast<int>(1.5 * m_nCollapsedHeight);
    const int headerIndent = static_cast<int>(1.5 * m_nCollapsedWidth);
    const int textHeight = static_cast<int>(1.5 * m_nExpandedHeight);
    const int bulletSpace = static_cast<int>(1.5 * m_nBulletWidth);
    // Hidden rows are parked above the screen. Visible rows scrolled off the top keep their old
    // position, which does no harm since ForEachShown leaves them out of drawing and hit testing.
    for (auto& row : m_Rows)
        if (!row->bVisible)
        {
            row->fX = 0;
            row->fY = -100;
            row->fWidth = row->fHeight = 1;
        }
    float y = m_fY;
    ForEachShown(
        [&](ROW& row)
        {
            // Sub-headers are indented by one mark width: with a mark 10 pixels wide, top-level
            // pictures start at m_fX + 15 and sub-header pictures at m_fX + 25.
            if (row.nId == 0)
                row.fX = m_fX + headerIndent + (row.bTopLevel ? 0 : m_nCollapsedWidth);
            else
                row.fX = m_fX + bulletSpace + m_fTextIndent;
            row.fY = y;
            y += pitch;
            if (row.pPicture)
            {
                row.fWidth = static_cast<float>(row.pPicture->GetImgWidth());
                row.fHeight = static_cast<float>(row.pPicture->GetImgHeight());
            }
            else
            {
                row.fWidth = m_fWidth;
                row.fHeight = static_cast<float>(textHeight);
            }
            return true;
        });
}

// Returns 1 when the click was used. Group and id tell what was hit: a quest gives its own
// numbers, a header gives id 0, and a grab of the scroll thumb returns 1 with both still -1.
int CMissionScenarioList::OnLButtonDown(int x, int y, int& group, int& id)
{
    group = id = -1;
    ROW* hit = nullptr;
    ForEachShown(
        [&](ROW& row)
        {
            // The span starts at m_fX, not at the row's own x, so the mark or bullet left of the
            // row belongs to it too.
            if (x >= m_fX && x <= m_fX + row.fWidth && y >= row.fY && y <= row.fY + row.fHeight) hit = &row;
            return hit == nullptr;
        });
    if (hit)
    {
        group = hit->nGroup;
        id = hit->nId;
        if (hit->nId != 0)
            Select(hit->nGroup, hit->nId);
        else
        {
            hit->bExpanded = !hit->bExpanded;
            // Passes the new state on to the rows beneath and lays the list out again; the row
            // pointer stays valid because no row is added or removed.
            SetExpanded(hit->bExpanded, hit->nGroup, hit->bTopLevel, hit->nParent);
        }
        return 1;
    }
    if (m_pScrollBar && m_pScrollBar->HitThumb(x, y))
    {
        // The owner flag marks a drag in progress; OnMouseMove acts only while it is set, and
        // OnLButtonUp clears it.
        m_pScrollBar->SetOwnerFlag(1);
        return 1;
    }
    return 0;
}

int CMissionScenarioList::OnLButtonUp(int, int)
{
    if (!m_pScrollBar || !m_pScrollBar->GetOwnerFlag()) return 0;
    m_pScrollBar->SetOwnerFlag(0);
    return 1;
}

int CMissionScenarioList::OnMouseMove(int x, int y)
{
    if (!m_pScrollBar || !m_pScrollBar->GetOwnerFlag()) return 0;
    // Leaving the area around the thumb ends the drag, and coming back does not resume it without
    // a new press.
    if (!m_pScrollBar->IsInThumbArea(x, y))
    {
        m_pScrollBar->SetOwnerFlag(0);
        return 0;
    }
    m_pScrollBar->DragThumb(x, y);
    Layout();
    return 1;
}

int CMissionScenarioList::OnWheel(int x, int y, WPARAM wParam, LPARAM)
{
    if (!m_pScrollBar || !m_pScrollBar->IsInWheelArea(x, y)) return 0;
    // The cast to short restores the sign: a notch towards the user arrives as 65416 and becomes
    // -120.
    m_pScrollBar->OnWheel(static_cast<short>(HIWORD(wParam)));
    Layout();
    return 1;
}

HRESULT CMissionScenarioList::RestoreDeviceObjects()
{
    for (auto& row : m_Rows)
        if (row->pPicture) row->pPicture->RestoreDeviceObjects();
    RestoreScenarioImage(m_pCollapsed.get(), &m_nCollapsedWidth, &m_nCollapsedHeight);
    RestoreScenarioImage(m_pExpanded.get(), &m_nExpandedWidth, &m_nExpandedHeight);
    RestoreScenarioImage(m_pBullet.get(), &m_nBulletWidth, &m_nBulletHeight);
    RestoreScenarioImage(m_pSelection.get(), nullptr, nullptr);
    for (auto& font : m_RowFonts)
        font->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    Layout();
    return S_OK;
}

HRESULT CMissionScenarioList::InvalidateDeviceObjects()
{
    for (auto& row : m_Rows)
        if (row->pPicture) row->pPicture->InvalidateDeviceObjects();
    for (CUIImage* image : {m_pCollapsed.get(), m_pExpanded.get(), m_pBullet.get(), m_pSelection.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto& font : m_RowFonts)
        font->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    return S_OK;
}

// Afterwards the list has neither rows, pictures nor scroll bar, so Init, SetImages and SetLayout
// are needed before it can be used again.
HRESULT CMissionScenarioList::DeleteDeviceObjects()
{
    Clear();
    InvalidateDeviceObjects();
    m_pCollapsed.reset();
    m_pExpanded.reset();
    m_pBullet.reset();
    m_pSelection.reset();
    for (auto& font : m_RowFonts)
        font->DeleteDeviceObjects();
    m_RowFonts.clear();
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

void CMissionScenarioList::Render()
{
    int drawn = 0;
    ForEachShown(
        [&](ROW& row)
        {
            if (drawn > m_nVisibleRows) return false;
            if (row.nId == 0)
            {
                const float markX = m_fX + (row.bTopLevel ? 0 : m_nCollapsedWidth);
                DrawImageAt(row.bExpanded ? m_pExpanded.get() : m_pCollapsed.get(), markX, row.fY);
                DrawImageAt(row.pPicture.get(), row.fX, row.fY);
            }
            else
            {
                DrawImageAt(m_pBullet.get(), m_fX + m_fTextIndent, row.fY + m_fBulletOffset);
                // Fonts are indexed by the place on screen, headers included: if the first quest
                // is the third row drawn, three fonts are made and the last is used. They are made
                // while drawing, after the list's own restore has passed, so they are initialised
                // and restored on the spot.
                while (m_RowFonts.size() <= static_cast<size_t>(drawn))
                {
                    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 1024, 32, 0, 0);
                    font->InitDeviceObjects(GetAppDevice());
                    font->RestoreDeviceObjects();
                    m_RowFonts.push_back(std::move(font));
                }
                const bool selected = row.nGroup == m_nSelectedGroup && row.nId == m_nSelectedId;
                // The prefix goes into a copy, so the stored text stays as it was added.
                const std::string text = selected ? "\\e" + row.strText : row.strText;
                m_RowFonts[drawn]->DrawText(row.fX, row.fY, row.dwColour, text.c_str());
                // Drawn after the text, so the selection picture lies over it.
                if (selected) DrawImageAt(m_pSelection.get(), m_fX + m_fTextIndent, row.fY);
            }
            ++drawn;
            return true;
        });
    if (m_pScrollBar) m_pScrollBar->Render();
}
