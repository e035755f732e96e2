#include "windows/missions/MissionHelpWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ImageCache.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/missions/MissionWindowHost.h"

#include <cstdio>

namespace
{
constexpr int kHelpWidth = 587;
constexpr int kHelpHeight = 294;
constexpr const char* kHelpArchives[3] = {"questnpc.tex", "questhelp.tex", "questtitle.tex"};

std::unique_ptr<CUIImage> HelpImage(const CUIWindow& window, const char* name)
{
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(window.FindImage(name));
    return image;
}

template <class F>
void ForEachHelpImage(std::unique_ptr<CUIImage>& title, std::unique_ptr<CUIImage>& background,
                      std::array<std::unique_ptr<CUIImage>, 4>* const (&buttons)[3], F&& f)
{
    for (auto* image : {&title, &background})
        if (*image) f(**image);
    for (auto* set : buttons)
        for (auto& image : *set)
            if (image) f(*image);
}
} // namespace

CMissionHelpWindow::CMissionHelpWindow(CSceneNode* owner)
{
    m_pParent = owner;
    Centre();
}

CMissionHelpWindow::~CMissionHelpWindow()
{
    CMissionHelpWindow::DeleteDeviceObjects();
}

void CMissionHelpWindow::Centre()
{
    m_nX = (MissionScreenWidth() - kHelpWidth) / 2;
    m_nY = (MissionScreenHeight() - kHelpHeight) / 2;
}

HRESULT CMissionHelpWindow::InitDeviceObjects()
{
    m_pTitle = HelpImage(*this, "mititle");
    m_pBackground = HelpImage(*this, "miback");
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "miok%d", state);
        m_pOk[state] = HelpImage(*this, name);
        std::snprintf(name, sizeof(name), "miprev%d", state);
        m_pPrevious[state] = HelpImage(*this, name);
        std::snprintf(name, sizeof(name), "minext%d", state);
        m_pNext[state] = HelpImage(*this, name);
    }
    for (auto& font : m_pFonts)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
    }
    for (int i = 0; i < 3; ++i)
    {
        m_pCaches[i] = std::make_unique<CUIImageCache>();
        m_pCaches[i]->LoadImages(kHelpArchives[i]);
    }
    Centre();
    return S_OK;
}

HRESULT CMissionHelpWindow::RestoreDeviceObjects()
{
    ForEachHelpImage(m_pTitle, m_pBackground, {&m_pOk, &m_pPrevious, &m_pNext},
                     [](CUIImage& image) { image.RestoreDeviceObjects(); });
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    for (auto& cache : m_pCaches)
        if (cache) cache->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CMissionHelpWindow::InvalidateDeviceObjects()
{
    ForEachHelpImage(m_pTitle, m_pBackground, {&m_pOk, &m_pPrevious, &m_pNext},
                     [](CUIImage& image) { image.InvalidateDeviceObjects(); });
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    for (auto& cache : m_pCaches)
        if (cache) cache->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CMissionHelpWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    m_pTitle.reset();
    m_pBackground.reset();
    for (auto* set : {&m_pOk, &m_pPrevious, &m_pNext})
        for (auto& image : *set)
            image.reset();
    for (auto& font : m_pFonts)
        if (font) font->DeleteDeviceObjects();
    for (auto& font : m_pFonts)
        font.reset();
    for (auto& cache : m_pCaches)
        if (cache) cache->DeleteDeviceObjects();
    for (auto& cache : m_pCaches)
        cache.reset();
    return S_OK;
}

void CMissionHelpWindow::Render()
{
    // Drawn only while shown, which nothing in the game asks for.
    if (!m_bShown) return;
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    DrawImageAt(m_pTitle.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
}
