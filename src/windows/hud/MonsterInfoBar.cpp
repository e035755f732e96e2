/*
 * Shows the locked target's name at the top centre of the screen, and for a monster its health as
 * well. The setters only store texts, ratio and mode; the mode then decides what Render and
 * DrawText put out, so they may be called in any order before a frame. Pictures come from Render
 * and the text line from DrawText, so the owner has to call both. InitDeviceObjects must run
 * before RestoreDeviceObjects, which places the pictures it made.
 */
#include "windows/hud/MonsterInfoBar.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace
{
constexpr DWORD kInfoBarTextColour = 0xDEDEDE;
constexpr float kInfoBarTextY = 23.0f;

int InfoBarScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}
} // namespace

CMonsterInfoBar::CMonsterInfoBar() = default;

// The fonts and pictures go with the bar as its children.
CMonsterInfoBar::~CMonsterInfoBar() = default;

HRESULT CMonsterInfoBar::InitDeviceObjects()
{
    for (CTextureFont** font : {&m_pMonsterFont, &m_pCraftFont})
        if (!*font) *font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 256, 32, 0, 0);
    for (auto [slot, name] : {std::pair{&m_pBackground, "Minfba"}, std::pair{&m_pHealthFill, "Monbar"}})
    {
        // A repeated create keeps the child it has but looks its picture up again.
        if (!*slot) *slot = AddNewChild<CUIImage>();
        (*slot)->SetImageData(FindImage(name));
    }
    return CUIWindow::InitDeviceObjects();
}

HRESULT CMonsterInfoBar::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    const int width = InfoBarScreenWidth();
    // Centred in whole pixels: at a width of 1024 the background starts at 435 and the fill at
    // 449. The guard above means a new screen size takes effect only after an invalidate.
    if (m_pBackground) m_pBackground->Move(static_cast<float>((width - BAR_WIDTH) / 2), 22.0f);
    if (m_pHealthFill) m_pHealthFill->Move(static_cast<float>((width - FILL_WIDTH) / 2), 25.0f);
    m_bRestored = 1;
    return S_OK;
}

HRESULT CMonsterInfoBar::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CMonsterInfoBar::DeleteDeviceObjects()
{
    CUIWindow::DeleteDeviceObjects();
    for (CSceneNode* child : std::initializer_list<CSceneNode*>{m_pMonsterFont, m_pCraftFont, m_pBackground, m_pHealthFill})
        RemoveChild(child);
    m_pMonsterFont = m_pCraftFont = nullptr;
    m_pBackground = m_pHealthFill = nullptr;
    return S_OK;
}

int CMonsterInfoBar::GetFillWidth() const
{
    // Truncates: a ratio of 0.5 gives 62 of 125 pixels, and one below 0.008 gives 0.
    return static_cast<int>(std::clamp(m_fHpRatio, 0.0f, 1.0f) * FILL_WIDTH);
}

void CMonsterInfoBar::Render()
{
    if (m_nMode == MODE_HIDDEN) return;
    if (m_pBackground) m_pBackground->Render();
    if (m_nMode != MODE_MONSTER || !m_pHealthFill) return;
    // At no health only the background shows.
    if (const int width = GetFillWidth(); width > 0)
    {
        m_pHealthFill->SetRect(0, 0, width, 9);
        m_pHealthFill->Render();
    }
}

void CMonsterInfoBar::DrawText()
{
    // The hidden mode and unknown values get no font, so nothing is drawn.
    CTextureFont* font = m_nMode == MODE_MONSTER ? m_pMonsterFont
                         : m_nMode == MODE_CRAFT ? m_pCraftFont
                                                 : nullptr;
    if (!font) return;
    const char* text = m_nMode == MODE_MONSTER ? m_szMonsterText : m_szCraftText;
    SIZE extent{};
    font->GetTextExtent(&extent, text);
    const int x = InfoBarScreenWidth() / 2 - extent.cx / 2;
    font->DrawText(static_cast<float>(x), kInfoBarTextY, kInfoBarTextColour, text);
}

int CMonsterInfoBar::SetMonsterText(const char* text)
{
    CopyGbkText(m_szMonsterText, sizeof(m_szMonsterText), text ? text : "");
    return static_cast<int>(std::strlen(m_szMonsterText)) + 1;
}

void CMonsterInfoBar::SetCraftName(const char* name)
{
    CopyGbkText(m_szCraftText, sizeof(m_szCraftText), name ? name : "");
    // The display form is made from the stored, already cut name.
    CopyGbkText(m_szCraftText, sizeof(m_szCraftText), GetAppDisplayName(m_szCraftText));
}
