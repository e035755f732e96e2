/*
 * Draws one line of GBK text with colour escapes by composing it into a texture and showing that
 * as a quad. DrawText calls RenderText, which composes again only when text, colour or selection
 * changed: LayoutRuns places the glyphs by colour run, WriteTexels lays their cached stamps into
 * the texture, and BuildQuad fills the vertex buffer. InitDeviceObjects must supply the device
 * before RestoreDeviceObjects can create texture and buffer, and drawing fails until both exist.
 * The stamp caches are static and shared by the fonts without a lock, so composing must stay on
 * one thread.
 */
#include "ui/TextureFont.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "platform/D3D9.h"
#include "platform/GlyphCache.h"
#include "ui/DeviceStates.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <deque>
#include <memory>

namespace
{

// The members follow the order Direct3D expects for the format flags below: position with rhw,
// colour, texture coordinates. That makes 16 + 4 + 8 = 28 bytes. Positions with rhw are already
// screen pixels and are not transformed.
struct FONT_VERTEX
{
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(FONT_VERTEX) == 28);
constexpr DWORD D3DFVF_FONT_VERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(D3DFVF_FONT_VERTEX == 0x144);
constexpr UINT kQuadVertices = 6;

// Points become pixels as size * 96 / 72, so 9 points give 12 pixels.
constexpr int kLogPixelsY = 96;
// The measured extent is padded so that the outline and anti-aliased edges stay inside it.
constexpr int kExtentPadding = 10;
// Not pure black, because ToA4R4G4B4 turns black into a transparent texel.
constexpr uint32_t kOutlineRgb = 0x010101;
// The system's button-shadow colour behind selected characters.
constexpr uint32_t kSelectionRgb = 0xA0A0A0;

// Texels have alpha 0 or 15 of 15, so the alpha test drops just the empty ones. With the depth
// test off, texts cover each other in the order they are drawn.
constexpr RENDER_STATE_VALUE kTextRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_ALPHATESTENABLE, TRUE},
    {D3DRS_ALPHAREF, 8},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_ZENABLE, FALSE},
};
// The texture's colour is final: the vertex colour does not tint it.
constexpr STAGE_STATE_VALUE kTextStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},   {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},     {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},     {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},             {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// 0x00BBGGRR to the bitmap's 0x00RRGGBB.
uint32_t ToBitmapRgb(COLORREF colour)
{
    // Red is 0x0000FF in a COLORREF and becomes 0xFF0000 here; green stays where it is.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Black is transparent; every other pixel is opaque with the top four bits of each channel, so
// anti-aliased edges stay opaque in a darker colour.
uint16_t ToA4R4G4B4(uint32_t rgb)
{
    // 0xFF8040 becomes 0xFF84: alpha F, then the high digits F, 8 and 4 of the three channels.
    const uint16_t texel =
        static_cast<uint16_t>(0xF000 | ((rgb >> 12) & 0x0F00) | ((rgb >> 8) & 0x00F0) | ((rgb >> 4) & 0x000F));
    return (rgb & 0x00FFFFFF) != 0 ? texel : 0; // a select, so that rows convert in vector steps
}

constexpr uint16_t kOutlineTexel = 0xF000; // kOutlineRgb as a texel: opaque, all channels below 1/16

// dst * (1 - a) + colour * a per channel, a = coverage / 256 (coverage 255 counts as whole).
uint32_t BlendCoverage(uint32_t dst, uint32_t rgb, uint32_t coverage)
{
    if (coverage == 255) return rgb & 0x00FFFFFF;
    // Adds 1 from coverage 128 up, so that the scale ends at 256 and the division can be a shift;
    // coverage 0 stays 0.
    const uint32_t a = coverage + (coverage >> 7);
    const uint32_t inverse = 256 - a;
    // Red and blue share one multiplication. The two weights add up to 256, so the blue sum stays
    // below bit 16 and cannot carry into red. White over black at coverage 128 gives 255 * 129 >>
    // 8 = 128 in each channel.
    const uint32_t redBlue = (((rgb & 0xFF00FF) * a + (dst & 0xFF00FF) * inverse) >> 8) & 0xFF00FF;
    const uint32_t green = (((rgb & 0x00FF00) * a + (dst & 0x00FF00) * inverse) >> 8) & 0x00FF00;
    return redBlue | green;
}

// The texels of a text colour blended by each coverage over the transparent ground and over the
// outline.
struct TEXEL_TABLES
{
    uint16_t overGround[256];
    uint16_t overOutline[256];
};

// Works out all 256 blends of a colour ahead, so that MakeStamp needs one lookup per pixel.
// Coverage 0 gives an empty texel over the ground and the outline texel over the outline.
TEXEL_TABLES MakeTexelTables(uint32_t rgb)
{
    TEXEL_TABLES tables;
    for (uint32_t coverage = 0; coverage < 256; ++coverage)
    {
        tables.overGround[coverage] = ToA4R4G4B4(BlendCoverage(0, rgb, coverage));
        tables.overOutline[coverage] = ToA4R4G4B4(BlendCoverage(kOutlineRgb, rgb, coverage));
    }
    return tables;
}

// A glyph drawn once in one colour (with its outline when asked) as texels, rows padded to whole
// vectors; (left, top) is its corner relative to the glyph image's.
struct TEXEL_STAMP
{
    int left = 0;
    int top = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint16_t> texels;
};

constexpr int kStampVector = 8; // texels in one 16-byte vector
using Texels8 = uint16_t __attribute__((vector_size(16)));
using Lanes8 = int16_t __attribute__((vector_size(16)));

TEXEL_STAMP MakeStamp(const orv::PlacedGlyph& glyph, uint32_t rgb, bool outline)
{
    const orv::GlyphImage& image = *glyph.image;
    const int margin = outline ? 1 : 0;
    TEXEL_STAMP stamp;
    stamp.left = stamp.top = -margin;
    stamp.height = image.height + 2 * margin;
    // Rounded up to whole vectors: a glyph 10 wide with an outline needs 12 texels and gets 16.
    // The extra ones stay 0 and change nothing when laid.
    stamp.stride = (image.width + 2 * margin + kStampVector - 1) / kStampVector * kStampVector;
    stamp.texels.assign(static_cast<size_t>(stamp.stride) * stamp.height, 0);
    auto at = [&](int row, int column) -> uint16_t& {
        // Takes coordinates of the glyph image. With an outline, row and column -1 are valid too,
        // since the margin is added here.
        return stamp.texels[static_cast<size_t>(row + margin) * stamp.stride + (column + margin)];
    };
    // The outline goes in before the ink, because the ink loop looks at the texel already there to
    // choose its table.
    if (outline)
        for (const orv::GlyphSpan& span : *glyph.outlineSpans)
            for (int column = span.begin; column < span.end; ++column) at(span.row, column) = kOutlineTexel;
    // Keeps the tables of the last colour used, since the glyphs of a run share one. The starting
    // pair agrees: colour 0 with the tables made for 0.
    static uint32_t tablesRgb = 0;
    static TEXEL_TABLES tables = MakeTexelTables(0);
    if (tablesRgb != rgb)
    {
        tables = MakeTexelTables(rgb);
        tablesRgb = rgb;
    }
    for (const orv::GlyphSpan& span : *glyph.inkSpans)
        for (int column = span.begin; column < span.end; ++column)
        {
            const uint8_t coverage = image.coverage[static_cast<size_t>(span.row) * image.width + column];
            // Ink on an outline texel is blended with the outline colour, other ink with black, so
            // that soft edges run into whichever lies under them.
            uint16_t& texel = at(span.row, column);
            texel = texel == kOutlineTexel ? tables.overOutline[coverage] : tables.overGround[coverage];
        }
    return stamp;
}

// The stamps of one colour and outline for every font, in a flat table keyed by the glyph's
// address (glyphs never leave their caches, so the addresses stay keys).
class StampSet
{
public:
    // The slot count must stay a power of two, because size - 1 serves as the mask for hashing and
    // probing. Starting at 64 and doubling keeps it so.
    StampSet(uint32_t rgb, bool outline) : m_Rgb(rgb), m_bOutline(outline), m_Slots(64) {}
    bool Is(uint32_t rgb, bool outline) const { return m_Rgb == rgb && m_bOutline == outline; }
    size_t GetCount() const { return m_Stamps.size(); }

    const TEXEL_STAMP& For(const orv::PlacedGlyph& glyph)
    {
        // Linear probing: a taken slot with another address passes the search on to the next,
        // wrapping at the end. The loop ends because at least half of the slots are empty.
        for (size_t slot = Hash(glyph.image);; slot = (slot + 1) & (m_Slots.size() - 1))
        {
            SLOT& entry = m_Slots[slot];
            if (entry.image == glyph.image) return *entry.stamp;
            if (entry.image != nullptr) continue;
            m_Stamps.push_back(MakeStamp(glyph, m_Rgb, m_bOutline));
            entry = {glyph.image, &m_Stamps.back()};
            // The 33rd stamp in 64 slots makes 66 > 64 and doubles the table.
            if (m_Stamps.size() * 2 > m_Slots.size()) Grow();
            // Returned from the deque and not through `entry`, which Grow may have left referring
            // to a freed slot.
            return m_Stamps.back();
        }
    }

private:
    struct SLOT
    {
        const orv::GlyphImage* image = nullptr;
        const TEXEL_STAMP* stamp = nullptr;
    };
    size_t Hash(const orv::GlyphImage* image) const
    {
        // The low four address bits are dropped as they hardly differ between aligned objects; the
        // multiplication spreads the rest, and the mask takes the slot from the mixed bits.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(image) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               (m_Slots.size() - 1);
    }
    void Grow()
    {
        std::vector<SLOT> old(m_Slots.size() * 2);
        // After the swap `old` holds the entries and m_Slots the empty table of twice the size, so
        // Hash below already uses the new mask. Only the pointers move; the stamps stay in the
        // deque.
        old.swap(m_Slots);
        for (const SLOT& entry : old)
            if (entry.image != nullptr)
                for (size_t slot = Hash(entry.image);; slot = (slot + 1) & (m_Slots.size() - 1))
                    if (m_Slots[slot].image == nullptr)
                    {
                        m_Slots[slot] = entry;
                        break;
                    }
    }

    uint32_t m_Rgb;
    bool m_bOutline;
    std::vector<SLOT> m_Slots;
    std::deque<TEXEL_STAMP> m_Stamps; // stays in place as it grows
};

// An interface shows few colours; a run that shows many starts over.
constexpr size_t kMaxStamps = 16384;

// Finds the set for a colour and outline or adds one. Adding one may drop all the others, so a
// returned set must not be used after a call for another colour; WriteTexels asks again for each
// run.
StampSet& StampsFor(uint32_t rgb, bool outline)
{
    static std::vector<std::unique_ptr<StampSet>> sets;
    for (auto& set : sets)
        if (set->Is(rgb, outline)) return *set;
    // The total is counted only when a new colour turns up, so sets in use can grow past the limit
    // until then.
    size_t total = 0;
    for (auto& set : sets) total += set->GetCount();
    if (total > kMaxStamps) sets.clear();
    return *sets.emplace_back(std::make_unique<StampSet>(rgb, outline));
}

// Lays a stamp row over texels: its glyph pixels replace what is there, its outline only fills
// empty texels (a neighbour's glyph stays on top of it), its empty texels change nothing.
inline uint16_t Lay(uint16_t stamp, uint16_t under)
{
    // The low 12 bits are the colour. An outline texel 0xF000 has none, so over 0xFFFF it leaves
    // 0xFFFF, while over 0 it is written; a glyph texel such as 0xFF00 replaces either.
    return (stamp & 0x0FFF) != 0 || under == 0 ? stamp : under;
}

void LayRow(const uint16_t* stamp, uint16_t* texels, int count)
{
    int x = 0;
    for (; x + kStampVector <= count; x += kStampVector)
    {
        Texels8 top, under;
        // Copied through memcpy because `from` can start at any texel, so neither address need be
        // aligned to 16 bytes.
        std::memcpy(&top, stamp + x, sizeof(top));
        std::memcpy(&under, texels + x, sizeof(under));
        // A vector comparison sets all bits of a lane where it holds, so `take` is a mask that
        // picks the stamp or the old texel lane by lane, by the same rule as Lay.
        const Texels8 take = reinterpret_cast<Texels8>(Lanes8((top & 0x0FFF) != 0) | Lanes8(under == 0));
        under = (top & take) | (under & ~take);
        std::memcpy(texels + x, &under, sizeof(under));
    }
    // The texels left over when the count is not a multiple of 8, as after clipping at an edge.
    for (; x < count; ++x) texels[x] = Lay(stamp[x], texels[x]);
}

// The escape at `pos`: a backslash and a colour letter.
bool IsEscapeAt(std::string_view text, size_t pos)
{
    // A backslash at the very end, or before another character, is ordinary text.
    return text[pos] == '\\' && pos + 1 < text.size() && IsColorCodeLetter(text[pos + 1]);
}

// Rounds to the nearest whole number, halves away from zero: 10 * 96 / 72 is 13.33 and gives 13.
// The product is 64 bits wide so that it cannot overflow. The denominator must be positive.
int MulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

} // namespace

CTextureFont::CTextureFont(const char* faceName, int pointSize, DWORD fontFlags, int outline, UINT textureWidth,
                           UINT textureHeight, int scrollToEnd, int useTextRect)
    : m_nTexWidth(textureWidth),
      m_nTexHeight(textureHeight),
      m_nAskedTexWidth(textureWidth),
      m_nAskedTexHeight(textureHeight),
      m_nPointSize(pointSize),
      m_dwFontFlags(fontFlags),
      m_bOutline(outline),
      m_bScrollToEnd(scrollToEnd),
      m_bUseTextRect(useTextRect)
{
    CopyGbkText(m_szFaceName, sizeof(m_szFaceName), faceName ? faceName : "");
}

CTextureFont::~CTextureFont()
{
    InvalidateDeviceObjects();
}

HRESULT CTextureFont::InitDeviceObjects(IDirect3DDevice9* device)
{
    m_pDevice = device;
    // Clear makes GetGlyphs pass over the stored face name; this brings it back into use.
    m_bFaceCleared = false;
    return S_OK;
}

HRESULT CTextureFont::InitDeviceObjects()
{
    return InitDeviceObjects(g_pD3DDevice);
}

HRESULT CTextureFont::RestoreDeviceObjects()
{
    if (m_pDevice == nullptr) return E_FAIL;
    // Narrowed again from the asked size on every restore: a second restore of a narrowed
    // texture would otherwise keep its width but lose its scale.
    m_fScale = 1.0f;
    m_nTexWidth = m_nAskedTexWidth;
    m_nTexHeight = m_nAskedTexHeight;
    D3DCAPS9 caps{};
    if (SUCCEEDED(m_pDevice->GetDeviceCaps(&caps)) && m_nTexWidth > caps.MaxTextureWidth &&
        caps.MaxTextureWidth > 0)
    {
        // A texture asked 2048 wide on a device that allows 1024 gets scale 0.5. GetGlyphs then
        // shrinks the font by it and BuildQuad stretches the quad back by it.
        m_fScale = static_cast<float>(caps.MaxTextureWidth) / static_cast<float>(m_nTexWidth);
        m_nTexWidth = caps.MaxTextureWidth;
        m_nTexHeight = caps.MaxTextureWidth;
    }

    // Releases the pair of an earlier restore, so that calling this twice does not leak it.
    InvalidateDeviceObjects();
    // The format must match the 16-bit texels that WriteTexels writes. The managed pool lets the
    // texture be locked directly and keeps a copy in system memory.
    HRESULT hr = m_pDevice->CreateTexture(m_nTexWidth, m_nTexHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED,
                                          &m_pTexture, nullptr);
    if (FAILED(hr))
    {
        m_pTexture = nullptr;
        return hr;
    }
    hr = m_pDevice->CreateVertexBuffer(kQuadVertices * sizeof(FONT_VERTEX), D3DUSAGE_WRITEONLY, D3DFVF_FONT_VERTEX,
                                       D3DPOOL_MANAGED, &m_pVB, nullptr);
    if (FAILED(hr))
    {
        m_pVB = nullptr;
        return hr;
    }
    // The new texture holds nothing known yet: the first drawing clears all of it.
    m_nDirtyWidth = static_cast<int>(m_nTexWidth);
    m_nDirtyHeight = static_cast<int>(m_nTexHeight);
    if (m_szText[0] != '\0')
    {
        m_bForceRender = 1;
        // Draws the kept text again without a selection and at (0, 0). The next DrawText compares
        // its own selection and position with these and redoes only what differs.
        RenderText(0.0f, 0.0f, m_szText, m_dwLastColor, nullptr);
    }
    return S_OK;
}

// Keeps m_szText, so that a later restore can draw the same text into the new texture.
HRESULT CTextureFont::InvalidateDeviceObjects()
{
    if (m_pVB) m_pVB->Release();
    m_pVB = nullptr;
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    return S_OK;
}

HRESULT CTextureFont::DeleteDeviceObjects()
{
    // Unlike a mere invalidate this also forgets device and text, so InitDeviceObjects must run
    // before the next restore.
    InvalidateDeviceObjects();
    Clear();
    return S_OK;
}

void CTextureFont::Clear()
{
    m_pDevice = nullptr;
    m_szText[0] = '\0';
    m_bFaceCleared = true;
    // A kept measurement belongs to the face that was in use, so it goes as well.
    m_szMeasured[0] = '\0';
    m_MeasuredSize = {};
}

// BuildQuad reads this rectangle only for a font made with useTextRect, and only when it next
// builds the quad.
void CTextureFont::SetTextRect(float u0, float v0, float u1, float v1)
{
    m_fTextRect[0] = u0;
    m_fTextRect[1] = v0;
    m_fTextRect[2] = u1;
    m_fTextRect[3] = v1;
}

orv::GlyphCache* CTextureFont::GetGlyphs(bool forMeasure) const
{
    // A narrowed texture scales the font down with it, so the text keeps its size on screen;
    // measuring stays at full size, since callers place texts in screen pixels.
    const float scale = forMeasure ? 1.0f : m_fScale;
    // 10 points give -13 at full scale. At scale 0.5 the 96 becomes 48 and they give -7.
    const int height = -MulDiv(m_nPointSize, static_cast<int>(kLogPixelsY * scale), 72);
    return orv::GlyphCache::Get(m_bFaceCleared ? "" : m_szFaceName, height, (m_dwFontFlags & 1) != 0,
                                (m_dwFontFlags & 2) != 0);
}

// Measures the text as it appears, with the colour escapes taken out. The last result is kept,
// since windows tend to ask for the same text again; an empty m_szMeasured means that none is
// kept, so empty text is measured each time.
SIZE* CTextureFont::GetTextExtent(SIZE* out, const char* text)
{
    char cut[TEXTFONT_TEXT_SIZE];
    CopyGbkText(cut, sizeof(cut), text ? text : "");
    if (m_szMeasured[0] != '\0' && std::strcmp(cut, m_szMeasured) == 0)
    {
        *out = m_MeasuredSize;
        return out;
    }
    const std::string_view source(cut);
    std::string plain;
    for (size_t pos = 0; pos < source.size();)
    {
        if (IsEscapeAt(source, pos))
        {
            pos += 2;
            continue;
        }
        // Steps by whole characters because the second byte of a GBK character can have the value
        // of a backslash and would be taken for an escape.
        const size_t step = GbkCharSize(source, pos);
        plain.append(source.substr(pos, step));
        pos += step;
    }
    orv::GlyphCache* glyphs = GetGlyphs(true);
    const orv::TextExtent extent = glyphs ? glyphs->MeasureText(plain) : orv::TextExtent{};
    *out = {extent.width, extent.height};
    std::memcpy(m_szMeasured, cut, sizeof(cut));
    m_MeasuredSize = *out;
    return out;
}

// Splits m_szText at its escapes into runs of one colour. With X a colour letter, "ab\Xcd\Xef"
// gives ab in the base colour, cd in X's colour and ef in the base colour again. The escapes
// themselves are not placed.
void CTextureFont::LayoutRuns(orv::GlyphCache& glyphs, COLORREF base)
{
    m_Placed.clear();
    m_Runs.clear();
    const std::string_view text(m_szText);
    COLORREF current = base;
    size_t runStart = 0;
    int penX = 0;
    // Each run sits at (1, 1) from the pen, leaving room for its outline.
    auto layoutRun = [&](size_t end) {
        penX += glyphs.LayoutText(text.substr(runStart, end - runStart), penX + 1, 1, m_Placed);
        // A run stores only where its glyphs end in m_Placed; it begins where the run before it
        // ended, which is how WriteTexels walks them.
        m_Runs.push_back({m_Placed.size(), ToBitmapRgb(current)});
    };
    for (size_t pos = 0; pos < text.size();)
    {
        if (!IsEscapeAt(text, pos))
        {
            pos += GbkCharSize(text, pos);
            continue;
        }
        const COLORREF escape = GetColorCodeValue(text[pos + 1]);
        // Nothing stands before an escape at the start, so there is no run to lay out.
        if (pos == 0)
            current = escape;
        else
        {
            layoutRun(pos);
            // The same escape again closes the coloured span.
            current = escape == current ? base : escape;
        }
        pos += 2;
        runStart = pos;
    }
    layoutRun(text.size());
}

HRESULT CTextureFont::WriteTexels(const TEXTFONT_SELECTION* selection, int textHeight)
{
    // Where this text's stamps and selection will reach: only that and what the last text
    // reached are cleared and uploaded.
    const int margin = m_bOutline ? 1 : 0;
    const int texWidth = static_cast<int>(m_nTexWidth);
    int reachWidth = 0, reachHeight = 0;
    for (const orv::PlacedGlyph& glyph : m_Placed)
    {
        // The same rounding as in MakeStamp; the two must agree, or the reach would not match the
        // stamps laid below.
        const int stride = (glyph.image->width + 2 * margin + kStampVector - 1) / kStampVector * kStampVector;
        reachWidth = std::max(reachWidth, glyph.left - margin + stride);
        reachHeight = std::max(reachHeight, glyph.top - margin + glyph.image->height + 2 * margin);
    }
    int selectionLeft = 0, selectionRight = 0;
    if (selection != nullptr)
        if (orv::GlyphCache* glyphs = GetGlyphs(false))
        {
            const std::string_view text(m_szText);
            // The selection counts in characters, and the text is cut by bytes.
            const int start = GetTextByteIndex(text, selection->nStart);
            const int end = GetTextByteIndex(text, selection->nEnd);
            if (start >= 0 && end > start)
            {
                const int left = glyphs->MeasureText(text.substr(0, static_cast<size_t>(start))).width;
                const int span = glyphs->MeasureText(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))).width;
                selectionLeft = std::max(left, 0);
                selectionRight = std::min(left + span, m_nInkWidth);
                if (selectionLeft < selectionRight)
                {
                    reachWidth = std::max(reachWidth, selectionRight);
                    reachHeight = std::max(reachHeight, textHeight);
                }
            }
        }
    // Keeps the reach inside the texture, since it sets both the locked area and the limits of the
    // writes below.
    reachWidth = std::min(reachWidth, texWidth);
    reachHeight = std::min(reachHeight, m_nInkHeight);

    // The lock covers the old text as well as the new one, so that its remains can be cleared in
    // the same pass.
    const int width = std::max(m_nDirtyWidth, reachWidth);
    const int height = std::max(m_nDirtyHeight, reachHeight);
    if (width <= 0 || height <= 0) return S_OK;
    RECT area{0, 0, width, height};
    D3DLOCKED_RECT locked{};
    if (FAILED(m_pTexture->LockRect(0, &locked, &area, 0))) return E_FAIL;
    auto row = [&](int y) {
        // Pitch counts bytes and can be larger than the row's texels, so rows are stepped as bytes
        // before the cast.
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
    };
    // Outside the dirty area the texture is already empty, so clearing just that area leaves a
    // clean ground. The new reach then becomes the dirty area for the next text.
    for (int y = 0; y < m_nDirtyHeight; ++y) std::fill_n(row(y), m_nDirtyWidth, uint16_t{0});
    m_nDirtyWidth = reachWidth;
    m_nDirtyHeight = reachHeight;

    // Drawn before the glyphs so that they lie on it. Its texels are not empty, so by the rule in
    // Lay outlines do not show over it.
    for (int y = 0; y < std::min(textHeight, reachHeight) && selectionLeft < selectionRight; ++y)
        std::fill(row(y) + selectionLeft, row(y) + selectionRight, ToA4R4G4B4(kSelectionRgb));

    size_t first = 0;
    for (const TEXT_RUN& run : m_Runs)
    {
        StampSet& stamps = StampsFor(run.rgb, m_bOutline != 0);
        for (size_t i = first; i < run.end; ++i)
        {
            const TEXEL_STAMP& stamp = stamps.For(m_Placed[i]);
            const int left = m_Placed[i].left + stamp.left;
            const int top = m_Placed[i].top + stamp.top;
            // Clips the stamp to the area. One with left -1 and stride 16 starts at texel 0, skips
            // its own first column and lays up to 15 texels.
            const int from = std::max(left, 0);
            const int to = std::min(left + stamp.stride, reachWidth);
            if (from >= to) continue;
            for (int r = std::max(0, -top); r < stamp.height && top + r < reachHeight; ++r)
                LayRow(stamp.texels.data() + static_cast<size_t>(r) * stamp.stride + (from - left), row(top + r) + from,
                       to - from);
        }
        first = run.end;
    }
    m_pTexture->UnlockRect(0);
    return S_OK;
}

