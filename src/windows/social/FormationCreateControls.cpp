// The formation creation window's controls: its pictures, radios, lists and text boxes, drawn
// where it stands, and the clicks, keys and input method messages that change them.
#include "windows/social/FormationWindow.h"

#include "platform/Messages.h"
#include "ui/UiPosition.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <cstdio>

namespace
{
// Everything here works from the window's corner (m_nX, m_nY), which PlaceControls carries on to
// the two buttons and to m_Settings. WndProc sends mouse presses and releases to OnPress and
// OnRelease, and keys and text to m_Settings. List choices live twice, in m_Settings and in
// members, and ReadLists and WriteLists keep the two equal. InitDeviceObjects has to run first,
// because the buttons are hit-tested and drawn through m_pImages. A click on the create button
// fills m_Record before the question opens.
constexpr int kCreateTitleHeight = 20;
constexpr int kCreateAskBox = 0;
constexpr int kCreateClickSound = 55;
constexpr int kCreateRadioSize = 12;
constexpr int kCreateRadioSpacing = 60;

// The right and bottom edges are outside, so callers add 1 to take them in: a height of 20 + 1
// covers rows 0 to 20.
bool CreateHit(POINT at, int left, int top, int width, int height)
{
    return at.x >= left && at.x < left + width && at.y >= top && at.y < top + height;
}
} // namespace

void CFormationCreateWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_Settings.InitDeviceObjects(archiveOwner);
    WriteLists();
    PlaceControls();
}

void CFormationCreateWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_Settings.RestoreDeviceObjects();
    PlaceControls();
}

void CFormationCreateWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_Settings.InvalidateDeviceObjects();
}

void CFormationCreateWindow::DeleteDeviceObjects()
{
    // A null m_pImages afterwards turns WndProc and Render off.
    m_Settings.DeleteDeviceObjects();
    m_pImages.reset();
}

// Buttons and settings hold screen positions, so this must follow every change of the corner, or
// the controls stay behind while Render moves the background. A corner at (300, 158) puts the
// create button at (382, 584).
void CFormationCreateWindow::PlaceControls()
{
    m_CreateButton.x = m_nX + 82, m_CreateButton.y = m_nY + 426;
    m_CloseButton.x = m_nX + 149, m_CloseButton.y = m_nY + 426;
    m_Settings.Place(m_nX, m_nY);
}

// Needed after a press on a list, because FillPartyInfo and the shape picture read the members,
// not m_Settings.
void CFormationCreateWindow::ReadLists()
{
    m_nExperience = m_Settings.GetChoice(LIST_EXPERIENCE);
    m_nItems = m_Settings.GetChoice(LIST_ITEMS);
    m_nShape = m_Settings.GetChoice(LIST_SHAPE);
}

// The way back, needed after the members are set directly, as ResetDefaults does.
void CFormationCreateWindow::WriteLists()
{
    m_Settings.SetChoice(LIST_EXPERIENCE, m_nExperience);
    m_Settings.SetChoice(LIST_ITEMS, m_nItems);
    m_Settings.SetChoice(LIST_SHAPE, m_nShape);
}

// A mode other than 1 counts as 0, and going to 0 drops the typed password.
void CFormationCreateWindow::SelectJoinMode(int mode)
{
    m_nJoinMode = mode == 1 ? 1 : 0;
    if (m_nJoinMode == 0) m_Settings.ClearPassword();
}

void CFormationCreateWindow::EndTextEntry()
{
    m_Settings.EndTextEntry();
}

int CFormationCreateWindow::OnListPress(POINT at)
{
    // A distribution list closes the other one and leaves the shape list as it is; a shape list
    // hit does nothing further.
    if (m_Settings.PressDistributionLists(at) != LIST_NONE)
    {
        ReadLists();
        PlaceControls();
        return UI_MESSAGE_CONSUMED;
    }
    // Zero or less from PressList means the press missed, so OnPress goes on to the text boxes.
    if (m_Settings.PressList(LIST_SHAPE, at) <= 0) return UI_MESSAGE_NOT_CONSUMED;
    ReadLists();
    return UI_MESSAGE_CONSUMED;
}

