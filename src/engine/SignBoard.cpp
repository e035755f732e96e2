/*
 * Builds a quad for the board and smaller quads for its areas, draws texts into font textures, and
 * renders it all as layers with a falling depth bias. Areas and cells must be added before their
 * texts, because the text methods look them up by key or position and do nothing without them.
 * Tick scrolls an area by rewriting its texture coordinates, moves on to the next text after a
 * full pass and then drops dead texts. Render draws whichever text nCurrent selects.
 * InvalidateDeviceObjects keeps the layout for a later RestoreDeviceObjects, while
 * DeleteDeviceObjects discards it.
 */
#include "engine/SignBoard.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/GameData.h"
#include "platform/D3D9.h"
#include "platform/D3D9Constants.h"
#include "platform/D3DXTexture.h"
#include "ui/TextureFont.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Must describe SIGNBOARD_VERTEX exactly: 12 bytes of position and 8 of texture coordinates make
// its 20 bytes.
constexpr DWORD kBoardFvf = D3DFVF_XYZ | D3DFVF_TEX1;
// The quads lie in one plane, so without a bias step between layers their depths would tie and
// flicker.
constexpr float kLayerBias = 0.00005f;
constexpr int kResourceErrorBoard = 5;

// Taking the pointer by reference lets it be nulled, so releasing twice does no harm.
template <class T>
void ReleaseCom(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

// A managed quad buffer holding the four vertices; null when it cannot be made.
IDirect3DVertexBuffer9* MakeQuadBuffer(const SIGNBOARD_VERTEX (&vertices)[4])
{
    // Managed buffers survive a device reset without being filled again. Whoever receives the
    // buffer owns the one reference and must release it.
    IDirect3DDevice9* device = g_pD3DDevice;
    IDirect3DVertexBuffer9* vb = nullptr;
    if (!device || FAILED(device->CreateVertexBuffer(sizeof(vertices), 0, kBoardFvf, D3DPOOL_MANAGED, &vb, nullptr)) ||
        !vb)
        return nullptr;
    void* data = nullptr;
    if (FAILED(vb->Lock(0, 0, &data, 0)) || !data)
    {
        vb->Release();
        return nullptr;
    }
    std::memcpy(data, vertices, sizeof(vertices));
    vb->Unlock();
    return vb;
}

// On failure the buffer keeps its old contents, so the quad is drawn as it was last filled.
bool FillQuadBuffer(IDirect3DVertexBuffer9* vb, const SIGNBOARD_VERTEX (&vertices)[4])
{
    void* data = nullptr;
    if (!vb || FAILED(vb->Lock(0, 0, &data, 0)) || !data) return false;
    std::memcpy(data, vertices, sizeof(vertices));
    vb->Unlock();
    return true;
}

// The font is initialised here but not restored; callers do that themselves before they draw into
// it.
std::unique_ptr<CTextureFont> MakeFont(const char* faceName, int pointSize, DWORD flags, UINT width, UINT height)
{
    auto font = std::make_unique<CTextureFont>(faceName ? faceName : "", pointSize, flags, 0, width, height, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    return font;
}

// A texture needs at least one pixel a side, and a negative size cast to UINT would become
// enormous: 0 and -5 both give 1.
UINT TextureSide(int32_t pixels)
{
    return static_cast<UINT>(std::max(pixels, 1));
}

void DeleteFont(SIGNBOARD_TEXT& text)
{
    if (!text.pFont) return;
    text.pFont->Clear();
    text.pFont->DeleteDeviceObjects();
    text.pFont.reset();
}
} // namespace

SIGNBOARD_TEXT::SIGNBOARD_TEXT() = default;
// Defined here because the header only declares CTextureFont, and unique_ptr needs the full type
// to delete it.
SIGNBOARD_TEXT::~SIGNBOARD_TEXT()
{
    DeleteFont(*this);
}

SIGNBOARD_AREA::SIGNBOARD_AREA() = default;
SIGNBOARD_AREA::~SIGNBOARD_AREA()
{
    ReleaseCom(pVB);
}

// The corners go top left, top right, bottom left, bottom right, the order a triangle strip needs.
// MakeArea and Tick rely on it too. A board of 4 by 2 spans x from -2 to 2 and y from 1 down to
// -1, centred on its own origin.
CSignBoard::CSignBoard(int32_t kind, float width, float height, COLORREF textColour, float x, float y, float z,
                       float rotX, float rotY, float rotZ, int32_t twoSided)
    : m_nKind(kind), m_bTwoSided(twoSided), m_dwTextColour(textColour),
      m_Vertices{{-width / 2, height / 2, 0, 0, 0},
                 {width / 2, height / 2, 0, 1, 0},
                 {-width / 2, -height / 2, 0, 0, 1},
                 {width / 2, -height / 2, 0, 1, 1}}
{
    D3DXMatrixTranslation(&m_mTranslation, x, y, z);
    D3DXMatrixRotationX(&m_mRotX, rotX);
    D3DXMatrixRotationY(&m_mRotY, rotY);
    D3DXMatrixRotationZ(&m_mRotZ, rotZ);
    // With row vectors the leftmost matrix acts first, so the board turns about its centre and is
    // moved afterwards. Putting the translation earlier would swing it around the world origin.
    m_mWorld = m_mRotX * m_mRotY * m_mRotZ * m_mTranslation;
}

CSignBoard::~CSignBoard()
{
    DeleteDeviceObjects();
}

void CSignBoard::SetText(const char* imageName)
{
    m_strImageName = imageName ? imageName : "";
}

// Offsets run right and down from the top-left corner. On a 4 by 2 board, left 3 and width 2 give
// x from 1 to 2, because the edge at 2 cuts the 3. Top 0.5 and height 3 give y from 0.5 to -1. A
// negative left or top counts as 0 and does not shorten the size.
std::unique_ptr<SIGNBOARD_AREA> CSignBoard::MakeArea(int32_t key, float left, float top, float width, float height,
                                                     int32_t textWidth, int32_t textHeight) const
{
    const float x0 = m_Vertices[0].x, x1 = m_Vertices[1].x;
    const float y0 = m_Vertices[0].y, y2 = m_Vertices[2].y;
    const float l = x0 + std::max(left, 0.0f);
    const float r = std::min(l + width, x1);
    const float t = y0 - std::max(top, 0.0f);
    const float b = std::max(t - height, y2);

    auto area = std::make_unique<SIGNBOARD_AREA>();
    area->nKey = key;
    area->nTextWidth = textWidth;
    area->nTextHeight = textHeight;
    area->Vertices[0] = {l, t, 0, 0, 0};
    area->Vertices[1] = {r, t, 0, 1, 0};
    area->Vertices[2] = {l, b, 0, 0, 1};
    area->Vertices[3] = {r, b, 0, 1, 1};
    area->pVB = MakeQuadBuffer(area->Vertices);
    if (!area->pVB) return nullptr;
    return area;
}

void CSignBoard::AddScrollArea(int32_t key, float left, float top, float width, float height, int32_t textWidth,
                               int32_t textHeight, float scrollSpeed, int32_t scrolling)
{
    auto area = MakeArea(key, left, top, width, height, textWidth, textHeight);
    if (!area) return;
    area->fScrollSpeed = scrollSpeed;
    area->bScrolling = scrolling;
    m_ScrollAreas.push_back(std::move(area));
}

void CSignBoard::AddCell(int32_t key, float left, float top, float width, float height, int32_t textWidth,
                         int32_t textHeight)
{
    if (auto cell = MakeArea(key, left, top, width, height, textWidth, textHeight)) m_Cells.push_back(std::move(cell));
}

// Keys run from 0 in each row, so a second row repeats them, and AddTextItem finds only the first
// cell of a key. The text width is divided as integers: 100 pixels over 3 cells give 33 each.
void CSignBoard::AddCellRow(int32_t count, float left, float top, float width, float height, int32_t textWidth,
                            int32_t textHeight)
{
    if (count <= 0) return;
    const float cellWidth = width / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i)
        AddCell(i, left + static_cast<float>(i) * cellWidth, top, cellWidth, height, textWidth / count, textHeight);
}

