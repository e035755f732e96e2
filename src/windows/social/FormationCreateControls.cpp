// The formation creation window's controls: its pictures, radios, lists and text boxes, drawn
// where it stands, and the clicks, keys and input method messages that change them.
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/EditBox.h"
#include "ui/ImeEditBox.h"
#include "ui/UiPosition.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/FormationChoices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kCreateTitleHeight = 20;
constexpr int kCreateAskBox = 0;
constexpr int kCreateClickSound = 55;
// The boxes' font and line height.
constexpr int kCreateBoxPoint = 9;
constexpr int kCreateBoxHeight = 16;
constexpr int kCreateRadioSize = 12;
constexpr int kCreateRadioSpacing = 60;
constexpr int kCreateListWidth = 110;
constexpr int kCreateListHeight = 17;
constexpr int kCreateEntryHeight = 13;

// Each box's place from the corner and its width: title, password, minimum and maximum level.
struct CREATE_BOX_PLACE
{
    int dx, dy, width;
};
constexpr CREATE_BOX_PLACE kCreateBoxes[4] = {{97, 37, 150}, {124, 117, 50}, {124, 135, 40}, {184, 135, 40}};

// Each list's head from the corner: experience, items, shape.
struct CREATE_LIST_PLACE
{
    int dx, dy;
};
constexpr CREATE_LIST_PLACE kCreateLists[3] = {{138, 176}, {138, 194}, {22, 335}};
constexpr int kCreateShapeList = 2;

bool CreateHit(POINT at, int left, int top, int width, int height)
{
    return at.x >= left && at.x < left + width && at.y >= top && at.y < top + height;
}

bool IsTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

void CFormationCreateWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
    {
        // The title stays one line, showing its end when it is wider than the box.
        const int tailMode = box == BOX_TITLE ? 1 : 0;
        Box(box)->Create(kCreateBoxPoint, 0, 0, kCreateBoxes[box].width, 0, kCreateBoxHeight, tailMode, 0);
    }
    for (int list = 0; list < 3; ++list)
    {
        m_pLists[list] = std::make_unique<CDropDownList>("c_cc", "c_ccbk");
        m_pLists[list]->SetGameData(archiveOwner.GetGameData());
        m_pLists[list]->InitDeviceObjects();
        for (int i = 0; i < kFormationChoices[list].count; ++i) m_pLists[list]->AddItem(kFormationChoices[list].names[i]);
    }
    WriteLists();
    PlaceControls();
}

void CFormationCreateWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->RestoreDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->RestoreDeviceObjects();
    PlaceControls();
}

void CFormationCreateWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->InvalidateDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->InvalidateDeviceObjects();
}

void CFormationCreateWindow::DeleteDeviceObjects()
{
    for (auto& list : m_pLists)
    {
        if (list) list->DeleteDeviceObjects();
        list.reset();
    }
    // The boxes keep their texts; only their fonts go.
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->DeleteDeviceObjects();
    m_pImages.reset();
}

void CFormationCreateWindow::PlaceControls()
{
    m_CreateButton.x = m_nX + 82, m_CreateButton.y = m_nY + 426;
    m_CloseButton.x = m_nX + 149, m_CloseButton.y = m_nY + 426;
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
        Box(box)->SetPosition(m_nX + kCreateBoxes[box].dx, m_nY + kCreateBoxes[box].dy);
    for (int list = 0; list < 3; ++list)
    {
        if (!m_pLists[list]) continue;
        const CREATE_LIST_PLACE& place = kCreateLists[list];
        m_pLists[list]->SetButtonRect(m_nX + place.dx, m_nY + place.dy, kCreateListWidth, kCreateListHeight);
        m_pLists[list]->SetListRect(m_nX + place.dx, m_nY + place.dy + kCreateListHeight, kCreateListWidth,
                                    kCreateEntryHeight);
    }
}

void CFormationCreateWindow::ReadLists()
{
    int* settings[3] = {&m_nExperience, &m_nItems, &m_nShape};
    for (int list = 0; list < 3; ++list)
        if (m_pLists[list]) *settings[list] = m_pLists[list]->GetSelected();
}