HRESULT CTextureFont::RenderText(float x, float y, const char* text, COLORREF colour,
                                 const TEXTFONT_SELECTION* selection)
{
    if (m_pTexture == nullptr || m_pVB == nullptr) return E_FAIL;
    char cut[TEXTFONT_TEXT_SIZE];
    // Cut to the buffer size before the comparison, so that a text too long for it still equals
    // the kept one and is not composed on every frame.
    CopyGbkText(cut, sizeof(cut), text ? text : "");
    bool rendered = false;
    // A selection moving over the same text draws the texture again too.
    const int selectionStart = selection ? selection->nStart : 0, selectionEnd = selection ? selection->nEnd : 0;
    if (m_bForceRender || colour != m_dwLastColor || std::strcmp(cut, m_szText) != 0 ||
        selectionStart != m_nLastSelectionStart || selectionEnd != m_nLastSelectionEnd)
    {
        m_nLastSelectionStart = selectionStart;
        m_nLastSelectionEnd = selectionEnd;
        m_dwLastColor = colour;
        if (!m_bForceRender) std::memcpy(m_szText, cut, sizeof(cut));
        m_bForceRender = 0;
        orv::GlyphCache* glyphs = GetGlyphs(false);
        if (glyphs == nullptr) return E_FAIL;

        // Clear what the last text left, then draw the new one within its padded extent, which
        // measures the whole text with its escapes: past the drawn runs it stays transparent.
        LayoutRuns(*glyphs, colour);
        const orv::TextExtent whole = glyphs->MeasureText(m_szText);
        const int textHeight = glyphs->GetLineHeight();
        const int paddedWidth = whole.width + kExtentPadding;
        const int paddedHeight = whole.height + kExtentPadding;
        m_nInkWidth = std::min(paddedWidth, static_cast<int>(m_nTexWidth));
        m_nInkHeight = std::min(paddedHeight, static_cast<int>(m_nTexHeight));
        ++m_nTextureRenders;
        if (FAILED(WriteTexels(selection, textHeight))) return E_FAIL;

        m_fTexCoords[0] = 0.0f;
        m_fTexCoords[1] = 0.0f;
        // A padded width of 100 in a texture 256 wide ends at u = 0.390625.
        m_fTexCoords[2] = static_cast<float>(paddedWidth) / static_cast<float>(m_nTexWidth);
        m_fTexCoords[3] = static_cast<float>(paddedHeight) / static_cast<float>(m_nTexHeight);
        // Moves the left edge so that the end of a long text shows: 300 pixels of text with 200
        // visible in a texture 512 wide start at u = 100 / 512, which skips the first 100.
        if (m_bScrollToEnd)
        {
            SIZE plain{};
            GetTextExtent(&plain, m_szText);
            if (static_cast<float>(plain.cx) > m_fVisibleWidth)
                m_fTexCoords[0] = (static_cast<float>(plain.cx) - m_fVisibleWidth) / static_cast<float>(m_nTexWidth);
        }
        m_fTexCoords[2] = std::min(m_fTexCoords[2], 1.0f);
        rendered = true;
    }
    // A text that neither changed nor moved keeps the quad in the vertex buffer.
    if (rendered || x != m_fLastX || y != m_fLastY) BuildQuad(x, y);
    return S_OK;
}