void CSignBoard::AddScrollText(int32_t areaKey, const char* faceName, int pointSize, int32_t textKey, const char* text)
{
    const char* body = text ? text : "";
    char line[TEXTFONT_TEXT_SIZE];
    // A text too long for the buffer is cut off, and still ends in a null.
    std::snprintf(line, sizeof(line), "* %s", body);
    for (auto& area : m_ScrollAreas)
    {
        if (area->nKey != areaKey) continue;
        auto entry = std::make_unique<SIGNBOARD_TEXT>();
        entry->pFont = MakeFont(faceName, pointSize, 1, TextureSide(2 * area->nTextWidth), TextureSide(area->nTextHeight));
        if (area->bScrolling)
        {
            // The first font only measures the text; a second one of the right size then replaces
            // it. An area showing 200 pixels with a text 120 wide gets a texture 320 wide, and
            // Tick later shows 200 / 320 = 0.625 of it at a time.
            SIZE size{};
            entry->pFont->GetTextExtent(&size, body);
            entry->nWidth = area->nTextWidth + size.cx;
            entry->nHeight = size.cy;
            entry->nKey = textKey;
            // The texture is as wide as the area's window plus the text, so the text scrolls in
            // from the right and out at the left.
            entry->pFont = MakeFont(faceName, pointSize, 1, TextureSide(entry->nWidth), TextureSide(entry->nHeight));
        }
        entry->pFont->RestoreDeviceObjects();
        entry->pFont->RenderText(0, 0, line, m_dwTextColour, nullptr);
        area->Texts.push_back(std::move(entry));
        ++area->nTextCount;
    }
}

