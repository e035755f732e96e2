/*
 * Lets the player edit the graphics options on a private copy and store them only on confirmation.
 * ShowWindow copies the system options into m_Working, the lists and the check box change that
 * copy, and UpdateControls shows it again after each change. ApplyOptions writes the copy back and
 * saves it, while closing merely hides the window, so the next opening overwrites unconfirmed
 * changes. Layout places the controls relative to m_nX and m_nY and runs on every restore.
 */
#include "windows/select/GraphicsOptionWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/ToggleButtons.h"
#include "ui/UIImage.h"
#include "windows/OptionLists.h"

#include <cstdio>

namespace
{
constexpr DWORD kGraphicsResolutionColour = 0xFFFFFF;

// Takes the two halves of lParam as signed 16-bit values, so a position left of or above the
// window stays negative: 0xFFFF becomes -1, not 65535.
POINT GraphicsPoint(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}
} // namespace

// The position is computed once. If the back buffer changes size, this object stays where it was;
// a new one has to be made to be centred again.
CGraphicsOptionWindow::CGraphicsOptionWindow()
    : m_nX((static_cast<int>(GetAppBackBufferWidth()) - GRAPHICS_OPTION_WIDTH) / 2),
      m_nY((static_cast<int>(GetAppBackBufferHeight()) - GRAPHICS_OPTION_HEIGHT) / 2)
{
}

CGraphicsOptionWindow::~CGraphicsOptionWindow()
{
    CGraphicsOptionWindow::DeleteDeviceObjects();
}

HRESULT CGraphicsOptionWindow::InitDeviceObjects()
{
    m_pBackground = MakeImage(FindImage("SelOptBG"));
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 128, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    // The four pictures of a button share a base name and differ in a final digit, passed in the
    // order 3, 1, 0, 2 that SetSelectImages expects here. The joined strings are temporaries that
    // live only until that call returns.
    const auto makeButton = [](const char* name) {
        auto button = std::make_unique<CUIImageButton>();
        const std::string base = name;
        button->SetSelectImages((base + "3").c_str(), (base + "1").c_str(), (base + "0").c_str(), (base + "2").c_str());
        return button;
    };
    m_pResetButton = makeButton("SelOptRS");
    m_pOkButton = makeButton("SelOptOK");
    m_pCloseButton = makeButton("SelOptClo");
    m_pLowSpecBox = std::make_unique<CCheckBox>();
    m_pLowSpecBox->SetImages("radio_b", "radio_a");
    // Each list is filled before UpdateControls runs below, since that call selects entries in
    // them.
    for (int list = 0; list < OPTION_GRAPHICS_LIST_COUNT; ++list)
    {
        m_pLists[list] = std::make_unique<CDropDownList>("cbopa", "s_combo");
        m_pLists[list]->InitSelectDeviceObjects();
        FillOptionList(*m_pLists[list], list);
    }
    // Shows whatever m_Working holds at this point; the system options are copied in only when the
    // window is shown.
    UpdateControls();
    return S_OK;
}

HRESULT CGraphicsOptionWindow::RestoreDeviceObjects()
{
    if (m_pBackground) m_pBackground->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    for (CUIWindow* control : {static_cast<CUIWindow*>(m_pResetButton.get()), static_cast<CUIWindow*>(m_pOkButton.get()),
                               static_cast<CUIWindow*>(m_pCloseButton.get()),
                               static_cast<CUIWindow*>(m_pLowSpecBox.get())})
        if (control) control->RestoreDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->RestoreDeviceObjects();
    // Positions are set again after every restore, when all controls that exist have their device
    // objects back.
    Layout();
    return S_OK;
}

HRESULT CGraphicsOptionWindow::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    for (CUIWindow* control : {static_cast<CUIWindow*>(m_pResetButton.get()), static_cast<CUIWindow*>(m_pOkButton.get()),
                               static_cast<CUIWindow*>(m_pCloseButton.get()),
                               static_cast<CUIWindow*>(m_pLowSpecBox.get())})
        if (control) control->InvalidateDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CGraphicsOptionWindow::DeleteDeviceObjects()
{
    // Everything is invalidated before anything is freed. The method may run twice, as each member
    // is checked before use and is null after the first pass.
    InvalidateDeviceObjects();
    m_pBackground.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    // Iterates over the addresses of the owning pointers, so that reset empties the members
    // themselves.
    for (auto* button : {&m_pResetButton, &m_pOkButton, &m_pCloseButton})
        if (*button)
        {
            (*button)->DeleteDeviceObjects();
            button->reset();
        }
    if (m_pLowSpecBox) m_pLowSpecBox->DeleteDeviceObjects();
    m_pLowSpecBox.reset();
    for (auto& list : m_pLists)
        if (list)
        {
            list->DeleteDeviceObjects();
            list.reset();
        }
    return S_OK;
}

