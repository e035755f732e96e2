/*
 * Runs the mail page of the social window: a list of letter headers, a view of one letter, and a
 * form for writing one. SetTab chooses what is shown and sends the matching request; the answers
 * come back later through AddLetter, OnAllLettersDone and ShowLetter, which fill the state that
 * RenderPage draws. WndProc hands input to the handler of the current tab and view. A letter is
 * named by its broadcast flag and two key halves, not by its place in the list. InitDeviceObjects
 * has to come first: without the pictures the page neither draws nor takes input.
 */
#include "windows/social/MailPage.h"

#include "core/GbkText.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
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
#include <cstring>
#include <tuple>

namespace
{
constexpr DWORD kMailTextColour = 0xDEDEDE;
constexpr DWORD kMailNoticeColour = 0xFFB4FF;
constexpr DWORD kMailRefusalColour = 0x00FFF6;
constexpr int kMailRowHeight = 27;
constexpr int kMailLineHeight = 15;
// The byte limits for a sent letter leave out the terminating zero, which MailBoxText adds itself.
// In a double-byte text 18 bytes hold nine characters.
constexpr int kMailReceiverBytes = 18;
constexpr int kMailTitleBytes = 38;
constexpr int kMailTextBytes = 998;
constexpr int kMailLetterTextSize = 1000;

// The box's text cut to `bytes` whole characters.
std::string MailBoxText(const CEditBox* box, int bytes)
{
    // A missing box reads as empty text, so SendLetter treats it like a box left blank.
    if (!box) return {};
    // One byte more than the limit leaves room for the terminator, and the zeroed buffer ends the
    // string even if nothing is written. For the receiver that is 19 bytes for 18 of text.
    std::vector<char> text(static_cast<size_t>(bytes) + 1);
    box->GetText(text.data(), bytes + 1);
    return text.data();
}

bool MailIsTextMessage(UINT msg)
{
    // Besides plain keys these are the input method messages: Chinese text is composed through
    // them, so the focused box has to see them as well. WritingProc asks this before it looks at
    // the mouse messages.
    return msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_IME_COMPOSITION || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_INPUTLANGCHANGE || msg == WM_IME_NOTIFY;
}

auto MailDateKey(const CDateTime& date)
{
    // Tuples compare from the first element on, so the year decides before the month and so on: 31
    // December 23:59 of one year sorts below 1 January 00:00 of the next. The casts make plain
    // values, which make_tuple can take even from bit-fields.
    return std::make_tuple(static_cast<unsigned>(date.Year), static_cast<unsigned>(date.Month),
                           static_cast<unsigned>(date.Day), static_cast<unsigned>(date.Hour),
                           static_cast<unsigned>(date.Minute), static_cast<unsigned>(date.Second));
}

int MailWheelStep(WPARAM wParam)
{
    // The high word holds a signed wheel distance, but HIWORD yields an unsigned value: a notch of
    // -120 arrives as 65416 and without the cast would count as positive. Turning away from the
    // user gives -1, one line up, however large the distance.
    return static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
}
} // namespace

// A null host falls back to the client's own. The picture names stand in the order of the BUTTON
// values that index m_Buttons, and the table in PlaceControls follows the same order, so a new
// button needs its row at the same index in both.
CMailWindow::CMailWindow(IChatWindowHost* host)
    : m_pHost(host ? host : &GetClientChatWindowHost()),
      m_Buttons{{{"c_lebtn3", "c_lebtn1", "c_lebtn0", "c_lebtn2"}}, {{"lr_del3", "lr_del1", "lr_del0", "lr_del2"}},
                {{"lr_rp3", "lr_rp1", "lr_rp0", "lr_rp2"}},         {{"lr_del3", "lr_del1", "lr_del0", "lr_del2"}},
                {{"lr_ok3", "lr_ok1", "lr_ok0", "lr_ok2"}},         {{"c_sbtn3", "c_sbtn1", "c_sbtn0", "c_sbtn2"}},
                {{"c_asbtn3", "c_asbtn1", "c_asbtn0", "c_asbtn2"}}}
{
}

CMailWindow::~CMailWindow()
{
    // After an earlier explicit call the box pointers are null and the loop passes over them.
    DeleteDeviceObjects();
}