void CTextureFont::BuildQuad(float x, float y)
{
    m_fLastX = x;
    m_fLastY = y;
    const float* uv = m_bUseTextRect ? m_fTextRect : m_fTexCoords;
    // Back from texture coordinates to pixels: 0.390625 * 256 is 100. Dividing by the scale turns
    // 50 texels of a half-size font into 100 pixels on screen.
    const float width = (uv[2] - uv[0]) * static_cast<float>(m_nTexWidth) / m_fScale;
    const float height = (uv[3] - uv[1]) * static_cast<float>(m_nTexHeight) / m_fScale;
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad shifts by half a pixel to
    // bring texels and pixels together.
    const float left = x - 0.5f, top = y - 0.5f, right = x + width - 0.5f, bottom = y + height - 0.5f;
    const FONT_VERTEX bottomLeft{left, bottom, 0.9f, 1.0f, 0, uv[0], uv[3]};
    const FONT_VERTEX topLeft{left, top, 0.9f, 1.0f, 0, uv[0], uv[1]};
    const FONT_VERTEX bottomRight{right, bottom, 0.9f, 1.0f, 0, uv[2], uv[3]};
    const FONT_VERTEX topRight{right, top, 0.9f, 1.0f, 0, uv[2], uv[1]};
    // Both triangles run clockwise on screen, as the cull mode drops counter-clockwise ones.
    const FONT_VERTEX quad[kQuadVertices] = {bottomLeft, topLeft, bottomRight, topRight, bottomRight, topLeft};
    void* bytes = nullptr;
    if (FAILED(m_pVB->Lock(0, 0, &bytes, 0))) return;
    std::memcpy(bytes, quad, sizeof(quad));
    m_pVB->Unlock();
}

