#pragma once
// A flat textured board standing in the world, with texts drawn onto parts of it: ticker areas
// whose lines scroll through them one after another, and rows of character cells. Every text is
// drawn into its own texture font, whose texture is then mapped onto its area's quad. The board
// is no scene node: its owner restores, ticks and draws it.

#include "platform/D3DXMath.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;

using COLORREF = DWORD; // 0x00BBGGRR

struct SIGNBOARD_VERTEX
{
    float x, y, z;
    float u, v;
};
static_assert(sizeof(SIGNBOARD_VERTEX) == 20);

struct SIGNBOARD_TEXT
{
    SIGNBOARD_TEXT();
    ~SIGNBOARD_TEXT();
    std::unique_ptr<CTextureFont> pFont;
    int32_t nWidth = 0;  // pixels of the font's texture (scrolling areas)
    int32_t nHeight = 0;
    int32_t nKey = 0;
    int32_t bAlive = 1; // 0: removed by the next tick
};

struct SIGNBOARD_AREA
{
    SIGNBOARD_AREA();
    ~SIGNBOARD_AREA();
    int32_t nKey = 0;
    SIGNBOARD_VERTEX Vertices[4] = {};
    IDirect3DVertexBuffer9* pVB = nullptr;
    std::vector<std::unique_ptr<SIGNBOARD_TEXT>> Texts;
    float fScrollSpeed = 0.0f;  // texture widths a second
    float fScrollOffset = 0.0f; // 0 to 1
    int32_t nTextWidth = 0;     // pixels the area shows of a text
    int32_t nTextHeight = 0;
    int32_t nTextCount = 0;
    int32_t nCurrent = 0;
    int32_t bScrolling = 0;
};

class CSignBoard
{
public:
    // Width and height in world units, rotations in radians; the board draws on g_pD3DDevice.
    CSignBoard(int32_t kind, float width, float height, COLORREF textColour, float x, float y, float z, float rotX,
               float rotY, float rotZ, int32_t twoSided);
    virtual ~CSignBoard();
    CSignBoard(const CSignBoard&) = delete;
    CSignBoard& operator=(const CSignBoard&) = delete;

    // The board picture's name in the interface archive.
    void SetText(const char* imageName);
    // Rectangles in board units from the top-left corner, cut at the board's edges; an area whose
    // quad cannot be made is dropped.
    void AddScrollArea(int32_t key, float left, float top, float width, float height, int32_t textWidth,
                       int32_t textHeight, float scrollSpeed, int32_t scrolling);
    void AddCell(int32_t key, float left, float top, float width, float height, int32_t textWidth, int32_t textHeight);
    void AddCellRow(int32_t count, float left, float top, float width, float height, int32_t textWidth,
                    int32_t textHeight);
    // Adds the text ("* text") to every scroll area of the key.
    void AddScrollText(int32_t areaKey, const char* faceName, int pointSize, int32_t textKey, const char* text);
    bool RemoveScrollText(int32_t areaKey, int32_t textKey);
    void SetItemValue(int32_t areaKey, int32_t textKey, int32_t alive);
    // One character a cell, aligned to the last cell.
    void ShowText(const char* faceName, int pointSize, const char* text);
    void AddTextItem(int32_t cellKey, int32_t index, const char* faceName, int pointSize, const char* text,
                     COLORREF colour);

    HRESULT RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    // Drops the areas and cells too; the owner builds them again.
    void DeleteDeviceObjects();

    void Tick(float dt);
    // Each layer is drawn 0.00005 nearer in depth bias than the one before.
    void Render(float* depthBias);

    const std::vector<std::unique_ptr<SIGNBOARD_AREA>>& GetScrollAreas() const { return m_ScrollAreas; }
    const std::vector<std::unique_ptr<SIGNBOARD_AREA>>& GetCells() const { return m_Cells; }
    const SIGNBOARD_VERTEX* GetBoardVertices() const { return m_Vertices; }
    const D3DXMATRIX& GetWorldMatrix() const { return m_mWorld; }

private:
    std::unique_ptr<SIGNBOARD_AREA> MakeArea(int32_t key, float left, float top, float width, float height,
                                             int32_t textWidth, int32_t textHeight) const;
    std::unique_ptr<SIGNBOARD_TEXT> MakeCellText(const SIGNBOARD_AREA& cell, const char* faceName, int pointSize,
                                                 DWORD fontFlags, const char* text, COLORREF colour) const;
    void PurgeDeadTexts(SIGNBOARD_AREA& area);
    void DrawQuad(IDirect3DVertexBuffer9* vb, IDirect3DTexture9* texture, float bias) const;

    [[maybe_unused]] int32_t m_nKind; // kept as given; nothing reads it
    int32_t m_bTwoSided;
    COLORREF m_dwTextColour;
    SIGNBOARD_VERTEX m_Vertices[4];
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    D3DXMATRIX m_mWorld;
    D3DXMATRIX m_mTranslation, m_mRotX, m_mRotY, m_mRotZ;
    std::vector<std::unique_ptr<SIGNBOARD_AREA>> m_ScrollAreas;
    std::vector<std::unique_ptr<SIGNBOARD_AREA>> m_Cells;
    std::string m_strImageName;
};
