/*
 * Lets the player edit ten open-or-closed choices and packs them into one option word for the
 * owner. Show reads the owner's word into m_nChoices, mouse presses change that array, and
 * releasing OK builds a word from it and sends it. Drawing and hit testing share the same column
 * and row constants, so the radios react where they are seen. Buttons hold absolute positions, so
 * a change of m_nX or m_nY has to be followed by Layout. Without the picture set the window
 * neither draws nor handles messages.
 */
#include "windows/social/InfoOpenWindow.h"

#include "faces/UiServices.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/UiPosition.h"

namespace
{
constexpr const char* kInfoOpenBackground = "openbk";
constexpr const char* kInfoOpenRadioOff = "radio_17b";
constexpr const char* kInfoOpenRadioOn = "radio_17a";
// The radio columns of each group: open, then closed.
constexpr int kInfoOpenRadioX[2][2] = {{92, 158}, {309, 375}};
constexpr int kInfoOpenFirstRow = 68;
constexpr int kInfoOpenRowStep = 25;
// Bit of an item closed in a group: the right group's bits 0 to 4, the left group's 8 to 12.
constexpr int kInfoOpenGroupShift[2] = {8, 0};

int InfoOpenScreenWidth()
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    // A width of 0 falls back to 1024, so positions can be worked out before a back buffer size is
    // known.
    return width > 0 ? width : 1024;
}

int InfoOpenScreenHeight()
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}
} // namespace

CInfoOpenWindow::CInfoOpenWindow(IInfoOpenOwner& owner) : m_Owner(owner)
{
    // Starts with all items open, which is also what LoadChoices makes of a word of 0.
    for (auto& group : m_nChoices) group.fill(1);
}

CInfoOpenWindow::~CInfoOpenWindow() = default;

HRESULT CInfoOpenWindow::InitDeviceObjects()
{
    m_nX = m_Owner.GetPosition().x + 230;
    m_nY = InfoOpenScreenHeight() / 2 - 119;
    // The test keeps a repeated init from adding a second picture set as a child.
    if (!m_pImages) m_pImages = AddNewChild<CSocialImages>(*this);
    m_pImages->Get(kInfoOpenBackground);
    for (const SOCIAL_BUTTON* button : {&m_CancelButton, &m_OkButton, &m_CloseButton})
        for (const char* image : button->images) m_pImages->Get(image);
    m_pImages->Get(kInfoOpenRadioOff);
    m_pImages->Get(kInfoOpenRadioOn);
    return S_OK;
}

HRESULT CInfoOpenWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    Layout();
    return S_OK;
}

HRESULT CInfoOpenWindow::DeleteDeviceObjects()
{
    if (m_pImages) RemoveChild(m_pImages);
    // Render and WndProc test this pointer, so it must not outlive the removed child.
    m_pImages = nullptr;
    return S_OK;
}

void CInfoOpenWindow::Layout()
{
    m_CancelButton.x = m_nX + 236;
    m_CancelButton.y = m_nY + 211;
    m_OkButton.x = m_nX + 169;
    m_OkButton.y = m_nY + 211;
    m_CloseButton.x = m_nX + 458;
    m_CloseButton.y = m_nY + 5;
}

void CInfoOpenWindow::LoadChoices()
{
    const uint32_t word = m_Owner.OwnInfoOption();
    // The bit means closed while the array holds 1 for open, hence the inversion. A word of 0x0401
    // has bits 10 and 0 set: left item 2 and right item 0 become 0, the other eight 1.
    for (int group = 0; group < 2; ++group)
        for (int item = 0; item < ITEM_COUNT; ++item)
            m_nChoices[group][item] = (word >> (kInfoOpenGroupShift[group] + item)) & 1 ? 0 : 1;
}

uint32_t CInfoOpenWindow::BuildOptions() const
{
    // Starts from the mentor bit alone, not the whole old word: the loop only sets bits, so a
    // closed bit carried over could not be opened again. Closing left item 2 and right item 3
    // gives 0x0400 | 0x0008 = 0x0408, plus 0x2000 if the mentor bit was set.
    uint32_t word = m_Owner.OwnInfoOption() & SECRET_BIT;
    for (int group = 0; group < 2; ++group)
        for (int item = 0; item < ITEM_COUNT; ++item)
            if (m_nChoices[group][item] == 0) word |= 1u << (kInfoOpenGroupShift[group] + item);
    return word;
}

void CInfoOpenWindow::SendOptions()
{
    m_Owner.SendInfoOption(BuildOptions());
}

