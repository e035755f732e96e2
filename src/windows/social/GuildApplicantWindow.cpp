/*
 * Runs a guild's recruiting dialog: an editable introduction on the left, the list of applicants
 * at the top right and the chosen applicant's own text below it. Requests go out through
 * Host().SendIM; RequestApplicants empties the list and AddApplicant fills it again one record at
 * a time, while SetIntroduction and SetApplicantIntroduction fill the two text boxes. A click on a
 * row goes through HitApplicantRow and SelectApplicant to the owner's callback, and accepting or
 * refusing acts on that selection and then drops the row. InitDeviceObjects has to run first,
 * since drawing and input do nothing without m_pImages. Controls hold absolute screen positions,
 * so each change of m_nX or m_nY needs PlaceControls after it.
 */
#include "windows/social/GuildApplicantWindow.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"
#include "ui/TextFit.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr DWORD kApplicantTextColour = 0xDEDEDE;
constexpr int kApplicantRowHeight = 15;
constexpr int kApplicantWidth = 485;
constexpr int kApplicantHeight = 280;
// Size in bytes of the guild's introduction, terminator included, shared by the edit box and the
// buffers that SetIntroduction and Publish use.
constexpr int kApplicantIntroductionSize = 512;

// Picks the messages that WndProc gives to the introduction box; they never reach the mouse
// handling below it.
bool IsApplicantTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_IME_COMPOSITION ||
           msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_NOTIFY;
}
} // namespace

const char* GetUnitKindLetter(uint32_t unitKind)
{
    // Only the low 16 bits count, so 0x10001 is treated as 0x1 and gives "B".
    const uint16_t kind = static_cast<uint16_t>(unitKind);
    // kind & (kind - 1) clears the lowest set bit, so anything left means more than one bit: 0x6 &
    // 0x5 is 0x4 and gives a blank. Zero needs its own test because it would pass as a single bit.
    if (kind == 0 || (kind & (kind - 1)) != 0) return " ";
    // With one bit left, each limit is the top bit of a group of four: 0x10 is above 0x8 but
    // within 0x80, so it gives "M".
    if (kind <= 0x8) return "B";
    if (kind <= 0x80) return "M";
    if (kind <= 0x800) return "A";
    return "I";
}

// The owner pointer is only handed back to the request callback. Neither it nor the host is owned
// here, so both must outlive the window.
CGuildApplicantWindow::CGuildApplicantWindow(void* owner, INTRODUCTION_REQUEST request, IChatWindowHost* host)
    : m_pOwner(owner), m_RequestIntroduction(request), m_pHost(host ? host : &GetClientChatWindowHost())
{
}

CGuildApplicantWindow::~CGuildApplicantWindow()
{
    DeleteDeviceObjects();
}

// Builds the images and both edit boxes, then places them. The vertical position takes half the
// window's 280 pixels from the middle of the screen: a back buffer 768 high gives 384 - 140 = 244.
void CGuildApplicantWindow::InitDeviceObjects(const CUIWindow& archiveOwner, int ownerX)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pIntroductionBox = std::make_unique<CMultiLineEditBox>();
    m_pIntroductionBox->Create(9, 0, 0, 140, 1, 15, 0, -1);
    m_pIntroductionBox->SetBufferSize(kApplicantIntroductionSize);
    m_pIntroductionBox->SetVisibleLines(INTRODUCTION_LINES);
    m_pApplicantBox = std::make_unique<CEditBox>();
    m_pApplicantBox->Create(9, 0, 0, 200, 0, 15, 0, -1);
    m_pApplicantBox->SetMaxLength(1000);
    m_nX = ownerX + 230;
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 140;
    PlaceControls();
}

void CGuildApplicantWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_Fonts.Restore();
    if (m_pIntroductionBox) m_pIntroductionBox->RestoreDeviceObjects();
    if (m_pApplicantBox) m_pApplicantBox->RestoreDeviceObjects();
    PlaceControls();
}

void CGuildApplicantWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_Fonts.Invalidate();
    if (m_pIntroductionBox) m_pIntroductionBox->InvalidateDeviceObjects();
    if (m_pApplicantBox) m_pApplicantBox->InvalidateDeviceObjects();
}

// The boxes release their device objects before they are destroyed. They are tested for null
// because the destructor comes here too, even when InitDeviceObjects never ran or the boxes are
// already gone.
void CGuildApplicantWindow::DeleteDeviceObjects()
{
    if (m_pIntroductionBox) m_pIntroductionBox->DeleteDeviceObjects();
    if (m_pApplicantBox) m_pApplicantBox->DeleteDeviceObjects();
    m_pIntroductionBox.reset();
    m_pApplicantBox.reset();
    m_Fonts.Delete();
    m_pImages.reset();
}