// Takes at most one text from each area with the key, and returns true if at least one area lost a
// text.
bool CSignBoard::RemoveScrollText(int32_t areaKey, int32_t textKey)
{
    bool removed = false;
    for (auto& area : m_ScrollAreas)
    {
        if (area->nKey != areaKey) continue;
        auto it = std::find_if(area->Texts.begin(), area->Texts.end(), [&](const auto& t) { return t->nKey == textKey; });
        if (it == area->Texts.end()) continue;
        const auto index = static_cast<int32_t>(it - area->Texts.begin());
        area->Texts.erase(it);
        --area->nTextCount;
        // The shown text keeps its place as the ones before it go, and a removed shown text hands over
        // to the first: lowering the count alone would leave the index past the texts (two texts, the
        // first removed while the second shows).
        if (index < area->nCurrent) --area->nCurrent;
        // When the shown text goes, the index stays and now means the text after it. Only if it
        // was the last does it return to 0: removing text 1 of three shows the old text 2,
        // removing text 2 shows text 0.
        if (area->nCurrent >= static_cast<int32_t>(area->Texts.size())) area->nCurrent = 0;
        removed = true;
    }
    return removed;
}

// Only sets the flag. The text is removed in Tick, so one that is on show can finish its pass
// first.
void CSignBoard::SetItemValue(int32_t areaKey, int32_t textKey, int32_t alive)
{
    for (auto& area : m_ScrollAreas)
        if (area->nKey == areaKey)
            for (auto& text : area->Texts)
                if (text->nKey == textKey) text->bAlive = alive;
}

std::unique_ptr<SIGNBOARD_TEXT> CSignBoard::MakeCellText(const SIGNBOARD_AREA& cell, const char* faceName,
                                                         int pointSize, DWORD fontFlags, const char* text,
                                                         COLORREF colour) const
{
    auto entry = std::make_unique<SIGNBOARD_TEXT>();
    entry->pFont = MakeFont(faceName, pointSize, fontFlags, TextureSide(2 * cell.nTextWidth), TextureSide(cell.nTextHeight));
    // The font's texture must exist before the text is drawn into it, so the restore comes first.
    entry->pFont->RestoreDeviceObjects();
    entry->pFont->RenderText(0, 0, text, colour, nullptr);
    return entry;
}

void CSignBoard::ShowText(const char* faceName, int pointSize, const char* text)
{
    const std::string shown = text ? text : "";
    const size_t cells = m_Cells.size();
    const size_t length = shown.size();
    // The text is aligned right and loses its front when too long. With 5 cells, "123" starts at
    // cell 2, and "1234567" skips two characters to show "34567".
    const size_t firstChar = length > cells ? length - cells : 0;
    const size_t firstCell = length > cells ? 0 : cells - length;
    for (size_t i = firstCell, c = firstChar; i < cells && c < length; ++i, ++c)
    {
        SIGNBOARD_AREA& cell = *m_Cells[i];
        // The text is split by bytes, so each character has to be a single byte to fill one cell.
        const char character[2] = {shown[c], '\0'};
        // A cell that already has a font is redrawn in place; then the face name and size passed
        // in are not used.
        if (!cell.Texts.empty() && cell.Texts[0]->pFont)
            cell.Texts[0]->pFont->RenderText(0, 0, character, m_dwTextColour, nullptr);
        else
            cell.Texts.push_back(MakeCellText(cell, faceName, pointSize, 0, character, m_dwTextColour));
        ++cell.nTextCount;
    }
}