void CFormationCreateWindow::WriteLists()
{
    const int settings[3] = {m_nExperience, m_nItems, m_nShape};
    for (int list = 0; list < 3; ++list)
    {
        if (!m_pLists[list]) continue;
        m_pLists[list]->SetSelected(std::clamp(settings[list], 0, kFormationChoices[list].count - 1));
        m_pLists[list]->UpdateSelected();
    }
}

CEditBox* CFormationCreateWindow::Box(int box) const
{
    switch (box)
    {
    case BOX_TITLE: return m_pTitleBox.get();
    case BOX_PASSWORD: return m_pPasswordBox.get();
    case BOX_MIN_LEVEL: return m_pLevelBoxes[0].get();
    case BOX_MAX_LEVEL: return m_pLevelBoxes[1].get();
    default: return nullptr;
    }
}

int CFormationCreateWindow::GetFocusBox() const
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
        if (Box(box)->IsActive()) return box;
    return BOX_NONE;
}

std::string CFormationCreateWindow::GetBoxText(int box) const
{
    const CEditBox* edit = Box(box);
    return edit ? edit->GetTextBuffer() : "";
}

void CFormationCreateWindow::SetBoxText(int box, const std::string& text)
{
    if (box == BOX_TITLE)
        m_pTitleBox->SetText(text.c_str(), static_cast<int>(text.size()), 0, 1);
    else if (CEditBox* edit = Box(box))
    {
        edit->Clear(); // the lines held the old text
        edit->SetText(text.c_str(), static_cast<int>(text.size()));
    }
}

void CFormationCreateWindow::SelectJoinMode(int mode)
{
    m_nJoinMode = mode == 1 ? 1 : 0;
    if (m_nJoinMode == 1) return;
    if (m_pPasswordBox->IsActive()) m_pPasswordBox->SetFocus(0);
    m_pPasswordBox->Clear();
}

void CFormationCreateWindow::EndTextEntry()
{
    if (m_pTitleBox->IsActive())
    {
        // A composition still open is not part of the title: it ends before the text is kept.
        m_pTitleBox->WndProc(WM_IME_ENDCOMPOSITION, 0, 0);
        m_pTitleBox->CommitText();
        m_pTitleBox->SetFocus(0, 0);
    }
    // Only a box that has the keyboard gives it up: the others leave the text input alone.
    for (int box = BOX_PASSWORD; box <= BOX_MAX_LEVEL; ++box)
        if (Box(box)->IsActive()) Box(box)->SetFocus(0);
    m_TitleTyping = GBK_TYPING::ANY;
}

std::string CFormationCreateWindow::GetTitleShown() const
{
    return m_pTitleBox->IsActive() ? m_pTitleBox->GetShownText() : m_pTitleBox->GetTextBuffer();
}

int CFormationCreateWindow::OnKeyMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The password box takes keys only while joining needs a password.
    if (m_nJoinMode == 1 && m_pPasswordBox->WndProc(msg, wParam, lParam)) return UI_MESSAGE_CONSUMED;
    for (auto& level : m_pLevelBoxes)
        if (level->WndProc(msg, wParam, lParam)) return UI_MESSAGE_CONSUMED;
    return OnTextMessage(msg, wParam, lParam);
}