// Derives every control's screen position from m_nX and m_nY. The boxes may not exist yet, but the
// buttons and thumbs are placed regardless.
void CGuildApplicantWindow::PlaceControls()
{
    const int x = m_nX, y = m_nY;
    m_PublishButton.x = x + 30, m_PublishButton.y = y + 255;
    m_WithdrawButton.x = x + 97, m_WithdrawButton.y = y + 255;
    m_AcceptButton.x = x + 237, m_AcceptButton.y = y + 255;
    m_RefuseButton.x = x + 304, m_RefuseButton.y = y + 255;
    m_CloseButton.x = x + 410, m_CloseButton.y = y + 5;
    if (m_pIntroductionBox) m_pIntroductionBox->SetPosition(x + 20, y + 50);
    if (m_pApplicantBox) m_pApplicantBox->SetPosition(x + 197, y + 164);
    // Each thumb's top runs its whole track.
    const struct
    {
        SOCIAL_SCROLL_THUMB* thumb;
        int dx, dy, travel, grab[4];
    } thumbs[] = {{&m_IntroductionThumb, 165, 56, 156, {154, 56, 186, 236}},
                  {&m_ApplicantThumb, 406, 173, 39, {395, 173, 427, 243}},
                  {&m_ListThumb, 406, 54, 51, {395, 54, 427, 135}}};
    for (const auto& t : thumbs)
    {
        t.thumb->x = x + t.dx, t.thumb->top = y + t.dy, t.thumb->travel = t.travel;
        // grab holds left, top, right and bottom, so the even entries are offset by x and the odd
        // ones by y. With the window at (100, 50), the list's 395, 54, 427, 135 become 495, 104,
        // 527, 185.
        for (int k = 0; k < 4; ++k) t.thumb->grab[k] = (k % 2 ? y : x) + t.grab[k];
    }
}

// Each result is stored before they are combined, so all three thumbs see the mouse move; a direct
// || would stop at the first one that followed.
bool CGuildApplicantWindow::FollowThumbs(int px, int py)
{
    const bool introduction = m_IntroductionThumb.Follow(px, py, IntroductionSteps(), m_nIntroductionScroll);
    const bool applicant = m_ApplicantThumb.Follow(px, py, ApplicantSteps(), m_nApplicantScroll);
    const bool list = m_ListThumb.Follow(px, py, ListSteps(), m_nListScroll);
    return introduction || applicant || list;
}

void CGuildApplicantWindow::EndIntroductionEntry()
{
    if (!m_pIntroductionBox || !m_pIntroductionBox->IsActive()) return;
    // What was typed stays in the box when its input goes.
    m_pIntroductionBox->CommitText();
    m_pIntroductionBox->SetFocus(0, 0);
}

// Showing puts the window back at its opening place beside the owner, whatever drag came before,
// and asks for a fresh list. Hiding only ends a drag and leaves position and contents alone.
void CGuildApplicantWindow::ShowWindow(int show, int ownerX)
{
    m_bShown = show != 0;
    m_bDragging = false;
    if (!m_bShown) return;
    m_nX = ownerX + 230;
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 140;
    RequestApplicants();
    PlaceControls();
}

// The old records go before the request is sent because AddApplicant only appends; without the
// clear, a second answer would list the same pilots twice.
void CGuildApplicantWindow::RequestApplicants()
{
    m_Applicants.clear();
    m_nListScroll = 0;
    Host().SendIM(IMRequests::GuildGetApplicant());
}

// Appends without looking for a duplicate number. Letter and level are turned into text once here,
// so Render can draw them as they are; AcceptSelected turns the level back into a number.
void CGuildApplicantWindow::AddApplicant(const GUILD_APPLICANT& applicant)
{
    APPLICANT& record = m_Applicants.emplace_back();
    record.CharacterNumber = applicant.CharacterNumber;
    CopyGbkText(record.Name, sizeof(record.Name), applicant.Name);
    record.UnitKind = applicant.UnitKind;
    CopyGbkText(record.UnitLetter, sizeof(record.UnitLetter), GetUnitKindLetter(applicant.UnitKind));
    std::snprintf(record.Level, sizeof(record.Level), "%d", static_cast<int>(applicant.Level));
    // A new range puts the list back at its top.
    m_nListScroll = 0;
}

void CGuildApplicantWindow::SendGetIntroduction()
{
    Host().SendIM(IMRequests::GuildGetIntroduction());
}