void CMailWindow::InitDeviceObjects(const CUIWindow& archiveOwner, int x, int y)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    // The one-line boxes and the body of a read letter share this setup and differ in width and
    // text limit. Their position stays at 0, 0 until PlaceControls runs.
    const auto makeBox = [](int width, int maxLength)
    {
        auto box = std::make_unique<CEditBox>();
        box->Create(9, 0, 0, width, 1, kMailLineHeight, 0, -1);
        box->SetMaxLength(maxLength);
        return box;
    };
    m_pReadSenderBox = makeBox(200, 41);
    m_pReadTitleBox = makeBox(200, 41);
    // The body of a read letter is a plain edit box: nobody types into it, ShowLetter sets its
    // text and RenderReading draws a window of its lines.
    m_pReadTextBox = makeBox(350, kMailLetterTextSize);
    m_pSenderBox = makeBox(200, 41);
    m_pReceiverBox = makeBox(200, 41);
    m_pTitleBox = makeBox(200, 40);
    m_pTextBox = std::make_unique<CMultiLineEditBox>();
    // The body takes a press anywhere on its eleven lines, also below the text typed so far.
    m_pTextBox->Create(9, 0, 0, 350, 1, kMailLineHeight, 0, TEXT_LINES * kMailLineHeight);
    m_pTextBox->SetBufferSize(kMailLetterTextSize);
    // Eleven lines of 15 pixels make the 165 pixels of height given to Create above.
    m_pTextBox->SetVisibleLines(TEXT_LINES);
    m_nX = x;
    m_nY = y;
    // Has to follow the creation of the boxes, since it passes over those that do not exist yet.
    PlaceControls();
}

void CMailWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_Fonts.Restore();
    // A braced list in a range-for needs one element type, so the multi-line box is cast to its
    // base class. The null check lets this run before InitDeviceObjects or after
    // DeleteDeviceObjects.
    for (CEditBox* box : {m_pReadSenderBox.get(), m_pReadTitleBox.get(), m_pReadTextBox.get(), m_pSenderBox.get(),
                          m_pReceiverBox.get(), m_pTitleBox.get(), static_cast<CEditBox*>(m_pTextBox.get())})
        if (box) box->RestoreDeviceObjects();
    // Also writes the own character's name into the sender box again.
    PlaceControls();
}

void CMailWindow::InvalidateDeviceObjects()
{
    // The objects themselves stay, with their text, so RestoreDeviceObjects can follow without
    // another InitDeviceObjects.
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_Fonts.Invalidate();
    for (CEditBox* box : {m_pReadSenderBox.get(), m_pReadTitleBox.get(), m_pReadTextBox.get(), m_pSenderBox.get(),
                          m_pReceiverBox.get(), m_pTitleBox.get(), static_cast<CEditBox*>(m_pTextBox.get())})
        if (box) box->InvalidateDeviceObjects();
}

void CMailWindow::DeleteDeviceObjects()
{
    // The boxes give up their device objects while they still exist; the resets below then destroy
    // them.
    for (CEditBox* box : {m_pReadSenderBox.get(), m_pReadTitleBox.get(), m_pReadTextBox.get(), m_pSenderBox.get(),
                          m_pReceiverBox.get(), m_pTitleBox.get(), static_cast<CEditBox*>(m_pTextBox.get())})
        if (box) box->DeleteDeviceObjects();
    m_pReadSenderBox.reset();
    m_pReadTitleBox.reset();
    m_pReadTextBox.reset();
    m_pSenderBox.reset();
    m_pReceiverBox.reset();
    m_pTitleBox.reset();
    m_pTextBox.reset();
    m_Fonts.Delete();
    // The null pointer is also the sign by which RenderPage and WndProc do nothing from here on.
    m_pImages.reset();
}

void CMailWindow::UpdatePosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
    PlaceControls();
}

// Buttons, thumbs and boxes hold absolute screen positions, so all of them have to be set again
// when the page moves. Otherwise clicks would be tested against the old place.
void CMailWindow::PlaceControls()
{
    const int x = m_nX, y = m_nY;
    // Offsets from the page's top left corner, one pair per button. With the page at 100, 50 the
    // first button lands at 408, 147.
    const int places[BUTTON_COUNT][2] = {{308, 97}, {378, 97}, {243, 88}, {310, 88}, {377, 88}, {381, 346}, {282, 346}};
    for (int i = 0; i < BUTTON_COUNT; ++i) m_Buttons[i].x = x + places[i][0], m_Buttons[i].y = y + places[i][1];
    m_ListThumb.x = x + 454;
    m_ListThumb.top = y + 152;
    m_ListThumb.travel = 170;
    // The grab area is given as left, top, right, bottom. It is 32 pixels wide and 200 high, 30
    // more than the thumb's travel of 170.
    m_ListThumb.grab[0] = x + 443, m_ListThumb.grab[1] = y + 152, m_ListThumb.grab[2] = x + 475, m_ListThumb.grab[3] = y + 352;
    // The reading and writing bars share one place.
    for (SOCIAL_SCROLL_THUMB* text : {&m_ReadThumb, &m_WriteThumb})
    {
        text->x = x + 454;
        text->top = y + 164;
        text->travel = 135;
        text->grab[0] = x + 443, text->grab[1] = y + 164, text->grab[2] = x + 475, text->grab[3] = y + 364;
    }
    if (m_pReadSenderBox) m_pReadSenderBox->SetPosition(x + 187, y + 110);
    if (m_pReadTitleBox) m_pReadTitleBox->SetPosition(x + 187, y + 130);
    if (m_pReadTextBox) m_pReadTextBox->SetPosition(x + 90, y + 156);
    if (m_pSenderBox) m_pSenderBox->SetPosition(x + 176, y + 98);
    if (m_pReceiverBox) m_pReceiverBox->SetPosition(x + 176, y + 118);
    if (m_pTitleBox) m_pTitleBox->SetPosition(x + 176, y + 138);
    if (m_pTextBox) m_pTextBox->SetPosition(x + 89, y + 164);
    if (m_pSenderBox)
        if (const CHARACTER_INFO* own = Host().OwnCharacter())
        {
            // The name may fill its array without a terminating zero, so the length is bounded by
            // the array's size. Without an own character the box keeps the text it had.
            const size_t length = strnlen(own->CharacterName, sizeof(own->CharacterName));
            m_pSenderBox->SetText(own->CharacterName, static_cast<int>(length));
        }
}

