/*
 * Routes messages, presses and drawing to four edit boxes and three drop-down lists, and keeps
 * their values for the form that owns them. The boxes live from construction on, while the lists
 * exist only between InitDeviceObjects and DeleteDeviceObjects, so code that touches a list checks
 * for null first. m_nChoices bridges that gap: it remembers each choice while there is no list and
 * fills the list when it is made. Place has to run after InitDeviceObjects for the lists to get
 * their rectangles. Keyboard focus is handed over by EndTextEntry, which commits the title before
 * another box takes the keyboard.
 */
#include "windows/social/FormationSettingControls.h"

#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/EditBox.h"
#include "ui/ImeEditBox.h"
#include "ui/UIWindow.h"
#include "windows/social/FormationChoices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The boxes' font and line height.
constexpr int kSettingBoxPoint = 9;
constexpr int kSettingBoxHeight = 16;
constexpr int kSettingListWidth = 110;
constexpr int kSettingListHeight = 17;
constexpr int kSettingEntryHeight = 13;
// A level is read from at most this many characters.
constexpr size_t kSettingLevelRead = 5;

// WM_KEYDOWN is left out here because OnTextMessage lets it through by a test of its own.
bool IsSettingTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

// The layout is kept by reference, not copied, so the caller's table must outlive this object.
CFormationSettingControls::CFormationSettingControls(const LAYOUT& layout)
    : m_Layout(layout), m_pTitleBox(std::make_unique<CImeEditBox>()), m_pPasswordBox(std::make_unique<CPasswordEditBox>())
{
    m_pPasswordBox->SetMaxChars(PASSWORD_LIMIT);
    for (auto& level : m_pLevelBoxes)
    {
        level = std::make_unique<CNumberEditBox>();
        level->SetMaxChars(static_cast<int>(LEVEL_DIGITS));
    }
}

// Defined here, where the control types are complete: the header only declares them, and
// unique_ptr needs the full type to delete them.
CFormationSettingControls::~CFormationSettingControls()
{
    DeleteDeviceObjects();
}

void CFormationSettingControls::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
    {
        // The title stays one line, showing its end when it is wider than the box.
        const int tailMode = box == BOX_TITLE ? 1 : 0;
        // Only the width comes from the layout here; dx and dy are applied by Place.
        Box(box)->Create(kSettingBoxPoint, 0, 0, m_Layout.boxes[box].width, 0, kSettingBoxHeight, tailMode, 0);
    }
    for (int list = LIST_EXPERIENCE; list <= LIST_SHAPE; ++list)
    {
        m_pLists[list] = std::make_unique<CDropDownList>("c_cc", "c_ccbk");
        m_pLists[list]->SetGameData(archiveOwner.GetGameData());
        m_pLists[list]->InitDeviceObjects();
        for (int i = 0; i < kFormationChoices[list].count; ++i) m_pLists[list]->AddItem(kFormationChoices[list].names[i]);
        // Runs after the entries are added, so a choice set before the list existed, or kept from
        // an earlier list, is selected again.
        SetChoice(list, m_nChoices[list]);
    }
}

void CFormationSettingControls::RestoreDeviceObjects()
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->RestoreDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->RestoreDeviceObjects();
}

void CFormationSettingControls::InvalidateDeviceObjects()
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->InvalidateDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->InvalidateDeviceObjects();
}

void CFormationSettingControls::DeleteDeviceObjects()
{
    // With the pointers reset, GetChoice falls back on m_nChoices, and a second call, such as the
    // destructor's, finds no list to delete.
    for (auto& list : m_pLists)
    {
        if (list) list->DeleteDeviceObjects();
        list.reset();
    }
    // Comes before the boxes lose their device objects, so that an active title still commits its
    // text.
    EndTextEntry();
    m_pPasswordBox->Clear();
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box) Box(box)->DeleteDeviceObjects();
}

void CFormationSettingControls::Place(int x, int y)
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
        Box(box)->SetPosition(x + m_Layout.boxes[box].dx, y + m_Layout.boxes[box].dy);
    for (int list = LIST_EXPERIENCE; list <= LIST_SHAPE; ++list)
    {
        if (!m_pLists[list]) continue;
        const LIST_PLACE& place = m_Layout.lists[list];
        m_pLists[list]->SetButtonRect(x + place.dx, y + place.dy, kSettingListWidth, kSettingListHeight);
        // The opened part starts right under the head: with y = 100 and dy = 20 the head's top is
        // 120 and the list's is 137.
        m_pLists[list]->SetListRect(x + place.dx, y + place.dy + kSettingListHeight, kSettingListWidth,
                                    kSettingEntryHeight);
    }
}