HRESULT CTextureFont::DrawText(float x, float y, COLORREF colour, const char* text, DWORD drawFlags,
                               const TEXTFONT_SELECTION* selection)
{
    // Empty text counts as success and leaves the texture as it was.
    if (text == nullptr || text[0] == '\0') return S_OK;
    if (m_pDevice == nullptr) return E_FAIL;
    if (FAILED(RenderText(x, y, text, colour, selection))) return E_FAIL;

    // These states stay set after the call, so whatever draws next has to set its own.
    for (const RENDER_STATE_VALUE& rs : kTextRenderStates) m_pDevice->SetRenderState(rs.state, rs.value);
    for (const STAGE_STATE_VALUE& ts : kTextStageStates) m_pDevice->SetTextureStageState(ts.stage, ts.state, ts.value);
    const bool pointFilter = (drawFlags & TEXTFONT_DRAW_POINT_FILTER) != 0;
    if (pointFilter)
    {
        m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    }
    m_pDevice->SetTexture(0, m_pTexture);
    m_pDevice->SetFVF(D3DFVF_FONT_VERTEX);
    // The texture stage states take effect only in the fixed pipeline, so no pixel shader may be
    // bound.
    m_pDevice->SetPixelShader(nullptr);
    m_pDevice->SetStreamSource(0, m_pVB, 0, sizeof(FONT_VERTEX));
    const HRESULT hr = m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    // Back to linear filtering, whatever was set before the call.
    if (pointFilter)
    {
        m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    }
    return FAILED(hr) ? E_FAIL : S_OK;
}