void CMailWindow::OnTabSelected()
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    // Worked out on every selection of the page, because the own character can be missing or carry
    // other bits than last time. Without a character the button is hidden.
    m_Buttons[BUTTON_BROADCAST].shown = own && (own->Race & BROADCAST_ACCOUNT_BITS) != 0;
    SetTab(TAB_LETTERS, VIEW_LIST);
}

void CMailWindow::SendLetterRequestTitle(int noticeFlag)
{
    // Remembered until the answers are in: OnAllLettersDone decides by it whether unread letters
    // are announced.
    m_bNoticeFlag = noticeFlag;
    // The selection is an index into m_Letters, so it has to go together with the list. The
    // answers then build the list anew through AddLetter.
    m_nSelected = -1;
    m_Letters.clear();
    m_nListScroll = 0;
    Host().SendField(FieldRequests::ChatLetterRequestTitle(false));
}

void CMailWindow::SendAllLetterRequestTitle()
{
    // Sends just the request: the list, the selection and the notice flag stay as they are, unlike
    // in SendLetterRequestTitle.
    Host().SendField(FieldRequests::ChatLetterRequestTitle(true));
}

void CMailWindow::AddLetter(MAIL_LETTER letter)
{
    LETTER_HEADER header;
    header.KeyFirst = letter.KeyFirst;
    header.KeySecond = letter.KeySecond;
    // Sender and title are cut to the header's arrays, whatever length arrives.
    CopyGbkText(header.Sender, sizeof(header.Sender), letter.Sender);
    CopyGbkText(header.Title, sizeof(header.Title), letter.Title);
    header.Date = letter.Date;
    header.ReadFlag = static_cast<int32_t>(letter.ReadFlag);
    // FindLetter compares this field for equality, so every non-zero kind has to become 1 here, as
    // it does in ShowLetter.
    header.Broadcast = letter.nKind ? 1 : 0;
    m_Letters.push_back(header);
    m_nListScroll = 0;
    // Newest first. The sort is stable, so letters with the same date to the second keep their
    // order of arrival.
    std::stable_sort(m_Letters.begin(), m_Letters.end(), [](const LETTER_HEADER& a, const LETTER_HEADER& b)
                     { return MailDateKey(a.Date) > MailDateKey(b.Date); });
}

void CMailWindow::OnAllLettersDone()
{
    // A list requested by opening the page has the flag at 0 and stays silent.
    if (!m_bNoticeFlag) return;
    char line[96];
    for (const LETTER_HEADER& letter : m_Letters)
        if (letter.ReadFlag == 0)
        {
            // One line per unread letter, in the list's order; snprintf cuts a long one to 95
            // bytes and still ends it with a zero.
            std::snprintf(line, sizeof(line), "\\y收到%s发送的邮件。", letter.Sender);
            Host().AddSystemLine(line, kMailNoticeColour, 10);
        }
}

const LETTER_HEADER* CMailWindow::FindLetter(int broadcast, uint32_t keyFirst, uint32_t keySecond) const
{
    // All three parts have to match. The pointer leads into m_Letters and dies with the next
    // change of the list, so callers use it at once and do not keep it.
    for (const LETTER_HEADER& letter : m_Letters)
        if (letter.Broadcast == broadcast && letter.KeyFirst == keyFirst && letter.KeySecond == keySecond) return &letter;
    return nullptr;
}