void CGuildApplicantWindow::SetIntroduction(const std::string& text)
{
    if (!m_pIntroductionBox) return;
    char kept[kApplicantIntroductionSize];
    CopyGbkText(kept, sizeof(kept), text);
    const int lines = m_pIntroductionBox->SetText(kept, static_cast<int>(std::strlen(kept)), 0, 0);
    // The line count is never kept below the visible 13, so IntroductionSteps() cannot go
    // negative: 4 lines give 0 steps, 20 lines give 7.
    m_nIntroductionLines = std::max(lines, INTRODUCTION_LINES);
    m_nIntroductionScroll = 0;
}

// A body the reader cannot read in full, or a missing box, leaves the text and scroll position on
// show as they were.
void CGuildApplicantWindow::SetApplicantIntroduction(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    reader.skip(30);
    const std::string text = reader.readFixedString(512);
    if (!reader.ok() || !m_pApplicantBox) return;
    // One byte more than the field, so a text that fills all 512 bytes still has room for its
    // terminator.
    char kept[kApplicantIntroductionSize + 1];
    CopyGbkText(kept, sizeof(kept), text);
    m_nApplicantLines = std::max(m_pApplicantBox->SetText(kept, static_cast<int>(std::strlen(kept))), APPLICANT_LINES);
    m_pApplicantBox->SaveText();
    m_nApplicantScroll = 0;
}

// Removes every record with this number. The rows after it move up, so the old index could point
// at another pilot; the selection is therefore dropped and the applicant's text cleared with it,
// even when no record matched.
void CGuildApplicantWindow::RemoveApplicant(uint32_t characterNumber)
{
    std::erase_if(m_Applicants, [&](const APPLICANT& a) { return a.CharacterNumber == characterNumber; });
    m_nListScroll = 0;
    m_nSelected = -1;
    if (m_pApplicantBox) m_pApplicantBox->Clear();
    m_nApplicantLines = APPLICANT_LINES;
    m_nApplicantScroll = 0;
}

// An index outside the list means no selection, which is how a click on an empty row arrives here.
// A valid one is stored before the callback runs, so the owner already sees the new selection.
void CGuildApplicantWindow::SelectApplicant(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Applicants.size()))
    {
        m_nSelected = -1;
        return;
    }
    m_nSelected = index;
    if (m_RequestIntroduction) m_RequestIntroduction(m_pOwner, m_Applicants[static_cast<size_t>(index)].CharacterNumber);
}

// Sends what the box holds now. The buffer starts zeroed, so without a box the text sent is empty.
void CGuildApplicantWindow::Publish()
{
    char text[kApplicantIntroductionSize] = {};
    if (m_pIntroductionBox) m_pIntroductionBox->GetText(text, sizeof(text));
    Host().SendIM(IMRequests::GuildUpdateIntroduction(text));
}

void CGuildApplicantWindow::Withdraw()
{
    Host().SendIM(IMRequests::GuildDeleteIntroduction());
}

void CGuildApplicantWindow::AcceptSelected()
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Applicants.size())) return;
    // A copy, not a reference, because RemoveApplicant erases the record from the vector.
    const APPLICANT applicant = m_Applicants[static_cast<size_t>(m_nSelected)];
    Host().SendIM(IMRequests::GuildApplicantInvite(applicant.CharacterNumber, applicant.Name,
                                                   static_cast<uint8_t>(applicant.UnitKind),
                                                   static_cast<int32_t>(std::atoi(applicant.Level))));
    // The row goes as soon as the request is sent, without waiting for an answer.
    RemoveApplicant(applicant.CharacterNumber);
}

void CGuildApplicantWindow::RefuseSelected()
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Applicants.size())) return;
    // The number is read out first because the record is gone after RemoveApplicant.
    const uint32_t number = m_Applicants[static_cast<size_t>(m_nSelected)].CharacterNumber;
    Host().SendIM(IMRequests::GuildApplicantRejectInvite(number, Host().OwnCharacter()));
    RemoveApplicant(number);
}

// Turns a point into an index in m_Applicants, not a row on screen: the third row with the list
// scrolled by 4 gives 6. Both edges of a row count, so the shared pixel line at m_nY + 78 belongs
// to the upper row, which is tested first. A row below the last applicant gives -1.
int CGuildApplicantWindow::HitApplicantRow(int px, int py) const
{
    if (px < m_nX + 190 || px > m_nX + 392) return -1;
    for (int r = 0; r < ROWS; ++r)
        if (py >= m_nY + 63 + kApplicantRowHeight * r && py <= m_nY + 78 + kApplicantRowHeight * r)
        {
            const int index = m_nListScroll + r;
            return index < static_cast<int>(m_Applicants.size()) ? index : -1;
        }
    return -1;
}

