/*
 * Keeps the war windows' pictures by entry name and their text in a growing pool of fonts, and
 * adds small helpers for formatting, wire fields and screen measures. A drawing pass starts with
 * Begin, after which each Draw takes the next font through Next, so the same line of a steady
 * layout meets the same font on every pass. Widths come from a separate measuring font made in
 * InitDeviceObjects, which therefore has to run before text is drawn or aligned.
 */
#include "windows/war/WarDrawing.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "interface/Interface.h"
#include "windows/war/WarWindowBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CWarImages::CWarImages() = default;

CWarImages::~CWarImages()
{
    CWarImages::InvalidateDeviceObjects();
}

bool CWarImages::Load(const CUIWindow& from, const std::string& name)
{
    // A name already held counts as found, so repeated loading neither reads the entry again nor
    // replaces a picture in use.
    if (m_Images.count(name)) return true;
    std::unique_ptr<CUIImage> image = MakeImage(from.FindImage(name));
    if (!image) return false;
    m_Images.emplace(name, std::move(image));
    return true;
}

void CWarImages::LoadRange(const CUIWindow& from, const char* format, int first, int last)
{
    for (int i = first; i <= last; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), format, i);
        Load(from, name);
    }
}

CUIImage* CWarImages::Get(std::string_view name) const
{
    // The map's transparent comparison lets a string_view be looked up without building a
    // std::string.
    auto it = m_Images.find(name);
    return it == m_Images.end() ? nullptr : it->second.get();
}

void CWarImages::Draw(std::string_view name, float x, float y) const
{
    DrawTinted(name, x, y, 0xFFFFFFFF);
}

void CWarImages::DrawTinted(std::string_view name, float x, float y, DWORD colour) const
{
    CUIImage* image = Get(name);
    if (!image) return;
    // The colour stays on the shared picture, so it is set at each draw; Draw passes white to
    // clear an earlier tint.
    image->SetColor(colour);
    DrawImageAt(image, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
}

int CWarImages::Width(std::string_view name) const
{
    const CUIImage* image = Get(name);
    return image ? image->GetImgWidth() : 0;
}

int CWarImages::Height(std::string_view name) const
{
    const CUIImage* image = Get(name);
    return image ? image->GetImgHeight() : 0;
}

HRESULT CWarImages::RestoreDeviceObjects()
{
    for (auto& [name, image] : m_Images) image->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CWarImages::InvalidateDeviceObjects()
{
    for (auto& [name, image] : m_Images) image->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWarImages::DeleteDeviceObjects()
{
    CWarImages::InvalidateDeviceObjects();
    m_Images.clear();
    return S_OK;
}

CWarTextLines::CWarTextLines(int pointSize, DWORD style, UINT textureWidth, UINT textureHeight)
    : m_nPointSize(pointSize), m_dwStyle(style), m_nTextureWidth(textureWidth), m_nTextureHeight(textureHeight)
{
}

CWarTextLines::~CWarTextLines()
{
    CWarTextLines::DeleteDeviceObjects();
}

HRESULT CWarTextLines::InitDeviceObjects()
{
    m_bInitialised = true;
    // Used only for GetTextExtent, so the restore and invalidate loops leave it out.
    m_pMeasure = std::make_unique<CTextureFont>(GetAppFontFaceName(), m_nPointSize, m_dwStyle, 0, m_nTextureWidth,
                                                m_nTextureHeight, 0, 0);
    m_pMeasure->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

HRESULT CWarTextLines::RestoreDeviceObjects()
{
    // Remembered for fonts that Next creates after this call.
    m_bRestored = true;
    for (auto& font : m_Fonts) font->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CWarTextLines::InvalidateDeviceObjects()
{
    m_bRestored = false;
    for (auto& font : m_Fonts) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWarTextLines::DeleteDeviceObjects()
{
    for (auto& font : m_Fonts) font->DeleteDeviceObjects();
    // m_nNext keeps its value here, so Begin must precede the first Draw that follows.
    m_Fonts.clear();
    if (m_pMeasure) m_pMeasure->DeleteDeviceObjects();
    m_pMeasure.reset();
    m_bInitialised = m_bRestored = false;
    return S_OK;
}

CTextureFont& CWarTextLines::Next()
{
    // The third Draw after Begin uses m_Fonts[2]; the pool grows only when a pass draws more lines
    // than the ones before it.
    if (m_nNext == m_Fonts.size())
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), m_nPointSize, m_dwStyle, 0, m_nTextureWidth,
                                                   m_nTextureHeight, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        // A font created in the middle of a pass has missed the window's restore and must catch up
        // here.
        if (m_bRestored) font->RestoreDeviceObjects();
        m_Fonts.push_back(std::move(font));
    }
    return *m_Fonts[m_nNext++];
}

void CWarTextLines::Draw(float x, float y, COLORREF colour, const std::string& text)
{
    if (!m_bInitialised) return;
    // Empty text takes a font too, so a line that goes blank does not shift the fonts of the lines
    // after it.
    CTextureFont& font = Next();
    m_Shown.push_back(text);
    if (!text.empty()) font.DrawText(x, y, colour, text.c_str());
}

int CWarTextLines::Width(const std::string& text)
{
    if (!m_pMeasure || text.empty()) return 0;
    SIZE size{};
    m_pMeasure->GetTextExtent(&size, text.c_str());
    return size.cx;
}

void CWarTextLines::DrawRight(float right, float y, COLORREF colour, const std::string& text)
{
    Draw(right - static_cast<float>(Width(text)), y, colour, text);
}

void CWarTextLines::DrawCentred(float centre, float y, COLORREF colour, const std::string& text)
{
    // Integer halving keeps the offset whole: a width of 51 moves the text left by 25.
    Draw(centre - static_cast<float>(Width(text) / 2), y, colour, text);
}

std::string WarFormat(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer results are cut to 1023 bytes plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

std::string FieldText(const void* field, size_t width)
{
    const char* text = static_cast<const char*>(field);
    // strnlen stops at width, since a full field has no terminating zero.
    return std::string(text, strnlen(text, width));
}

std::string ArenaDisplayName(const void* field, size_t width)
{
    std::string name = FieldText(field, width);
    name.resize(GbkLengthBeforeServerSuffix(name));
    return name;
}

std::string GroupedNumber(long long value)
{
    // 1234567 becomes "1,234,567".
    return InsertThousandsSeparators(std::to_string(value), 3, ',');
}

POINT WarUiPoint(LPARAM lParam)
{
    return UiPointOf(lParam);
}

POINT WarCursorPoint()
{
    return UiCursorPoint();
}

int WarScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

int WarScreenHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}