void CMailWindow::FocusWritingBox(int box)
{
    // 0 is the receiver, 1 the title, 2 the letter's body, and -1 takes the focus from all three.
    // WritingProc later uses the stored number to give the keyboard back to a box that lost it.
    m_nFocusedBox = box;
    // Each box's focus call sets the text entry mode: the boxes losing the focus go first, so that
    // the mode ends on for the focused box and its letters stay out of the hot keys. Only a box
    // that has the keyboard gives it up or takes it again: a focus call empties the text input,
    // which holds what was typed into the box that has it. The letter's body keeps what was typed
    // into it before its input goes.
    if (m_pReceiverBox && box != 0 && m_pReceiverBox->IsActive()) m_pReceiverBox->SetFocus(0);
    if (m_pTitleBox && box != 1 && m_pTitleBox->IsActive()) m_pTitleBox->SetFocus(0);
    if (m_pTextBox && box != 2 && m_pTextBox->IsActive())
    {
        m_pTextBox->CommitText();
        m_pTextBox->SetFocus(0, 0);
    }
    if (m_pReceiverBox && box == 0 && !m_pReceiverBox->IsActive()) m_pReceiverBox->SetFocus(1);
    if (m_pTitleBox && box == 1 && !m_pTitleBox->IsActive()) m_pTitleBox->SetFocus(1);
    if (m_pTextBox && box == 2 && !m_pTextBox->IsActive()) m_pTextBox->SetFocus(1, 0);
}

void CMailWindow::SetTab(int tab, int view, const char* receiver, int broadcast, uint32_t keyFirst, uint32_t keySecond)
{
    m_nTab = tab;
    // Leaving the writing form has to free the keyboard for the rest of the game, and the body
    // commits its typed text on the way. The writing branch below sets the focus anew.
    FocusWritingBox(-1);
    if (tab == TAB_WRITING)
    {
        // Without a receiver the box keeps its text, and title and body are not touched either, so
        // a draft survives a look at the letters. A reply passes the sender's name.
        if (receiver && m_pReceiverBox)
        {
            char name[42];
            CopyGbkText(name, sizeof(name), receiver);
            m_pReceiverBox->SetText(name, static_cast<int>(std::strlen(name)));
            // Typing goes on from the saved text, so it has to match the new name; otherwise the
            // next key would bring the earlier text back.
            m_pReceiverBox->SaveText();
        }
        // A writing page always has a box that takes the keyboard: letters typed into a page
        // where none had it would reach the hot keys and the flight keys.
        FocusWritingBox(0);
        // The view argument has no effect here: m_nView changes just for the letters tab.
        return;
    }
    m_nView = view;
    if (view == VIEW_LIST)
    {
        // Returning to the list requests it afresh, which also brings changes made since, such as
        // deleted letters. The 0 keeps unread letters from being announced.
        SendLetterRequestTitle(0);
        return;
    }
    // The keys are stored first because SendReadLetter looks the letter up by them. The text comes
    // later through ShowLetter; until then the boxes show what they held.
    m_dwShownKeyFirst = keyFirst;
    m_dwShownKeySecond = keySecond;
    m_nShownBroadcast = broadcast;
    SendReadLetter();
}

void CMailWindow::SendReadLetter()
{
    const LETTER_HEADER* letter = FindLetter(m_nShownBroadcast, m_dwShownKeyFirst, m_dwShownKeySecond);
    // A letter that is no longer in the list is not requested.
    if (!letter) return;
    Host().SendField(FieldRequests::ChatLetterRead(letter->Broadcast != 0, letter->KeyFirst,
                                                   letter->KeySecond,
                                                   static_cast<uint32_t>(letter->ReadFlag)));
}

void CMailWindow::ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text)
{
    // The answer brings just the kind, the keys and the text; sender and title come from the
    // header in the list. If the list was emptied meanwhile, the answer is dropped and the boxes
    // stay unchanged.
    const LETTER_HEADER* letter = FindLetter(kind ? 1 : 0, keyFirst, keySecond);
    if (!letter) return;
    if (m_pReadSenderBox) m_pReadSenderBox->SetText(letter->Sender, static_cast<int>(std::strlen(letter->Sender)));
    if (m_pReadTitleBox) m_pReadTitleBox->SetText(letter->Title, static_cast<int>(std::strlen(letter->Title)));
    char shown[kMailLetterTextSize + 1];
    CopyGbkText(shown, sizeof(shown), text);
    const int lines = m_pReadTextBox ? m_pReadTextBox->SetText(shown, static_cast<int>(std::strlen(shown))) : 0;
    // Never below the eleven visible lines, so that lines minus TEXT_LINES is a valid scroll
    // range: 4 lines count as 11 and give 0 steps, 30 lines give 19. std::clamp needs an upper
    // bound not below the lower one.
    m_nReadLines = std::max(lines, TEXT_LINES);
    m_nReadScroll = 0;
}

void CMailWindow::SendDeleteLetter(const LETTER_HEADER& letter)
{
    // Reads just the flag and the two keys, so a header with nothing else filled in will do. The
    // letter stays in m_Letters until the list is requested again.
    Host().SendField(
        FieldRequests::ChatLetterDelete(letter.Broadcast != 0, letter.KeyFirst, letter.KeySecond));
}

