// The formation creation window's controls: its pictures, radios, lists and text boxes, drawn
// where it stands, and the clicks, keys and input method messages that change them.
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/UiPosition.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/FormationChoices.h"
#include "windows/social/PageFonts.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kCreateTitleHeight = 20;
constexpr int kCreateAskBox = 0;
constexpr int kCreateClickSound = 55;
constexpr DWORD kCreateText = 0xDEDEDE;
constexpr int kCreateBoxHeight = 16;
constexpr int kCreateRadioSize = 12;
constexpr int kCreateRadioSpacing = 60;
constexpr int kCreateListWidth = 110;
constexpr int kCreateListHeight = 17;
constexpr int kCreateEntryHeight = 13;

// Each box's place from the corner and the width of its click area: title, password, levels.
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

bool IsImeMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_ENDCOMPOSITION ||
           msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

void CFormationCreateWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pFonts = std::make_unique<CPageFonts>(9, 256, 32);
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
    if (m_pImages) m_pImages->Restore();
    if (m_pFonts) m_pFonts->Restore();
    for (auto& list : m_pLists)
        if (list) list->RestoreDeviceObjects();
    PlaceControls();
}

void CFormationCreateWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->Invalidate();
    if (m_pFonts) m_pFonts->Invalidate();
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
    m_pFonts.reset();
    m_pImages.reset();
}

void CFormationCreateWindow::PlaceControls()
{
    m_CreateButton.x = m_nX + 82, m_CreateButton.y = m_nY + 426;
    m_CloseButton.x = m_nX + 149, m_CloseButton.y = m_nY + 426;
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

std::string* CFormationCreateWindow::BoxText(int box)
{
    switch (box)
    {
    case BOX_TITLE: return &m_strTitle;
    case BOX_PASSWORD: return &m_strPassword;
    case BOX_MIN_LEVEL: return &m_strMinLevel;
    case BOX_MAX_LEVEL: return &m_strMaxLevel;
    default: return nullptr;
    }
}

void CFormationCreateWindow::SelectJoinMode(int mode)
{
    m_nJoinMode = mode == 1 ? 1 : 0;
    if (m_nJoinMode == 1) return;
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    if (m_nFocusBox == BOX_PASSWORD) m_nFocusBox = BOX_NONE;
}

void CFormationCreateWindow::EndTextEntry()
{
    if (m_nFocusBox == BOX_TITLE)
    {
        // The title keeps what was committed; a composition still open goes with the input method.
        Host().ClearTextInput();
        Host().EnableIme(false);
    }
    m_nFocusBox = BOX_NONE;
}

void CFormationCreateWindow::FocusBox(int box)
{
    EndTextEntry();
    m_nFocusBox = box;
    if (box != BOX_TITLE) return;
    Host().ClearTextInput();
    Host().EnableIme(true);
}

std::string CFormationCreateWindow::GetTitleShown() const
{
    return m_nFocusBox == BOX_TITLE ? m_strTitle + g_ImeContext.m_strComposition + "_" : m_strTitle;
}

int CFormationCreateWindow::OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::string* text = BoxText(m_nFocusBox);
    if (!text) return UI_MESSAGE_NOT_CONSUMED;
    if (IsImeMessage(msg))
    {
        // The title box shows what the input method composes; its committed text comes as characters.
        if (m_nFocusBox != BOX_TITLE) return UI_MESSAGE_NOT_CONSUMED;
        if (CTextInput* input = Host().TextInput()) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        return UI_MESSAGE_CONSUMED;
    }
    if (msg == WM_KEYDOWN)
    {
        if (wParam != VK_BACK) return UI_MESSAGE_NOT_CONSUMED;
        if (!text->empty())
        {
            // A whole character goes, not half of one.
            text->erase(GbkLastCharStart(*text));
        }
        return UI_MESSAGE_CONSUMED;
    }
    if (msg != WM_CHAR) return UI_MESSAGE_NOT_CONSUMED;
    const unsigned char c = static_cast<unsigned char>(wParam & 0xFF);
    if (c < 0x20) return UI_MESSAGE_CONSUMED;
    switch (m_nFocusBox)
    {
    case BOX_TITLE:
        if (text->size() < TITLE_LIMIT) text->push_back(static_cast<char>(c));
        break;
    case BOX_PASSWORD:
        if (text->size() < static_cast<size_t>(PASSWORD_LIMIT) && c < 0x80) text->push_back(static_cast<char>(c));
        break;
    default:
        if (text->size() < LEVEL_DIGITS && c >= '0' && c <= '9') text->push_back(static_cast<char>(c));
        break;
    }
    return UI_MESSAGE_CONSUMED;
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
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
    {
        // The password box takes the focus only while joining needs a password.
        if (box == BOX_PASSWORD && m_nJoinMode != 1) continue;
        const CREATE_BOX_PLACE& place = kCreateBoxes[box];
        if (!CreateHit(at, m_nX + place.dx, m_nY + place.dy, place.width, kCreateBoxHeight)) continue;
        FocusBox(box);
        return UI_MESSAGE_CONSUMED;
    }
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
    if (msg == WM_CHAR || msg == WM_KEYDOWN || IsImeMessage(msg)) return OnTextMessage(msg, wParam, lParam);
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

void CFormationCreateWindow::RenderBoxes()
{
    const std::string shown[4] = {GetTitleShown(), std::string(m_strPassword.size(), '*'), m_strMinLevel, m_strMaxLevel};
    // The title box is drawn last, over everything else.
    for (int box : {BOX_PASSWORD, BOX_MIN_LEVEL, BOX_MAX_LEVEL, BOX_TITLE})
    {
        if (box == BOX_PASSWORD && m_nJoinMode != 1) continue;
        const std::string text = box == BOX_TITLE || m_nFocusBox != box ? shown[box] : shown[box] + "_";
        const CREATE_BOX_PLACE& place = kCreateBoxes[box];
        m_pFonts->Draw(static_cast<size_t>(box), m_nX + place.dx, m_nY + place.dy, kCreateText, text.c_str());
    }
}

void CFormationCreateWindow::Render()
{
    if (!m_bShown || !m_pImages || !m_pFonts) return;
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
    RenderBoxes();
}