// All offsets count from the window's top left corner. Controls that were not made are skipped.
void CGraphicsOptionWindow::Layout()
{
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    if (m_pResetButton) m_pResetButton->SetBtnPosition(x + 102, y + 216);
    if (m_pOkButton) m_pOkButton->SetBtnPosition(x + 168, y + 216);
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(x + 234, y + 216);
    if (m_pLowSpecBox) m_pLowSpecBox->SetPosition(x + 336, y + 185, 60);
    for (int n = 0; n < OPTION_GRAPHICS_LIST_COUNT; ++n)
        if (m_pLists[n])
        {
            // Rows are 20 pixels apart. The drop-down area starts where the 17 pixel button ends
            // (46 + 17 = 63), so the second list has its button at 66 and its entries from 83. The
            // entries are inset by 6 pixels: 285 against 279.
            m_pLists[n]->SetButtonRect(m_nX + 279, m_nY + 46 + 20 * n, 70, 17);
            m_pLists[n]->SetListRect(m_nX + 279, m_nY + 63 + 20 * n, 70, 13);
            m_pLists[n]->SetItemRect(m_nX + 285, m_nY + 63 + 20 * n, 70, 13);
        }
}

// Showing takes a fresh copy of the system options; if there are none, the earlier working copy
// stays. Hiding leaves the copy alone and stores nothing.
int CGraphicsOptionWindow::ShowWindow(int show)
{
    m_bShown = show ? TRUE : FALSE;
    if (show)
    {
        if (g_pSystemOption) m_Working = *g_pSystemOption;
        UpdateControls();
    }
    return m_bShown;
}

// Carries the working copy to the controls, the opposite direction to ReadLists. Stored values and
// list positions are different things, so OptionListIndex translates between them. The resolution
// text is also rebuilt here from the current back buffer, for example 1024*768.
void CGraphicsOptionWindow::UpdateControls()
{
    for (int list = 0; list < OPTION_GRAPHICS_LIST_COUNT; ++list)
        if (m_pLists[list])
        {
            m_pLists[list]->SetSelected(OptionListIndex(list, OptionListField(m_Working, list)));
            m_pLists[list]->UpdateSelected();
        }
    if (m_pLowSpecBox) m_pLowSpecBox->SetChecked(m_Working.nHideObjectKind10);
    const unsigned width = GetAppBackBufferWidth(), height = GetAppBackBufferHeight();
    if (IsAppWindowed())
        std::snprintf(m_szResolution, sizeof(m_szResolution), "%u*%u%s", width, height, "(窗口)");
    else
        std::snprintf(m_szResolution, sizeof(m_szResolution), "%u*%u", width, height);
}

// OptionListField yields a reference into the working copy, so the assignment writes the option
// that belongs to the list. A list that does not exist leaves its option unchanged.
void CGraphicsOptionWindow::ReadLists()
{
    for (int list = 0; list < OPTION_GRAPHICS_LIST_COUNT; ++list)
        if (m_pLists[list]) OptionListField(m_Working, list) = OptionListValue(list, m_pLists[list]->GetSelected());
}

void CGraphicsOptionWindow::ToggleLowSpecMode()
{
    // Unlike the in-game window, turning it off again leaves the levels at 0.
    m_Working.nHideObjectKind10 = m_Working.nHideObjectKind10 ? 0 : 1;
    // Switching the mode on overwrites the detail levels in the working copy, and the lists show
    // this once UpdateControls has run.
    if (m_Working.nHideObjectKind10) ZeroDetailLevels(m_Working);
    UpdateControls();
}

// Changes the working copy only, so a reset still has to be confirmed to take effect. Glow and
// blur are cleared only when a preset was applied for this graphics class; brightness is cleared
// regardless.
void CGraphicsOptionWindow::ResetOptions()
{
    m_Working.nBrightness = 0;
    if (ApplyDetailPreset(m_Working, GetAppGraphicsClass()))
    {
        m_Working.nGlowLevel = 0;
        m_Working.nBlurLevel = 0;
    }
    UpdateControls();
}

