#pragma once
// Pictures and text lines of the war windows. A window loads its pictures by entry name from its
// archive once and draws them by name; its text is drawn through a set of texture fonts handed
// out in drawing order, so that each line shown keeps a font of its own and is drawn into its
// texture again only when it changes. A window keeps both as its child nodes
// (CSceneNode::AddNewChild), so its device calls reach them through the scene node's forwarding.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTextureFont;
class CUIImage;
class CUIWindow;

using COLORREF = DWORD; // 0x00BBGGRR

class CWarImages : public CSceneNode
{
public:
    CWarImages();
    ~CWarImages() override;

    // From the window's archive; a missing entry is left out (nothing is drawn for it). Returns
    // whether it was found.
    bool Load(const CUIWindow& from, const std::string& name);
    // Loads printf-style names "<format>" with every number of first..last.
    void LoadRange(const CUIWindow& from, const char* format, int first, int last);
    CUIImage* Get(std::string_view name) const;
    // Whole pixels; nothing for a missing picture.
    void Draw(std::string_view name, float x, float y) const;
    void DrawTinted(std::string_view name, float x, float y, DWORD colour) const;
    int Width(std::string_view name) const;
    int Height(std::string_view name) const;

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Releases the pictures; the next InitDeviceObjects of the window loads them again.
    HRESULT DeleteDeviceObjects() override;

private:
    std::map<std::string, std::unique_ptr<CUIImage>, std::less<>> m_Images;
};

class CWarTextLines : public CSceneNode
{
public:
    // The application's face at that height; style bit 0 bold.
    CWarTextLines(int pointSize, DWORD style, UINT textureWidth, UINT textureHeight);
    ~CWarTextLines() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // Starts a drawing pass: the fonts are handed out again from the first.
    void Begin()
    {
        m_nNext = 0;
        m_Shown.clear();
    }
    void Draw(float x, float y, COLORREF colour, const std::string& text);
    void DrawRight(float right, float y, COLORREF colour, const std::string& text);
    void DrawCentred(float centre, float y, COLORREF colour, const std::string& text);
    int Width(const std::string& text);

    // The texts drawn in the last pass, in order (what a player reads on the window).
    const std::vector<std::string>& Shown() const { return m_Shown; }

private:
    CTextureFont& Next();

    int m_nPointSize;
    DWORD m_dwStyle;
    UINT m_nTextureWidth, m_nTextureHeight;
    bool m_bInitialised = false;
    bool m_bRestored = false;
    size_t m_nNext = 0;
    std::vector<std::unique_ptr<CTextureFont>> m_Fonts;
    std::unique_ptr<CTextureFont> m_pMeasure;
    std::vector<std::string> m_Shown;
};

// printf into a std::string.
std::string WarFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fixed text field of the wire: at most width bytes up to its first zero.
std::string FieldText(const void* field, size_t width);
// An arena name without its backslash and server suffix.
std::string ArenaDisplayName(const void* field, size_t width);
// "%d" with a comma every three digits.
std::string GroupedNumber(long long value);