int CFormationCreateWindow::OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pTitleBox->IsActive()) return UI_MESSAGE_NOT_CONSUMED;
    const uint8_t typed = static_cast<uint8_t>(wParam & 0xFF);
    if (msg == WM_CHAR && typed < 0x20 && typed != '\b')
    {
        // Enter and the other control characters mean nothing in one line, and the text input
        // would drop the typed text on Enter.
        return UI_MESSAGE_CONSUMED;
    }
    // Typed bytes stop at 19, on a whole character.
    if (msg == WM_CHAR && typed >= 0x20 &&
        !GbkTypedByteFits(std::strlen(m_pTitleBox->GetTextBuffer()), TITLE_LIMIT, typed, m_TitleTyping))
        return UI_MESSAGE_CONSUMED;
    const int used = m_pTitleBox->WndProc(msg, wParam, lParam);
    // A character typed into the title is the title's, whatever the text input made of it.
    return used || msg == WM_CHAR ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CFormationCreateWindow::OnListPress(POINT at)
{
    for (int list = 0; list < 3; ++list)
    {
        if (!m_pLists[list] || m_pLists[list]->OnClick(at.x, at.y) <= 0) continue;
        // One list is open at a time: the others close.
        for (int other = 0; other < 3; ++other)
            if (other != list && m_pLists[other]) m_pLists[other]->SetOpen(0);
        ReadLists();
        PlaceControls();
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CFormationCreateWindow::OnBoxPress(POINT at)
{
    for (int box = BOX_PASSWORD; box <= BOX_MAX_LEVEL; ++box)
    {
        // The password box takes the keyboard only while joining needs a password.
        if (box == BOX_PASSWORD && m_nJoinMode != 1) continue;
        if (!Box(box)->HitTest(at.x, at.y)) continue;
        EndTextEntry();
        Box(box)->SetFocus(1);
        return UI_MESSAGE_CONSUMED;
    }
    if (!m_pTitleBox->HitTest(at.x, at.y)) return UI_MESSAGE_NOT_CONSUMED;
    EndTextEntry();
    m_pTitleBox->SetFocus(1, 0);
    return UI_MESSAGE_CONSUMED;
}

int CFormationCreateWindow::OnPress(POINT at)
{
    if (CreateHit(at, m_nX, m_nY, WIDTH + 1, kCreateTitleHeight + 1))
    {
        m_bDragging = true;
        m_nDragX = at.x - m_nX;
        m_nDragY = at.y - m_nY;
        return UI_MESSAGE_CONSUMED;
    }
    if (m_CloseButton.Press(*m_pImages, at.x, at.y)) return UI_MESSAGE_CONSUMED;
    const bool shapeOpen = m_pLists[kCreateShapeList] && m_pLists[kCreateShapeList]->IsOpen();
    if (!shapeOpen && m_CreateButton.Press(*m_pImages, at.x, at.y)) return UI_MESSAGE_CONSUMED;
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
    if (OnBoxPress(at) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    return CreateHit(at, m_nX, m_nY, WIDTH + 1, HEIGHT + 1) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CFormationCreateWindow::OnRelease(POINT at)
{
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
    if (msg == WM_KEYDOWN) return OnKeyMessage(msg, wParam, lParam);
    if (IsTextMessage(msg)) return OnTextMessage(msg, wParam, lParam);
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
        for (auto& list : m_pLists)
            if (list) list->OnMouseMove(at.x, at.y);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN: return OnPress(UiPointOf(lParam));
    case WM_LBUTTONUP: return OnRelease(UiPointOf(lParam));
    default: return UI_MESSAGE_NOT_CONSUMED;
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
    // The closed distribution list first, the open one over it.
    CDropDownList* experience = m_pLists[0].get();
    CDropDownList* items = m_pLists[1].get();
    if (experience && items)
    {
        const bool itemsOpen = items->IsOpen() != 0;
        (itemsOpen ? experience : items)->Render();
        (itemsOpen ? items : experience)->Render();
    }
    if (m_nShape >= 1 && m_nShape < SHAPE_COUNT)
    {
        char picture[16];
        std::snprintf(picture, sizeof(picture), "c_pf%d", m_nShape - 1);
        at(171, 343, picture);
    }
    at(62 + m_nKnobOffset, 294, "scrl_b");
    if (m_pLists[kCreateShapeList]) m_pLists[kCreateShapeList]->Render();
    m_pPasswordBox->Render();
    for (auto& level : m_pLevelBoxes) level->Render();
    // The title box last, over everything else, its caret running.
    m_pTitleBox->Tick();
    m_pTitleBox->DrawLines(0, 1);
}

void CFormationCreateWindow::Tick()
{
    if (m_bShown) m_pPasswordBox->Tick();
}
