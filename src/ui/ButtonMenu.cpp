/*
 * Keeps a list of entries, each with a child button, and stacks them in the order they were added.
 * AddButton only records the names; InitDeviceObjects makes the buttons, and from then on Layout
 * decides which are visible and where they stand. Drawing and mouse calls walk the same list, and
 * a release turns a button's click into the entry's id.
 */
#include "ui/ButtonMenu.h"

#include "core/GbkText.h"
#include "ui/ImageButton.h"

CButtonMenu::CButtonMenu() = default;

// The buttons go with the menu as its children.
CButtonMenu::~CButtonMenu() = default;

HRESULT CButtonMenu::InitDeviceObjects()
{
    for (auto& entry : m_Entries)
    {
        // Lets a further call make just the buttons added since the last one, with no child added
        // twice.
        if (entry->pButton) continue;
        entry->pButton = AddNewChild<CUIImageButton>();
        entry->pButton->SetImages(entry->szNames[0], entry->szNames[1], entry->szNames[2], entry->szNames[3]);
    }
    Layout();
    return S_OK;
}

HRESULT CButtonMenu::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    Layout(); // the pictures' sizes are known now
    return S_OK;
}

HRESULT CButtonMenu::DeleteDeviceObjects()
{
    CUIWindow::DeleteDeviceObjects();
    for (auto& entry : m_Entries)
        if (entry->pButton) RemoveChild(entry->pButton);
    // The entries hold the buttons' pointers, so they go with them; a later InitDeviceObjects
    // makes nothing until AddButton is called again.
    m_Entries.clear();
    return S_OK;
}

void CButtonMenu::AddButton(int id, const char* normal, const char* down, const char* over, const char* disabled)
{
    auto entry = std::make_unique<ENTRY>();
    entry->nId = id;
    entry->bEnabled = 1;
    const char* names[4] = {normal, down, over, disabled};
    for (int i = 0; i < 4; ++i) CopyGbkText(entry->szNames[i], BUTTON_MENU_NAME_SIZE, names[i] ? names[i] : "");
    m_Entries.push_back(std::move(entry));
}

void CButtonMenu::SetEntryEnabled(int id, int enabled)
{
    // The loop does not stop at a match, so entries that share an id change together.
    for (auto& entry : m_Entries)
        if (entry->nId == id) entry->bEnabled = enabled;
    Layout();
}

void CButtonMenu::Show(int shown, const POINT* point)
{
    m_bShown = shown;
    if (shown && point)
    {
        m_nX = point->x;
        m_nY = point->y;
    }
    Layout();
}

void CButtonMenu::Layout()
{
    float y = static_cast<float>(m_nY);
    for (auto& entry : m_Entries)
    {
        CUIImageButton* button = entry->pButton;
        if (!button) continue;
        button->ShowWindow(m_bShown && entry->bEnabled);
        // A hidden button takes no height and the ones below close up: with heights of 20 and the
        // second of three disabled, the third stands at m_nY + 20.
        if (!button->IsShow()) continue;
        button->SetBtnPosition(static_cast<float>(m_nX), y);
        y += button->m_fHeight;
    }
}

void CButtonMenu::Render()
{
    if (!m_bShown) return;
    // Stacks afresh on each draw, so the positions follow the buttons' current heights.
    Layout();
    for (auto& entry : m_Entries)
        if (entry->pButton) entry->pButton->Render();
}

void CButtonMenu::OnMouseMove(int x, int y)
{
    if (!m_bShown) return;
    for (auto& entry : m_Entries)
        if (entry->pButton) entry->pButton->OnMouseMove(x, y);
}

int CButtonMenu::OnLButtonDown(int x, int y)
{
    if (!m_bShown) return 0;
    int taken = 0;
    for (auto& entry : m_Entries)
        if (entry->pButton && entry->pButton->OnLButtonDown(x, y)) taken = 1;
    return taken;
}

int CButtonMenu::OnLButtonUp(int x, int y)
{
    if (!m_bShown) return -1;
    int clicked = -1;
    // OnLButtonUp stands before the test of clicked, so each button gets the release even after
    // one has reported a click; the first to report gives the id.
    for (auto& entry : m_Entries)
        if (entry->pButton && entry->pButton->OnLButtonUp(x, y) && clicked < 0) clicked = entry->nId;
    return clicked;
}