void CGraphicsOptionWindow::ApplyOptions()
{
    if (!g_pSystemOption) return;
    // The comparison has to come before the copy below, after which both values are equal and the
    // change could no longer be noticed.
    if (m_Working.nHideObjectKind10 != g_pSystemOption->nHideObjectKind10) AppRestoreScene();
    *g_pSystemOption = m_Working;
    UpdateControls();
    if (g_pInterface) g_pInterface->SaveOptionFile();
}

void CGraphicsOptionWindow::Render()
{
    if (!m_bShown) return;
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    for (CUIWindow* control : {static_cast<CUIWindow*>(m_pResetButton.get()), static_cast<CUIWindow*>(m_pOkButton.get()),
                               static_cast<CUIWindow*>(m_pCloseButton.get()),
                               static_cast<CUIWindow*>(m_pLowSpecBox.get())})
        if (control) control->Render();
    if (m_pFont)
    {
        SIZE extent{};
        m_pFont->GetTextExtent(&extent, m_szResolution);
        // Right-aligns the text so that it ends 355 pixels from the window's left edge: a text 80
        // pixels wide starts at 275.
        m_pFont->DrawText(static_cast<float>(m_nX + 355 - extent.cx), static_cast<float>(m_nY + 25),
                          kGraphicsResolutionColour, m_szResolution);
    }
    CDropDownList* open = nullptr;
    for (auto& list : m_pLists)
    {
        if (!list) continue;
        // The first open list is held back and drawn after the loop; any others are drawn in their
        // turn.
        if (list->IsOpen() && !open)
            open = list.get();
        else
            list->Render();
    }
    // The open list's entries lie above the other lists.
    if (open) open->Render();
}

// Handles only mouse moves and left-button messages inside the window's rectangle, and consumes
// all of those, even on empty background. Everything else is left to the caller, including a
// button release outside the rectangle.
int CGraphicsOptionWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = GraphicsPoint(lParam);
    if (!PointInRect(point.x, point.y, m_nX, m_nY, GRAPHICS_OPTION_WIDTH, GRAPHICS_OPTION_HEIGHT))
        return UI_MESSAGE_NOT_CONSUMED;
    CUIImageButton* buttons[3] = {m_pResetButton.get(), m_pOkButton.get(), m_pCloseButton.get()};
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Every button and list hears of the move, not just the one under the mouse, so that one
        // the mouse has left can learn of it.
        for (CUIImageButton* button : buttons)
            if (button) button->OnMouseMove(point.x, point.y);
        for (auto& list : m_pLists)
            if (list) list->OnMouseMove(point.x, point.y);
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
        // A press only informs the buttons; their actions follow on release. The check box and the
        // lists act on the press itself.
        for (CUIImageButton* button : buttons)
            if (button) button->OnLButtonDown(point.x, point.y);
        if (m_pLowSpecBox && m_pLowSpecBox->HitTest(point.x, point.y))
        {
            ToggleLowSpecMode();
            return UI_MESSAGE_CONSUMED;
        }
        for (auto& list : m_pLists)
        {
            // A result of -1 means the click did not concern this list. The first list that
            // answers otherwise ends the search, so entries that drop over a later list do not
            // pass the click on to it.
            if (!list || list->OnClick(point.x, point.y) == -1) continue;
            // At most the clicked list stays open. Its choice is then read into the working copy
            // before UpdateControls writes that copy back to the controls; in the other order the
            // choice would be lost.
            for (auto& other : m_pLists)
                if (other && other != list) other->SetOpen(0);
            ReadLists();
            UpdateControls();
            break;
        }
        return UI_MESSAGE_CONSUMED;
    default:
        // Only a left-button release gets here, as the filter above admits three messages. The
        // chain stops at the first button that reports a completed click, so one release triggers
        // one action.
        if (m_pCloseButton && m_pCloseButton->OnLButtonUp(point.x, point.y))
            ShowWindow(0);
        else if (m_pOkButton && m_pOkButton->OnLButtonUp(point.x, point.y))
        {
            // The options are stored before the window is hidden, the one difference from the
            // close button.
            ApplyOptions();
            ShowWindow(0);
        }
        else if (m_pResetButton && m_pResetButton->OnLButtonUp(point.x, point.y))
            ResetOptions();
        return UI_MESSAGE_CONSUMED;
    }
}