void CMailWindow::SendLetter(int broadcast)
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    const std::string receiver = MailBoxText(m_pReceiverBox.get(), kMailReceiverBytes);
    const std::string title = MailBoxText(m_pTitleBox.get(), kMailTitleBytes);
    const std::string text = MailBoxText(m_pTextBox.get(), kMailTextBytes);
    // The first missing part names the refusal, in the order title, receiver, body. A broadcast
    // needs no receiver.
    const char* refusal = title.empty()                        ? "\\y请输入邮件题目。"
                          : !broadcast && receiver.empty() ? "\\y请输入收件人。"
                          : text.empty()                       ? "\\y请输入邮件内容。"
                                                               : nullptr;
    // Returns before anything is cleared, so the player can complete the draft.
    if (refusal) return Host().AddSystemLine(refusal, kMailRefusalColour, 10);
    // Unlike the page's other requests, the letter waits while another request holds the lock: a
    // held lock refuses the letter at the connection, and the boxes emptying at once would lose it.
    if (!Host().CanSendRequest()) return;
    Host().SendField(FieldRequests::ChatLetterSend(broadcast != 0, own ? own->CharacterUniqueNumber : 0u,
                                                   receiver, title, text));
    // The boxes empty at once; the confirmation only adds its line. The box with the keyboard
    // keeps it, so the saved texts and the text input go too, or the next key would lay the sent
    // text back in.
    for (CEditBox* box : {m_pReceiverBox.get(), m_pTitleBox.get()})
        if (box)
        {
            box->Clear();
            box->SaveText();
        }
    if (m_pTextBox)
    {
        m_pTextBox->Clear();
        m_pTextBox->SetText("", 1, 0, 1);
        m_pTextBox->SaveText();
    }
    // Clearing the box does not touch the page's own line count and scroll position, so they go
    // back to an empty letter's values here.
    m_nWriteScroll = 0;
    m_nWriteLines = TEXT_LINES;
}

// Turns a point into an index into m_Letters, or -1 beside the rows and on a row without a letter.
int CMailWindow::HitLetterRow(int px, int py) const
{
    if (px < m_nX + 32 || px > m_nX + 422) return -1;
    // On a shared border the lower row counts.
    for (int r = LIST_ROWS - 1; r >= 0; --r)
        if (py >= m_nY + 149 + kMailRowHeight * r && py <= m_nY + 176 + kMailRowHeight * r)
        {
            // The row is counted from the first visible letter: with the list scrolled by 5, row 2
            // is letter 7.
            const int index = m_nListScroll + r;
            return index < static_cast<int>(m_Letters.size()) ? index : -1;
        }
    return -1;
}

void CMailWindow::Click(int sound)
{
    Host().PlaySound(sound);
}

void CMailWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    // The page follows its window here: the positions are set again before drawing as soon as the
    // window has moved, so the picture and the click areas agree.
    if (x != m_nX || y != m_nY) UpdatePosition(x, y);
    m_pImages->Draw("commubk4", static_cast<float>(x), static_cast<float>(y));
    m_pImages->Draw(m_nTab == TAB_LETTERS ? "commu4_1" : "commu4_2", static_cast<float>(x + 32), static_cast<float>(y + 52));
    if (m_nTab == TAB_WRITING) RenderWriting();
    else if (m_nView == VIEW_READING) RenderReading();
    else RenderList();
}

void CMailWindow::RenderList()
{
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("lr_list", static_cast<float>(x + 47), static_cast<float>(y + 83));
    m_Buttons[BUTTON_READ].Draw(*m_pImages);
    m_Buttons[BUTTON_DELETE].Draw(*m_pImages);
    // The selection stays with its letter while the list scrolls: letter 7 is marked on row 2 at
    // scroll 5, and the mark is left out once the letter is off the visible rows.
    const int selectedRow = m_nSelected - m_nListScroll;
    if (m_nSelected >= 0 && selectedRow >= 0 && selectedRow < LIST_ROWS)
        m_pImages->Draw("c_lesel", static_cast<float>(x + 64), static_cast<float>(y + 145 + kMailRowHeight * selectedRow));
    for (int r = 0; r < LIST_ROWS && static_cast<size_t>(m_nListScroll + r) < m_Letters.size(); ++r)
    {
        const LETTER_HEADER& letter = m_Letters[static_cast<size_t>(m_nListScroll + r)];
        const int rowY = y + 149 + kMailRowHeight * r;
        m_pImages->Draw(letter.ReadFlag ? "c_ler" : "c_lenr", static_cast<float>(x + 69), static_cast<float>(rowY - 2));
        // A copy, since fitting shortens the text in place while the header has to keep the full
        // name for the reading view. The two extra bytes give the dots some room.
        char sender[sizeof(letter.Sender) + 2];
        std::memcpy(sender, letter.Sender, sizeof(letter.Sender));
        FitTextWithDots(m_Fonts.Font(static_cast<size_t>(r * 3)), 90, sender, sizeof(sender));
        // Three font slots per row, for sender, title and date: row 2 uses 6, 7 and 8.
        m_Fonts.Draw(static_cast<size_t>(r * 3), x + 98, rowY, kMailTextColour, sender);
        char title[sizeof(letter.Title) + 2];
        std::memcpy(title, letter.Title, sizeof(letter.Title));
        FitTextWithDots(m_Fonts.Font(static_cast<size_t>(r * 3 + 1)), 130, title, sizeof(title));
        m_Fonts.Draw(static_cast<size_t>(r * 3 + 1), x + 203, rowY, kMailTextColour, title);
        std::string date;
        FormatDate(letter.Date.Year, letter.Date.Month, letter.Date.Day, date, FALSE);
        m_Fonts.Draw(static_cast<size_t>(r * 3 + 2), x + 353, rowY, kMailTextColour, date.c_str());
    }
    m_ListThumb.Draw(*m_pImages, m_nListScroll, ListSteps());
}