int CFormationCreateWindow::OnPress(POINT at)
{
    // The title strip is tested first. The drag keeps the pointer's distance from the corner: a
    // press at (310, 165) with the corner at (300, 158) stores (10, 7), and moving to (350, 200)
    // puts the corner at (340, 193).
    if (CreateHit(at, m_nX, m_nY, WIDTH + 1, kCreateTitleHeight + 1))
    {
        m_bDragging = true;
        m_nDragX = at.x - m_nX;
        m_nDragY = at.y - m_nY;
        return UI_MESSAGE_CONSUMED;
    }
    if (m_CloseButton.Press(*m_pImages, at.x, at.y)) return UI_MESSAGE_CONSUMED;
    // While the shape list is open the create button is passed over, so the press can reach the
    // list.
    if (!m_Settings.IsListOpen(LIST_SHAPE) && m_CreateButton.Press(*m_pImages, at.x, at.y)) return UI_MESSAGE_CONSUMED;
    for (int mode = 0; mode < 2; ++mode)
        if (CreateHit(at, m_nX + 39 + kCreateRadioSpacing * mode, m_nY + 77, kCreateRadioSize, kCreateRadioSize))
        {
            SelectJoinMode(mode);
            return UI_MESSAGE_CONSUMED;
        }
    // The second pair only shows its state: a press on it changes nothing.
    for (int radio = 0; radio < 2; ++radio)
        if (CreateHit(at, m_nX + 39 + kCreateRadioSpacing * radio, m_nY + 249, kCreateRadioSize, kCreateRadioSize))
            return UI_MESSAGE_CONSUMED;
    if (OnListPress(at) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // The password box takes the keyboard only while joining needs a password.
    if (m_Settings.PressBox(at, m_nJoinMode == 1)) return UI_MESSAGE_CONSUMED;
    // A press on a bare part of the window is still taken, so it does not act on what lies behind.
    return CreateHit(at, m_nX, m_nY, WIDTH + 1, HEIGHT + 1) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CFormationCreateWindow::OnRelease(POINT at)
{
    // The release that ends a drag stops here and does not reach the buttons.
    if (m_bDragging)
    {
        m_bDragging = false;
        return UI_MESSAGE_CONSUMED;
    }
    if (m_CloseButton.Release(*m_pImages, at.x, at.y))
    {
        Show(0);
        Host().PlaySound(kCreateClickSound);
        return UI_MESSAGE_CONSUMED;
    }
    if (m_CreateButton.Release(*m_pImages, at.x, at.y))
    {
        // The record is a snapshot of this click: text typed while the question is open does not
        // change it. It is also rebuilt when no question follows.
        BuildFormationInfo();
        // A pilot already in a formation, or with the question already open, is not asked again.
        if (Host().OwnFormationRole() == 0 && !Host().IsMessageBoxOpen(kCreateAskBox))
            Host().OpenMessageBox("准备编队飞行吗?", kCreateAskBox, nullptr);
        Host().PlaySound(kCreateClickSound);
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CFormationCreateWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // The password box takes keys only while joining needs a password.
    if (msg == WM_KEYDOWN) return m_Settings.OnKeyMessage(msg, wParam, lParam, m_nJoinMode == 1);
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT at = UiCursorPoint();
        if (m_bDragging)
        {
            m_nX = at.x - m_nDragX;
            m_nY = at.y - m_nDragY;
            PlaceControls();
            return UI_MESSAGE_CONSUMED;
        }
        m_CloseButton.Hover(*m_pImages, at.x, at.y);
        m_CreateButton.Hover(*m_pImages, at.x, at.y);
        m_Settings.HoverLists(at);
        // The move is left unconsumed so that other windows can update their hover too.
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN: return OnPress(UiPointOf(lParam));
    case WM_LBUTTONUP: return OnRelease(UiPointOf(lParam));
    // Characters and the input method's messages go to the title box.
    default: return m_Settings.OnTextMessage(msg, wParam, lParam);
    }
}

void CFormationCreateWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    const auto at = [this](int dx, int dy, const char* picture)
    { m_pImages->Draw(picture, static_cast<float>(m_nX + dx), static_cast<float>(m_nY + dy)); };
    at(0, 0, "p_bk2");
    m_CloseButton.Draw(*m_pImages);
    m_CreateButton.Draw(*m_pImages);
    for (int mode = 0; mode < 2; ++mode)
        at(39 + kCreateRadioSpacing * mode, 77, m_nJoinMode == mode ? "radio_17a" : "radio_17b");
    at(41, 236, m_bVoiceChecked ? "radio_a" : "radio_b");
    // The second pair keeps its first radio checked.
    at(39, 249, "radio_17a");
    at(39 + kCreateRadioSpacing, 249, "radio_17b");
    m_Settings.RenderDistributionLists();
    // Shape 0 has no picture, and the picture numbers start at 0: shape 3 draws c_pf2.
    if (m_nShape >= 1 && m_nShape < SHAPE_COUNT)
    {
        char picture[16];
        std::snprintf(picture, sizeof(picture), "c_pf%d", m_nShape - 1);
        at(171, 343, picture);
    }
    // Show sets the offset from the voice volume: 50 gives 50 * 65 / 100 = 32, so the knob is
    // drawn 94 pixels from the left edge.
    at(62 + m_nKnobOffset, 294, "scrl_b");
    // Drawn after the shape picture and the knob, so that an open list covers them.
    m_Settings.RenderShapeList();
    m_Settings.RenderBoxes();
}

void CFormationCreateWindow::Tick()
{
    if (m_bShown) m_Settings.TickPasswordBox();
}