// The loops over the boxes use the result unchecked, which holds because they run only from
// BOX_TITLE to BOX_MAX_LEVEL; any other number, BOX_NONE included, gives null.
CEditBox* CFormationSettingControls::Box(int box) const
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

int CFormationSettingControls::GetFocusBox() const
{
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
        if (Box(box)->IsActive()) return box;
    return BOX_NONE;
}

// Returns a copy of the text, and an empty string for a number that names no box.
std::string CFormationSettingControls::GetBoxText(int box) const
{
    const CEditBox* edit = Box(box);
    return edit ? edit->GetTextBuffer() : "";
}

void CFormationSettingControls::SetBoxText(int box, const std::string& text)
{
    if (box == BOX_TITLE)
        m_pTitleBox->SetText(text.c_str(), static_cast<int>(text.size()), 0, 1);
    else if (CEditBox* edit = Box(box))
    {
        edit->Clear(); // the lines held the old text
        edit->SetText(text.c_str(), static_cast<int>(text.size()));
    }
}

int32_t CFormationSettingControls::GetLevel(int box) const
{
    // Five characters keep the value between -9999 and 99999, so the cast cannot overflow. "12"
    // gives 12, "1234567" gives 12345 and an empty box gives 0.
    const std::string digits = GetBoxText(box).substr(0, kSettingLevelRead);
    return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

// `out` must hold `size` bytes. With size 8, GetText is given 5 bytes and the memset clears bytes
// 5 to 7; with size 3, GetText is given 3 and nothing is left to clear.
void CFormationSettingControls::GetPassword(char* out, int size) const
{
    m_pPasswordBox->GetText(out, std::min(size, PASSWORD_LIMIT + 1));
    if (size > PASSWORD_LIMIT + 1) std::memset(out + PASSWORD_LIMIT + 1, 0, static_cast<size_t>(size - PASSWORD_LIMIT - 1));
}

void CFormationSettingControls::ClearPassword()
{
    // Focus is dropped only if this box holds it, so typing in another box goes on undisturbed.
    if (m_pPasswordBox->IsActive()) m_pPasswordBox->SetFocus(0);
    m_pPasswordBox->Clear();
}

void CFormationSettingControls::EndTextEntry()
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
    // This state goes to GbkTypedByteFits with each typed byte, and a GBK character can arrive as
    // two bytes. Starting again from ANY keeps a half-typed character from affecting the next
    // entry.
    m_TitleTyping = GBK_TYPING::ANY;
}

std::string CFormationSettingControls::GetTitleShown() const
{
    return m_pTitleBox->IsActive() ? m_pTitleBox->GetShownText() : m_pTitleBox->GetTextBuffer();
}

int CFormationSettingControls::GetChoice(int list) const
{
    if (list < LIST_EXPERIENCE || list > LIST_SHAPE) return 0;
    // The live list is asked first; the remembered choice serves only while there is no list.
    return m_pLists[list] ? m_pLists[list]->GetSelected() : m_nChoices[list];
}

void CFormationSettingControls::SetChoice(int list, int choice)
{
    if (list < LIST_EXPERIENCE || list > LIST_SHAPE) return;
    // With three entries, a choice of 5 or -1 becomes 0. The value is stored even without a list,
    // for InitDeviceObjects to apply.
    m_nChoices[list] = choice >= 0 && choice < kFormationChoices[list].count ? choice : 0;
    if (!m_pLists[list]) return;
    m_pLists[list]->SetSelected(m_nChoices[list]);
    m_pLists[list]->SetOpen(0);
}

bool CFormationSettingControls::IsListOpen(int list) const
{
    // The range test comes before the indexing, so LIST_NONE can be passed and simply answers
    // false.
    return list >= LIST_EXPERIENCE && list <= LIST_SHAPE && m_pLists[list] && m_pLists[list]->IsOpen();
}

