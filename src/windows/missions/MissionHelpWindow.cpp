/*
 * Builds a centred picture panel and draws its frame and title. InitDeviceObjects fills the child
 * slots and calls Centre, whose corner Render uses as the origin of both pictures.
 */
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
} // namespace

CMissionHelpWindow::CMissionHelpWindow(CSceneNode* owner)
{
    m_pParent = owner;
    Centre();
}

// The pictures, fonts and picture caches go with the window as its children.
CMissionHelpWindow::~CMissionHelpWindow() = default;

void CMissionHelpWindow::Centre()
{
    // On a 1024 x 768 screen the corner is (218, 237).
    m_nX = (MissionScreenWidth() - kHelpWidth) / 2;
    m_nY = (MissionScreenHeight() - kHelpHeight) / 2;
}

HRESULT CMissionHelpWindow::InitDeviceObjects()
{
    const auto picture = [this](CUIImage*& slot, const char* name)
    {
        // A filled slot keeps its child and only takes the image data again, so a repeated call
        // adds no second child.
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
    };
    picture(m_pTitle, "mititle");
    picture(m_pBackground, "miback");
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        // The state digit ends the name, from "miok0" to "miok3".
        std::snprintf(name, sizeof(name), "miok%d", state);
        picture(m_pOk[state], name);
        std::snprintf(name, sizeof(name), "miprev%d", state);
        picture(m_pPrevious[state], name);
        std::snprintf(name, sizeof(name), "minext%d", state);
        picture(m_pNext[state], name);
    }
    for (CTextureFont*& font : m_pFonts)
        if (!font) font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 256, 32, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        if (!m_pCaches[i]) m_pCaches[i] = AddNewChild<CUIImageCache>();
        m_pCaches[i]->LoadImages(kHelpArchives[i]);
    }
    // The constructor centred for the screen size of that moment; this follows the size at device
    // creation.
    Centre();
    return CUIWindow::InitDeviceObjects();
}

void CMissionHelpWindow::Render()
{
    // Drawn only while shown, which nothing in the game asks for.
    if (!m_bShown) return;
    DrawImageAt(m_pBackground, static_cast<float>(m_nX), static_cast<float>(m_nY));
    DrawImageAt(m_pTitle, static_cast<float>(m_nX), static_cast<float>(m_nY));
}
