#pragma once
// One line of text drawn into a texture and shown as one screen quad. The texture is drawn again
// only when the text or its base colour changes, so windows keep one font per line they show.
// Texts are GBK with colour escapes: a backslash and a colour letter switch the colour, the same
// letter again returns to the base colour.
// A scene node, so that a window can own its fonts as children and let the node's forwarding
// carry them through the device cycle.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class IDirect3DDevice9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
namespace orv
{
class GlyphCache;
struct PlacedGlyph;
}

using COLORREF = DWORD; // 0x00BBGGRR

// A highlighted range of an edit box, in visible characters (escapes not counted).
struct TEXTFONT_SELECTION
{
    int32_t nStart;
    int32_t nReserved;
    int32_t nEnd;
};

// Draw flag: sample the texture with point filtering for this draw.
constexpr DWORD TEXTFONT_DRAW_POINT_FILTER = 8;
constexpr int TEXTFONT_TEXT_SIZE = 256;
constexpr int TEXTFONT_FACE_NAME_SIZE = 80;

class CTextureFont : public CSceneNode
{
public:
    // fontFlags: bit 0 bold, bit 1 italic. outline draws a one-pixel dark border around the glyphs;
    // scrollToEnd shows only the last m_fVisibleWidth pixels of a wider text; useTextRect takes the
    // quad's texture coordinates from SetTextRect.
    CTextureFont(const char* faceName, int pointSize, DWORD fontFlags, int outline, UINT textureWidth,
                 UINT textureHeight, int scrollToEnd, int useTextRect);
    ~CTextureFont() override;

    // Takes the device, and the face given at construction back after a Clear, so that a font
    // kept across a delete draws with its face again.
    HRESULT InitDeviceObjects(IDirect3DDevice9* device);
    // The frame's device (g_pD3DDevice).
    HRESULT InitDeviceObjects() override;
    // Makes the texture and the quad's buffer and draws the kept text into it again.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // InvalidateDeviceObjects, then Clear.
    HRESULT DeleteDeviceObjects() override;
    // Forgets the device, the text, the face and the measuring cache: nothing is drawn after it.
    void Clear();

    void SetTextRect(float u0, float v0, float u1, float v1);
    // (x, y): the top-left corner in screen pixels. S_OK, also for an empty text (nothing drawn);
    // E_FAIL without a device or texture.
    HRESULT DrawText(float x, float y, COLORREF colour, const char* text, DWORD drawFlags = 0,
                     const TEXTFONT_SELECTION* selection = nullptr);
    // Width and height in pixels of the text with its colour escapes removed.
    SIZE* GetTextExtent(SIZE* out, const char* text);
    // The texture and quad step of DrawText: draws the text into the texture when text, colour or
    // device objects changed, and places the quad.
    HRESULT RenderText(float x, float y, const char* text, COLORREF colour,
                       const TEXTFONT_SELECTION* selection);

    // The text now in the texture, its base colour and where its quad was last placed.
    const char* GetText() const { return m_szText; }
    COLORREF GetLastColor() const { return m_dwLastColor; }
    DWORD GetFontFlags() const { return m_dwFontFlags; }
    float GetLastX() const { return m_fLastX; }
    float GetLastY() const { return m_fLastY; }
    // The part of the texture the quad shows: u0, v0, u1, v1.
    const float* GetTexCoords() const { return m_fTexCoords; }
    UINT GetTextureWidth() const { return m_nTexWidth; }
    UINT GetTextureHeight() const { return m_nTexHeight; }
    float GetScale() const { return m_fScale; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    // How many times the texture was drawn, for owners that check their caching.
    int GetTextureRenderCount() const { return m_nTextureRenders; }

    // The width the owner shows of a scrolled-to-end text (edit boxes write their own width).
    float m_fVisibleWidth = 0.0f;

private:
    orv::GlyphCache* GetGlyphs(bool forMeasure) const;
    // Lays out the text's runs of one colour each.
    void LayoutRuns(orv::GlyphCache& glyphs, COLORREF base);
    // Writes the laid-out text into the texture: clears what the last text left, highlights the
    // selection, then lays each glyph's texels in its colour straight into the locked texture.
    HRESULT WriteTexels(const TEXTFONT_SELECTION* selection, int textHeight);
    void BuildQuad(float x, float y);

    IDirect3DTexture9* m_pTexture = nullptr;
    UINT m_nTexWidth;
    UINT m_nTexHeight;
    UINT m_nAskedTexWidth; // as constructed, before a device narrowed it
    UINT m_nAskedTexHeight;
    int m_nPointSize;
    DWORD m_dwFontFlags;
    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    float m_fScale = 1.0f;
    float m_fTexCoords[4] = {};
    char m_szFaceName[TEXTFONT_FACE_NAME_SIZE] = {}; // as given; unused while m_bFaceCleared
    bool m_bFaceCleared = false;
    int m_bOutline;
    int m_bScrollToEnd;
    int m_bUseTextRect;
    char m_szText[TEXTFONT_TEXT_SIZE] = {};
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    COLORREF m_dwLastColor = 0;
    int m_nLastSelectionStart = 0; // the selection the texture holds
    int m_nLastSelectionEnd = 0;
    float m_fTextRect[4] = {};
    int m_bForceRender = 0;
    char m_szMeasured[TEXTFONT_TEXT_SIZE] = {};
    SIZE m_MeasuredSize{};

    // The glyphs of the text being drawn and where each run of one colour ends among them.
    struct TEXT_RUN
    {
        size_t end;
        uint32_t rgb;
    };
    std::vector<orv::PlacedGlyph> m_Placed;
    std::vector<TEXT_RUN> m_Runs;
    // The padded extent of the text (texels of its glyphs beyond it are not drawn), and the
    // top-left part of the texture that the last drawing wrote: only that part is cleared.
    int m_nInkWidth = 0;
    int m_nInkHeight = 0;
    int m_nDirtyWidth = 0;
    int m_nDirtyHeight = 0;
    int m_nTextureRenders = 0;
};