int CFormationSettingControls::GetOpenList() const
{
    for (int list = LIST_EXPERIENCE; list <= LIST_SHAPE; ++list)
        if (IsListOpen(list)) return list;
    return LIST_NONE;
}

// The first box to report the message as used ends the search, so the title sees only what the
// others refused.
int CFormationSettingControls::OnKeyMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool passwordOpen)
{
    if (passwordOpen && m_pPasswordBox->WndProc(msg, wParam, lParam)) return UI_MESSAGE_CONSUMED;
    for (auto& level : m_pLevelBoxes)
        if (level->WndProc(msg, wParam, lParam)) return UI_MESSAGE_CONSUMED;
    return OnTextMessage(msg, wParam, lParam);
}

int CFormationSettingControls::OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pTitleBox->IsActive()) return UI_MESSAGE_NOT_CONSUMED;
    if (msg != WM_KEYDOWN && !IsSettingTextMessage(msg)) return UI_MESSAGE_NOT_CONSUMED;
    // Text arrives as single bytes here. At 18 bytes a one-byte character still fits the limit of
    // 19, while a two-byte one would make 20. A refused byte is still reported as consumed, so the
    // caller does not pass it on.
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

// The title is tested last, so another box wins where they overlap. EndTextEntry must precede
// SetFocus, or it would take the keyboard back from the box just pressed. A press that hits no box
// leaves the current entry running.
bool CFormationSettingControls::PressBox(POINT at, bool passwordOpen)
{
    for (int box = BOX_PASSWORD; box <= BOX_MAX_LEVEL; ++box)
    {
        if (box == BOX_PASSWORD && !passwordOpen) continue;
        if (!Box(box)->HitTest(at.x, at.y)) continue;
        EndTextEntry();
        Box(box)->SetFocus(1);
        return true;
    }
    if (!m_pTitleBox->HitTest(at.x, at.y)) return false;
    EndTextEntry();
    m_pTitleBox->SetFocus(1, 0);
    return true;
}

int CFormationSettingControls::PressList(int list, POINT at)
{
    if (list < LIST_EXPERIENCE || list > LIST_SHAPE || !m_pLists[list]) return -1;
    const int answer = m_pLists[list]->OnClick(at.x, at.y);
    // Copied after every press, so the choice survives the list being deleted and made again.
    m_nChoices[list] = m_pLists[list]->GetSelected();
    return answer;
}

int CFormationSettingControls::PressDistributionLists(POINT at)
{
    for (int list : {LIST_EXPERIENCE, LIST_ITEMS})
    {
        // A result of 0 or less counts as not taken, and the press goes on to the next list. When
        // the experience list takes it, the item list never sees the press and so has to be closed
        // explicitly below.
        if (PressList(list, at) <= 0) continue;
        const int other = list == LIST_EXPERIENCE ? LIST_ITEMS : LIST_EXPERIENCE;
        if (m_pLists[other]) m_pLists[other]->SetOpen(0);
        return list;
    }
    return LIST_NONE;
}

void CFormationSettingControls::HoverLists(POINT at)
{
    for (auto& list : m_pLists)
        if (list) list->OnMouseMove(at.x, at.y);
}

void CFormationSettingControls::RenderDistributionLists()
{
    CDropDownList* experience = m_pLists[LIST_EXPERIENCE].get();
    CDropDownList* items = m_pLists[LIST_ITEMS].get();
    if (!experience || !items) return;
    // Whichever is drawn second lies on top. With the item list closed, the experience list is
    // drawn last, whether open or not.
    const bool itemsOpen = items->IsOpen() != 0;
    (itemsOpen ? experience : items)->Render();
    (itemsOpen ? items : experience)->Render();
}

void CFormationSettingControls::RenderShapeList()
{
    if (m_pLists[LIST_SHAPE]) m_pLists[LIST_SHAPE]->Render();
}

void CFormationSettingControls::TickPasswordBox()
{
    // RenderBoxes ticks only the title, so the password box gets its tick through this separate
    // call.
    m_pPasswordBox->Tick();
}

void CFormationSettingControls::RenderBoxes()
{
    m_pPasswordBox->Render();
    for (auto& level : m_pLevelBoxes) level->Render();
    // The title box last, over everything else, its caret running.
    m_pTitleBox->Tick();
    m_pTitleBox->DrawLines(0, 1);
}