void CMailWindow::RenderReading()
{
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("lr_bk", static_cast<float>(x + 54), static_cast<float>(y + 73));
    if (m_pReadSenderBox) m_pReadSenderBox->Render();
    if (m_pReadTitleBox) m_pReadTitleBox->Render();
    // Draws the eleven lines from the scroll position on, where the one-line boxes above draw
    // themselves whole.
    if (m_pReadTextBox) m_pReadTextBox->DrawLines(m_nReadScroll, TEXT_LINES);
    for (BUTTON button : {BUTTON_REPLY, BUTTON_READ_DELETE, BUTTON_BACK}) m_Buttons[button].Draw(*m_pImages);
    m_ReadThumb.Draw(*m_pImages, m_nReadScroll, m_nReadLines - TEXT_LINES);
}

void CMailWindow::RenderWriting()
{
    m_Buttons[BUTTON_SEND].Draw(*m_pImages);
    m_Buttons[BUTTON_BROADCAST].Draw(*m_pImages);
    if (m_pSenderBox) m_pSenderBox->Render();
    if (m_pReceiverBox) m_pReceiverBox->Render();
    if (m_pTitleBox) m_pTitleBox->Render();
    if (m_pTextBox) m_pTextBox->DrawLines(m_nWriteScroll, TEXT_LINES);
    // The range is 0 for up to eleven lines, because WritingKey and SendLetter keep the line count
    // at TEXT_LINES or more.
    m_WriteThumb.Draw(*m_pImages, m_nWriteScroll, m_nWriteLines - TEXT_LINES);
}

int CMailWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // A wheel message carries screen coordinates in lParam, unlike the button messages with their
    // client coordinates, so the cursor is asked instead. For key messages the point has no
    // meaning and WritingProc does not use it.
    const POINT at = msg == WM_MOUSEWHEEL || msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    int result = UI_MESSAGE_NOT_CONSUMED;
    if (m_nTab == TAB_WRITING) result = WritingProc(msg, wParam, lParam, px, py);
    else if (m_nView == VIEW_READING) result = ReadingProc(msg, wParam, px, py);
    else result = ListProc(msg, wParam, px, py);
    // The view comes first. Of what it leaves over, just a left press goes on, to the tabs and the
    // page's background.
    if (result == UI_MESSAGE_CONSUMED || msg != WM_LBUTTONDOWN) return result;
    const int x = m_nX, y = m_nY;
    if (py >= y + 52 && py <= y + 77)
    {
        // Tab 0 wins on the shared border.
        if (px >= x + 32 && px <= x + 150) return SetTab(TAB_LETTERS, VIEW_LIST), UI_MESSAGE_CONSUMED;
        if (px >= x + 150 && px <= x + 268) return SetTab(TAB_WRITING, VIEW_LIST), UI_MESSAGE_CONSUMED;
    }
    // A press anywhere else on the page is consumed too, so that it does not act on what lies
    // beneath.
    return px >= x && px <= x + 518 && py >= y && py <= y + 404 ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CMailWindow::ListProc(UINT msg, WPARAM wParam, int px, int py)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_Buttons[BUTTON_READ].Hover(*m_pImages, px, py);
        m_Buttons[BUTTON_DELETE].Hover(*m_pImages, px, py);
        return m_ListThumb.Follow(px, py, ListSteps(), m_nListScroll) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Both buttons are asked before the results are joined, so neither misses the press.
        const bool read = m_Buttons[BUTTON_READ].Press(*m_pImages, px, py);
        if (m_Buttons[BUTTON_DELETE].Press(*m_pImages, px, py) || read) return UI_MESSAGE_CONSUMED;
        if (m_ListThumb.Press(*m_pImages, px, py, m_nListScroll, ListSteps())) return UI_MESSAGE_CONSUMED;
        // A press on no letter clears the selection. It is reported as not consumed, so WndProc
        // still tests the tabs and the page's area.
        m_nSelected = HitLetterRow(px, py);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        // Without a selected letter the buttons still click and consume the release but send
        // nothing.
        const bool named = m_nSelected >= 0 && m_nSelected < static_cast<int>(m_Letters.size());
        if (m_Buttons[BUTTON_READ].Release(*m_pImages, px, py))
        {
            if (named)
            {
                const LETTER_HEADER letter = m_Letters[static_cast<size_t>(m_nSelected)];
                SetTab(TAB_LETTERS, VIEW_READING, nullptr, letter.Broadcast, letter.KeyFirst, letter.KeySecond);
            }
            Click();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_Buttons[BUTTON_DELETE].Release(*m_pImages, px, py))
        {
            if (named) SendDeleteLetter(m_Letters[static_cast<size_t>(m_nSelected)]);
            Click();
            return UI_MESSAGE_CONSUMED;
        }
        return m_ListThumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDBLCLK:
    {
        const int index = HitLetterRow(px, py);
        // Windows sends this message in place of the second press, so the first press has already
        // selected a row. The letter opens just when both clicks hit the same one.
        if (index < 0 || index != m_nSelected) return UI_MESSAGE_NOT_CONSUMED;
        const LETTER_HEADER letter = m_Letters[static_cast<size_t>(index)];
        SetTab(TAB_LETTERS, VIEW_READING, nullptr, letter.Broadcast, letter.KeyFirst, letter.KeySecond);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_MOUSEWHEEL:
        if (px < m_nX - 14 || px > m_nX + 484 || py < m_nY + 122 || py > m_nY + 382) return UI_MESSAGE_NOT_CONSUMED;
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        m_nListScroll = std::clamp(m_nListScroll + MailWheelStep(wParam), 0, std::max(0, ListSteps()));
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CMailWindow::ReadingProc(UINT msg, WPARAM wParam, int px, int py)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (BUTTON button : {BUTTON_REPLY, BUTTON_READ_DELETE, BUTTON_BACK}) m_Buttons[button].Hover(*m_pImages, px, py);
        return m_ReadThumb.Follow(px, py, m_nReadLines - TEXT_LINES, m_nReadScroll) ? UI_MESSAGE_CONSUMED
                                                                                    : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        bool pressed = false;
        for (BUTTON button : {BUTTON_REPLY, BUTTON_READ_DELETE, BUTTON_BACK})
            pressed = m_Buttons[button].Press(*m_pImages, px, py) || pressed;
        pressed = pressed || m_ReadThumb.Press(*m_pImages, px, py, m_nReadScroll, m_nReadLines - TEXT_LINES);
        return pressed ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_Buttons[BUTTON_REPLY].Release(*m_pImages, px, py))
        {
            // Copied out of the box before SetTab puts the name into the receiver box.
            const std::string sender = MailBoxText(m_pReadSenderBox.get(), 40);
            SetTab(TAB_WRITING, VIEW_LIST, sender.c_str());
        }
        else if (m_Buttons[BUTTON_READ_DELETE].Release(*m_pImages, px, py))
        {
            // Built from the stored keys, so deleting works without the letter's header in the
            // list. The page stays on the letter.
            LETTER_HEADER shown;
            shown.KeyFirst = m_dwShownKeyFirst;
            shown.KeySecond = m_dwShownKeySecond;
            shown.Broadcast = m_nShownBroadcast;
            SendDeleteLetter(shown);
        }
        else if (m_Buttons[BUTTON_BACK].Release(*m_pImages, px, py))
            SetTab(TAB_LETTERS, VIEW_LIST);
        else
            return m_ReadThumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        // Reached after one of the three buttons; a release that hit none has returned above.
        Click();
        return UI_MESSAGE_CONSUMED;
    case WM_MOUSEWHEEL:
        if (px < m_nX - 14 || px > m_nX + 484 || py < m_nY + 134 || py > m_nY + 394) return UI_MESSAGE_NOT_CONSUMED;
        // Needs no inner max, since ShowLetter keeps the line count at TEXT_LINES or more.
        m_nReadScroll = std::clamp(m_nReadScroll + MailWheelStep(wParam), 0, m_nReadLines - TEXT_LINES);
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CMailWindow::WritingProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py)
{
    if (MailIsTextMessage(msg))
    {
        // With no box chosen the text messages go on to the rest of the game.
        if (m_nFocusedBox < 0) return UI_MESSAGE_NOT_CONSUMED;
        const bool used = WritingKey(msg, wParam, lParam);
        // Enter gives a one-line box's focus up; the page keeps it there.
        if (!FocusedBoxActive()) FocusWritingBox(m_nFocusedBox);
        // The keys a box does not use are the page's too (Tab would turn the quick-slot page),
        // unless the chat line is open and takes them.
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        const bool chatOpen = chat && chat->IsInputOpen();
        // With the chat line closed, key and character messages are consumed even if the box had
        // no use for them. Input method messages are consumed just when the box used them.
        return used || (!chatOpen && (msg == WM_KEYDOWN || msg == WM_CHAR)) ? UI_MESSAGE_CONSUMED
                                                                            : UI_MESSAGE_NOT_CONSUMED;
    }
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_Buttons[BUTTON_SEND].Hover(*m_pImages, px, py);
        m_Buttons[BUTTON_BROADCAST].Hover(*m_pImages, px, py);
        return m_WriteThumb.Follow(px, py, m_nWriteLines - TEXT_LINES, m_nWriteScroll) ? UI_MESSAGE_CONSUMED
                                                                                      : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (m_pReceiverBox && m_pReceiverBox->HitTest(px, py)) return FocusWritingBox(0), UI_MESSAGE_CONSUMED;
        if (m_pTitleBox && m_pTitleBox->HitTest(px, py)) return FocusWritingBox(1), UI_MESSAGE_CONSUMED;
        if (m_pTextBox && m_pTextBox->HitTest(px, py)) return FocusWritingBox(2), UI_MESSAGE_CONSUMED;
        // A press beside the boxes took the one-line box's focus away; the page keeps it there.
        if (m_nFocusedBox >= 0) FocusWritingBox(m_nFocusedBox);
        if (m_WriteThumb.Press(*m_pImages, px, py, m_nWriteScroll, m_nWriteLines - TEXT_LINES))
            return UI_MESSAGE_CONSUMED;
        const bool send = m_Buttons[BUTTON_SEND].Press(*m_pImages, px, py);
        const bool broadcast = m_Buttons[BUTTON_BROADCAST].Press(*m_pImages, px, py);
        return send || broadcast ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_WriteThumb.Release()) return UI_MESSAGE_CONSUMED;
        if (m_Buttons[BUTTON_SEND].Release(*m_pImages, px, py))
        {
            SendLetter(0);
            // The click sounds whether the letter was sent, refused or held back.
            Click();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_Buttons[BUTTON_BROADCAST].Release(*m_pImages, px, py))
        {
            SendLetter(1);
            Click();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        if (px < m_nX - 14 || px > m_nX + 484 || py < m_nY + 134 || py > m_nY + 394) return UI_MESSAGE_NOT_CONSUMED;
        m_nWriteScroll = std::clamp(m_nWriteScroll + MailWheelStep(wParam), 0, m_nWriteLines - TEXT_LINES);
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

bool CMailWindow::FocusedBoxActive() const
{
    const CEditBox* boxes[3] = {m_pReceiverBox.get(), m_pTitleBox.get(), m_pTextBox.get()};
    // True also when no box is chosen or the chosen one does not exist: there is nothing to give
    // the keyboard back to, and WritingProc leaves the focus alone.
    return m_nFocusedBox < 0 || m_nFocusedBox > 2 || !boxes[m_nFocusedBox] || boxes[m_nFocusedBox]->IsActive();
}

// A text message to the focused box: true when the box used it.
bool CMailWindow::WritingKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Typing goes on from the box's text: a box that had the focus before keeps what it held.
    int lines = 0;
    // A one-line box has nothing to scroll, so its line count is dropped.
    if (m_nFocusedBox == 0) return m_pReceiverBox && m_pReceiverBox->OnKey(msg, wParam, lParam, &lines, 1);
    if (m_nFocusedBox == 1) return m_pTitleBox && m_pTitleBox->OnKey(msg, wParam, lParam, &lines, 1);
    if (!m_pTextBox) return false;
    // Enter is swallowed whole: its character would empty the text typed since the last commit.
    if ((msg == WM_KEYDOWN && wParam == VK_RETURN) || (msg == WM_CHAR && wParam == '\r')) return true;
    int scroll = 0, inserted = 0;
    const int used = m_pTextBox->OnKey(msg, wParam, lParam, m_nWriteScroll, &lines, &scroll, &inserted);
    // Without a line count from the box the page keeps its own count and scroll position.
    if (lines <= 0) return used != 0;
    m_nWriteLines = std::max(lines, TEXT_LINES);
    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT))
    {
        // Cursor keys move the view by what the box reports, within the range: with 14 lines that
        // is 0 to 3. A text that fits on the page does not scroll.
        if (lines > TEXT_LINES) m_nWriteScroll = std::clamp(m_nWriteScroll + scroll, 0, m_nWriteLines - TEXT_LINES);
    }
    else if (!inserted)
        m_nWriteScroll = m_nWriteLines - TEXT_LINES; // the view follows the last line
    return used != 0;
}