void CInfoOpenWindow::Show(int show, int placement)
{
    m_bVisible = show != 0;
    // Ends a drag that was under way when the window was hidden, so that it does not follow the
    // mouse on reopening.
    m_bDragging = false;
    if (!m_bVisible) return;
    m_nX = placement ? InfoOpenScreenWidth() - 695 : m_Owner.GetPosition().x + 230;
    // 119 is half of HEIGHT, which centres the window vertically: a 768-pixel screen gives a top
    // of 265.
    m_nY = InfoOpenScreenHeight() / 2 - 119;
    // Reading the word again drops edits that were left unsent when the dialog was last hidden.
    LoadChoices();
    Layout();
}

void CInfoOpenWindow::Render()
{
    if (!m_bVisible || !m_pImages) return;
    m_pImages->Draw(kInfoOpenBackground, static_cast<float>(m_nX), static_cast<float>(m_nY));
    m_CancelButton.Draw(*m_pImages);
    m_CloseButton.Draw(*m_pImages);
    m_OkButton.Draw(*m_pImages);
    for (int group = 0; group < 2; ++group)
        for (int item = 0; item < ITEM_COUNT; ++item)
            for (int which = 0; which < 2; ++which)
            {
                // The first of a pair is checked for an open item, the second for a closed one.
                const bool checked = (m_nChoices[group][item] == 1) == (which == 0);
                m_pImages->Draw(checked ? kInfoOpenRadioOn : kInfoOpenRadioOff,
                                static_cast<float>(m_nX + kInfoOpenRadioX[group][which]),
                                static_cast<float>(m_nY + kInfoOpenFirstRow + kInfoOpenRowStep * item));
            }
}

bool CInfoOpenWindow::RadioAt(int px, int py, int& group, int& item, int& which)
{
    // The size of the unchecked picture serves for both states. The loops run on the caller's
    // variables, so a hit leaves them at the radio found, while a miss leaves them past the end
    // (2, 5, 2) and unfit as indexes.
    const int width = m_pImages->Width(kInfoOpenRadioOff), height = m_pImages->Height(kInfoOpenRadioOff);
    for (group = 0; group < 2; ++group)
        for (item = 0; item < ITEM_COUNT; ++item)
            for (which = 0; which < 2; ++which)
            {
                const int left = m_nX + kInfoOpenRadioX[group][which];
                // Item 3, for example, has its row at 68 + 25 * 3 = 143 pixels below the window's
                // top.
                const int top = m_nY + kInfoOpenFirstRow + kInfoOpenRowStep * item;
                if (px >= left && px <= left + width && py >= top && py <= top + height) return true;
            }
    return false;
}

int CInfoOpenWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bVisible || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    if (msg == WM_KEYDOWN)
    {
        if (wParam != VK_ESCAPE) return UI_MESSAGE_NOT_CONSUMED;
        Show(0, 0);
        return UI_MESSAGE_CONSUMED;
    }
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT at = UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // The anchor is the grab point within the window: a press at (310, 205) on a window at
            // (300, 200) stores (10, 5), and moving to (400, 300) puts the window at (390, 295).
            m_nX = px - m_nAnchorX;
            m_nY = py - m_nAnchorY;
            Layout();
            return UI_MESSAGE_CONSUMED;
        }
        for (SOCIAL_BUTTON* button : {&m_CancelButton, &m_OkButton, &m_CloseButton}) button->Hover(*m_pImages, px, py);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // The close button lies inside the title strip, so it has to be tried before the drag
        // test, which would otherwise take its press.
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (px >= m_nX && px <= m_nX + WIDTH && py >= m_nY && py <= m_nY + TITLE_HEIGHT)
        {
            m_bDragging = true;
            m_nAnchorX = px - m_nX;
            m_nAnchorY = py - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        // Kept in a variable so that both buttons are given the press, whatever the first one
        // answers.
        const bool ok = m_OkButton.Press(*m_pImages, px, py);
        if (m_CancelButton.Press(*m_pImages, px, py) || ok) return UI_MESSAGE_CONSUMED;
        int group = 0, item = 0, which = 0;
        if (RadioAt(px, py, group, item, which))
        {
            m_nChoices[group][item] = which == 0 ? 1 : 0;
            return UI_MESSAGE_CONSUMED;
        }
        // A press on a blank part of the window is consumed too, so it is not passed on as
        // unhandled.
        const bool inside = px >= m_nX && px <= m_nX + WIDTH && py >= m_nY && py <= m_nY + HEIGHT;
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    // Only WM_LBUTTONUP gets here, as the filter above the switch lets through just three
    // messages.
    default:
        // The release that ends a drag is used up here, before the buttons can see it.
        if (m_bDragging)
        {
            m_bDragging = false;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CancelButton.Release(*m_pImages, px, py) || m_CloseButton.Release(*m_pImages, px, py))
        {
            Show(0, 0);
            m_Owner.PlayClickSound();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_OkButton.Release(*m_pImages, px, py))
        {
            // Sending does not hide the dialog; the choices stay on show as they are.
            SendOptions();
            m_Owner.PlayClickSound();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