void CSignBoard::AddTextItem(int32_t cellKey, int32_t index, const char* faceName, int pointSize, const char* text,
                             COLORREF colour)
{
    auto found = std::find_if(m_Cells.begin(), m_Cells.end(), [&](const auto& cell) { return cell->nKey == cellKey; });
    if (found == m_Cells.end()) return;
    SIGNBOARD_AREA& cell = **found;
    // A null or empty text becomes one space, so the font is given something to draw.
    const char* shown = text && *text ? text : " ";
    if (index < 0 || static_cast<size_t>(index) >= cell.Texts.size())
    {
        cell.Texts.push_back(MakeCellText(cell, faceName, pointSize, 1, shown, colour));
        ++cell.nTextCount;
    }
    // An index equal to the old count is valid after the append. With one text, index 1 adds a
    // second and draws into it, whereas in an empty cell every index ends as 0.
    if (index < 0 || static_cast<size_t>(index) >= cell.Texts.size()) index = 0;
    if (cell.Texts[static_cast<size_t>(index)]->pFont)
        cell.Texts[static_cast<size_t>(index)]->pFont->RenderText(0, 0, shown, colour, nullptr);
}

// Expects InvalidateDeviceObjects to have run since the last call, because the board's buffer and
// texture pointers are overwritten without a release. A picture that is not found is no failure:
// the board is then drawn without a texture.
HRESULT CSignBoard::RestoreDeviceObjects()
{
    m_pVB = MakeQuadBuffer(m_Vertices);
    if (!m_pVB)
    {
        AppReportResourceError(kResourceErrorBoard);
        return E_FAIL;
    }
    const IHudWindows* main = faces::Hud();
    CGameDataEntry* image = main ? main->FindImage(m_strImageName) : nullptr;
    if (image && image->GetData())
    {
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(g_pD3DDevice, image->GetData(), image->GetSize(), D3DX_DEFAULT,
                                                       D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                       D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                       &m_pTexture)))
        {
            // Without its buffer the board's own quad is skipped by Render, so it does not appear
            // untextured after a failed load.
            ReleaseCom(m_pVB);
            return E_FAIL;
        }
    }
    for (auto* areas : {&m_ScrollAreas, &m_Cells})
        for (auto& area : *areas)
        {
            // Areas get a buffer when they are added, so only those emptied by
            // InvalidateDeviceObjects need a new one, filled from the vertices kept in memory.
            if (!area->pVB) area->pVB = MakeQuadBuffer(area->Vertices);
            if (!area->pVB) return E_FAIL;
            for (auto& text : area->Texts)
                if (text->pFont) text->pFont->RestoreDeviceObjects();
        }
    return S_OK;
}

void CSignBoard::InvalidateDeviceObjects()
{
    for (auto* areas : {&m_ScrollAreas, &m_Cells})
        for (auto& area : *areas)
        {
            ReleaseCom(area->pVB);
            for (auto& text : area->Texts)
                if (text->pFont) text->pFont->InvalidateDeviceObjects();
        }
    ReleaseCom(m_pVB);
    ReleaseCom(m_pTexture);
}

void CSignBoard::DeleteDeviceObjects()
{
    // Destroying the areas releases their buffers and fonts. The destructor calls this method as
    // well, so it must stay harmless when run twice.
    m_ScrollAreas.clear();
    m_Cells.clear();
    ReleaseCom(m_pVB);
    ReleaseCom(m_pTexture);
}

void CSignBoard::Tick(float dt)
{
    for (auto& area : m_ScrollAreas)
    {
        if (area->Texts.empty() || !area->bScrolling) continue;
        if (area->nCurrent >= static_cast<int32_t>(area->Texts.size())) area->nCurrent = 0;
        // The offset counts texture widths, so a pass takes 1 / speed seconds whatever the text's
        // length: at speed 0.1 it takes 10 seconds, and longer texts move faster.
        area->fScrollOffset += dt * area->fScrollSpeed;
        const int32_t textWidth = area->Texts[static_cast<size_t>(area->nCurrent)]->nWidth;
        // A text of no width shows whole rather than dividing by zero.
        const float window = textWidth > 0 ? static_cast<float>(area->nTextWidth) / static_cast<float>(textWidth) : 1.0f;
        // The quad shows the part of the texture from u0 to u1. With a window of 0.625 it starts
        // at -0.625 to 0, left of the texture, shows the text at its left edge at 0 to 0.625, and
        // ends at 0.375 to 1, where a text of 120 pixels in 320 has just gone.
        const float u1 = std::min(area->fScrollOffset, 1.0f);
        const float u0 = area->fScrollOffset - window;
        const float us[4] = {u0, u1, u0, u1};
        for (int v = 0; v < 4; ++v)
        {
            area->Vertices[v].u = us[v];
            area->Vertices[v].v = v < 2 ? 0.0f : 1.0f;
        }
        FillQuadBuffer(area->pVB, area->Vertices);
        if (u1 >= 1.0f)
        {
            area->fScrollOffset = 0.0f;
            // The remainder wraps after the last text: index 2 of three goes to 0, and a single
            // text starts over.
            area->nCurrent = (area->nCurrent + 1) % static_cast<int32_t>(area->Texts.size());
        }
    }
    // Runs after the step to the next text, so a dead text that has just finished its pass is no
    // longer current and can go in the same tick.
    for (auto& area : m_ScrollAreas) PurgeDeadTexts(*area);
}