// Draws back to front: the background has to come first, or it would cover the controls and text.
void CGuildApplicantWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("c_mabk", static_cast<float>(x), static_cast<float>(y));
    for (SOCIAL_BUTTON* button : {&m_PublishButton, &m_WithdrawButton, &m_AcceptButton, &m_RefuseButton})
        button->Draw(*m_pImages);
    if (m_pIntroductionBox) m_pIntroductionBox->DrawLines(m_nIntroductionScroll, INTRODUCTION_LINES);
    if (m_pApplicantBox) m_pApplicantBox->DrawLines(m_nApplicantScroll, APPLICANT_LINES);
    m_IntroductionThumb.Draw(*m_pImages, m_nIntroductionScroll, IntroductionSteps());
    m_ApplicantThumb.Draw(*m_pImages, m_nApplicantScroll, ApplicantSteps());
    m_ListThumb.Draw(*m_pImages, m_nListScroll, ListSteps());
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nListScroll + r) < m_Applicants.size(); ++r)
    {
        const APPLICANT& applicant = m_Applicants[static_cast<size_t>(m_nListScroll + r)];
        const int rowY = y + 63 + kApplicantRowHeight * r;
        // The name is shortened to 90 pixels in a copy, so the record keeps the full name that
        // AcceptSelected sends.
        char name[sizeof(applicant.Name) + 2];
        std::memcpy(name, applicant.Name, sizeof(applicant.Name));
        FitTextWithDots(m_Fonts.Font(static_cast<size_t>(r * 3)), 90, name, sizeof(name));
        // Each visible row uses three font slots of its own for name, letter and level; row 4
        // takes slots 12 to 14.
        m_Fonts.Draw(static_cast<size_t>(r * 3), x + 194, rowY, kApplicantTextColour, name);
        m_Fonts.Draw(static_cast<size_t>(r * 3 + 1), x + 309, rowY, kApplicantTextColour, applicant.UnitLetter);
        m_Fonts.Draw(static_cast<size_t>(r * 3 + 2), x + 371, rowY, kApplicantTextColour, applicant.Level);
    }
    // The selection is a list index, so the scroll position is taken off to find its row: index 6
    // with scroll 3 is row 3, drawn at y + 108. A selection scrolled out of view gets no marker.
    const int selectedRow = m_nSelected - m_nListScroll;
    if (m_nSelected >= 0 && selectedRow >= 0 && selectedRow < ROWS)
        m_pImages->Draw("c_masel", static_cast<float>(x + 190), static_cast<float>(y + 63 + kApplicantRowHeight * selectedRow));
    m_CloseButton.Draw(*m_pImages);
}

int CGuildApplicantWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    if (IsApplicantTextMessage(msg))
    {
        // Keys are taken only while the introduction box has the keyboard; otherwise they are left
        // for others.
        if (!m_pIntroductionBox || !m_pIntroductionBox->IsActive()) return UI_MESSAGE_NOT_CONSUMED;
        // Enter is swallowed whole: its character would empty the text typed since the last commit.
        if ((msg == WM_KEYDOWN && wParam == VK_RETURN) || (msg == WM_CHAR && wParam == '\r'))
            return UI_MESSAGE_CONSUMED;
        int lines = 0, scroll = 0, inserted = 0;
        const int used = m_pIntroductionBox->OnKey(msg, wParam, lParam, m_nIntroductionScroll, &lines, &scroll, &inserted);
        // Without a line count there is nothing to scroll to, so the view stays where it is.
        if (lines <= 0) return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        m_nIntroductionLines = std::max(lines, INTRODUCTION_LINES);
        // Arrow keys move the view by the amount the box reports, and only when the text is longer
        // than the 13 visible lines. For other input the view goes to the end of the text unless
        // the box sets inserted: 20 lines give scroll 7.
        if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT))
        {
            if (lines > INTRODUCTION_LINES)
                m_nIntroductionScroll = std::clamp(m_nIntroductionScroll + scroll, 0, m_nIntroductionLines - INTRODUCTION_LINES);
        }
        else if (!inserted)
            m_nIntroductionScroll = m_nIntroductionLines - INTRODUCTION_LINES;
        return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    // A wheel message carries screen coordinates in lParam, so the cursor position is asked for
    // instead; button messages use their own point.
    const POINT at = msg == WM_MOUSEWHEEL || msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    const int x = m_nX, y = m_nY;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // The offset stored at the press keeps the same spot under the mouse: grabbed 50
            // pixels from the left edge, a mouse at 400 puts the window at 350.
            m_nX = px - m_nDragX;
            m_nY = py - m_nDragY;
            PlaceControls();
            return UI_MESSAGE_CONSUMED;
        }
        for (SOCIAL_BUTTON* button : {&m_PublishButton, &m_WithdrawButton, &m_AcceptButton, &m_RefuseButton, &m_CloseButton})
            button->Hover(*m_pImages, px, py);
        return FollowThumbs(px, py) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (m_pIntroductionBox && m_pIntroductionBox->HitTest(px, py))
        {
            // Text typed so far is committed before the box takes the focus again with its cursor
            // reset.
            EndIntroductionEntry();
            m_pIntroductionBox->SetFocus(1, 0);
            m_pIntroductionBox->ResetCursor();
            m_nIntroductionScroll = 0;
            return UI_MESSAGE_CONSUMED;
        }
        EndIntroductionEntry();
        // The close button lies on the title strip, so it is tried before the strip; otherwise
        // pressing it would start a drag.
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (px >= x && px <= x + kApplicantWidth && py >= y && py <= y + 20)
        {
            m_bDragging = true;
            m_nDragX = px - x;
            m_nDragY = py - y;
            return UI_MESSAGE_CONSUMED;
        }
        bool pressed = false;
        // Press stands before || pressed so that every button gets the call even after one has
        // reported a hit.
        for (SOCIAL_BUTTON* button : {&m_PublishButton, &m_WithdrawButton, &m_AcceptButton, &m_RefuseButton})
            pressed = button->Press(*m_pImages, px, py) || pressed;
        if (pressed) return UI_MESSAGE_CONSUMED;
        if (m_IntroductionThumb.Press(*m_pImages, px, py, m_nIntroductionScroll, IntroductionSteps()) ||
            m_ApplicantThumb.Press(*m_pImages, px, py, m_nApplicantScroll, ApplicantSteps()) ||
            m_ListThumb.Press(*m_pImages, px, py, m_nListScroll, ListSteps()))
            return UI_MESSAGE_CONSUMED;
        // Every press that comes this far chooses the applicant under it, or none.
        const int index = HitApplicantRow(px, py);
        // This also runs for a press outside the window, which therefore clears the selection
        // although the message is then passed on.
        SelectApplicant(index);
        if (index >= 0) return UI_MESSAGE_CONSUMED;
        return px >= x && px <= x + kApplicantWidth && py >= y && py <= y + kApplicantHeight ? UI_MESSAGE_CONSUMED
                                                                                        : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        // The end of a drag uses up the release, so no button or thumb under the mouse sees it.
        if (m_bDragging)
        {
            m_bDragging = false;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CloseButton.Release(*m_pImages, px, py))
        {
            ShowWindow(0);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_PublishButton.Release(*m_pImages, px, py)) Publish();
        else if (m_WithdrawButton.Release(*m_pImages, px, py)) Withdraw();
        else if (m_AcceptButton.Release(*m_pImages, px, py)) AcceptSelected();
        else if (m_RefuseButton.Release(*m_pImages, px, py)) RefuseSelected();
        else
        {
            // All three thumbs are released before the results are combined, so none stays held
            // because an earlier one answered.
            const bool introduction = m_IntroductionThumb.Release();
            const bool applicant = m_ApplicantThumb.Release();
            const bool list = m_ListThumb.Release();
            return introduction || applicant || list ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        }
        // Reached only when one of the four buttons fired; accepting or refusing with nothing
        // selected still sounds.
        Host().PlaySound(55);
        return UI_MESSAGE_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        // The high word must be read as signed: a backward turn of -120 arrives as 0xFF88, which
        // would pass as positive without the cast. Forward scrolls up.
        const int step = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        // The areas overlap and the first match wins: a point at x + 150, y + 100 lies in both the
        // introduction's and the list's, and scrolls the introduction. Only ListSteps() can be
        // negative, -2 for 3 applicants, so its limit is raised to 0 because std::clamp needs an
        // upper bound not below the lower.
        if (px >= x - 135 && px <= x + 195 && py >= y + 26 && py <= y + 226)
            m_nIntroductionScroll = std::clamp(m_nIntroductionScroll + step, 0, IntroductionSteps());
        else if (px >= x + 106 && px <= x + 436 && py >= y + 143 && py <= y + 233)
            m_nApplicantScroll = std::clamp(m_nApplicantScroll + step, 0, ApplicantSteps());
        else if (px >= x + 106 && px <= x + 436 && py >= y + 24 && py <= y + 125)
            m_nListScroll = std::clamp(m_nListScroll + step, 0, std::max(0, ListSteps()));
        else
            return UI_MESSAGE_NOT_CONSUMED;
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