void CSignBoard::PurgeDeadTexts(SIGNBOARD_AREA& area)
{
    for (size_t i = 0; i < area.Texts.size();)
    {
        const bool current = static_cast<int32_t>(i) == area.nCurrent;
        // A dead current text stays while it is mid-pass or other texts exist, so it is not cut
        // off on screen. With a dead text 0 on show and a live text 1, text 0 goes once the pass
        // ends, and the index drops from 1 to 0 to follow the survivor.
        const bool busy = area.fScrollOffset != 0.0f || area.Texts.size() > 1;
        if (area.Texts[i]->bAlive || (current && busy))
        {
            ++i;
            continue;
        }
        // The next text slides into this slot, so i is not advanced; doing so would skip it.
        area.Texts.erase(area.Texts.begin() + static_cast<std::ptrdiff_t>(i));
        --area.nTextCount;
        // As in RemoveScrollText: a dead first text dropped after the pass moved on to the second
        // would otherwise leave the index past the texts.
        if (static_cast<int32_t>(i) < area.nCurrent) --area.nCurrent;
    }
    if (area.nCurrent >= static_cast<int32_t>(area.Texts.size())) area.nCurrent = 0;
}

void CSignBoard::DrawQuad(IDirect3DVertexBuffer9* vb, IDirect3DTexture9* texture, float bias) const
{
    IDirect3DDevice9* device = g_pD3DDevice;
    // The slope term is zeroed so that only the constant bias separates the layers.
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    // This state takes the bits of a float in a DWORD, so the value cannot be passed by a plain
    // cast.
    device->SetRenderState(D3DRS_DEPTHBIAS, RenderStateFloat(bias));
    device->SetTexture(0, texture);
    device->SetTransform(D3DTS_WORLD, &m_mWorld);
    device->SetStreamSource(0, vb, 0, sizeof(SIGNBOARD_VERTEX));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

// The bias is read and written back, so quads drawn later with the same variable continue in
// front. Starting at 0, the board with two filled areas uses -0.00005, -0.0001 and -0.00015, and
// all its cells share -0.0002.
void CSignBoard::Render(float* depthBias)
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !depthBias) return;
    device->SetRenderState(D3DRS_CULLMODE, m_bTwoSided ? D3DCULL_NONE : D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetFVF(kBoardFvf);
    if (m_pVB)
    {
        *depthBias -= kLayerBias;
        DrawQuad(m_pVB, m_pTexture, *depthBias);
    }
    const auto currentTexture = [](const SIGNBOARD_AREA& area) -> IDirect3DTexture9*
    {
        // A negative index becomes huge as size_t and fails the range test too; the quad is then
        // drawn with no texture.
        const auto index = static_cast<size_t>(area.nCurrent);
        const CTextureFont* font = index < area.Texts.size() ? area.Texts[index]->pFont.get() : nullptr;
        return font ? font->GetTexture() : nullptr;
    };
    for (auto& area : m_ScrollAreas)
    {
        if (area->Texts.empty() || !area->pVB) continue;
        *depthBias -= kLayerBias;
        DrawQuad(area->pVB, currentTexture(*area), *depthBias);
    }
    *depthBias -= kLayerBias;
    for (auto& cell : m_Cells)
        if (!cell->Texts.empty() && cell->pVB) DrawQuad(cell->pVB, currentTexture(*cell), *depthBias);
    // Depth testing is left off and culling set to counter-clockwise for whatever is drawn next.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
