/*
 * Shows a searchable list of questions with the chosen one's answer beneath it. Entries are read
 * from two text files once, turned into display rows (a long question takes two), and filtered by
 * the typed word; choosing a row wraps its answer into lines for the lower pane. Both panes show
 * eight lines from the position of their scroll bar. The search word passes through the
 * application's shared text input and IME context, so opening, searching and closing have to keep
 * those in step with the window's own flags.
 */
#include "windows/city/FaqWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "platform/ContentPath.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ImeContext.h"
#include "ui/ScrollBars.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/GameMainFace.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace
{
constexpr size_t kFaqQuestionLineBytes = 52;
// One less than the line length, because FaqSplitPoint can return the limit itself but no more.
constexpr size_t kFaqRowSplitBytes = 51;
constexpr size_t kFaqSearchLimit = 58;
constexpr int kFaqFirstListEntries = 6;
constexpr int kFaqAnswerWidth = 340;
constexpr int kFaqWindowLayer = 11;
constexpr int kFaqTextOwner = 3;
constexpr DWORD kFaqTextColour = 0xDEDEDE;
constexpr DWORD kFaqChosenColour = 0x010101;
constexpr const char* kFaqNotFound = "\\r无法找到搜索的单词!";
// The influence byte holds 1 (no nation yet), 2 (B.C.U) or 4 (A.N.I).
constexpr uint8_t kFaqAniInfluence = 0x04;

// Selects the messages that feed the search box; WndProc refuses them while the search is not
// active, so the chat can have them.
bool IsFaqTextMessage(UINT msg)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
        return true;
    default:
        return false;
    }
}

// The byte offset of the last character that starts at most `limit` bytes in (the whole text
// when it ends before that): double-byte characters are kept whole.
size_t FaqSplitPoint(const std::string& text, size_t limit)
{
    size_t at = 0, last = 0;
    while (at < text.size() && at <= limit)
    {
        // Example with limit 51: a text of 60 single-byte characters is cut at 51, while one of
        // double-byte characters is cut at 50, since the next character starts at 52. A text of 51
        // bytes is returned whole.
        last = at;
        at += GbkCharSize(text, at);
    }
    return at <= limit ? text.size() : last;
}

std::string FaqLower(std::string text)
{
    // Only bytes below 0x80 are changed. The cast to unsigned matters, because std::tolower is
    // undefined for negative char values other than EOF.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The rest of the line after the blank that ends the first word; empty when nothing follows.
std::string FaqRest(const std::string& line, size_t wordEnd)
{
    return wordEnd + 1 < line.size() ? line.substr(wordEnd + 1) : std::string{};
}

POINT FaqPoint(LPARAM lParam)
{
    // Signed halves keep positions left of or above the client area negative, which matters while
    // the window is dragged.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}

bool FaqInside(int x, int y, int left, int top, int right, int bottom)
{
    // All four edges are excluded, so a span from 353 to 391 accepts 354 to 390.
    return left < x && x < right && top < y && y < bottom;
}

// The list row r = 0..7 strictly inside (28, 194 + 17r)..(383, 211 + 17r), window-relative; -1 for
// none: the line between two rows belongs to neither.
int FaqRowAt(int x, int y)
{
    for (int r = 0; r < FAQ_VISIBLE_LINES; ++r)
        if (FaqInside(x, y, 28, 194 + 17 * r, 383, 211 + 17 * r)) return r;
    return -1;
}
} // namespace

// Builds entries from lines that start with "Q:" or "A:" in either case, with leading blanks
// allowed. The mark needs a blank after it: "Q: How" gives "How", while "Q:How" is one word and is
// skipped. Other lines are ignored, and new entries are added after those already in the vector.
void ParseFaqText(std::string_view text, std::vector<FAQ_ENTRY>& entries)
{
    std::string pending;
    bool hasPending = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const size_t wordEnd = std::min(line.find(' ', start), line.size());
        const std::string word = line.substr(start, wordEnd - start);
        const std::string rest = FaqRest(line, wordEnd);
        if (strcasecmp(word.c_str(), "Q:") == 0)
        {
            // An empty question leaves an earlier one waiting for its answer; a non-empty one
            // replaces it.
            if (rest.empty()) continue;
            if (rest.size() < kFaqQuestionLineBytes)
                pending = rest;
            else
            {
                std::vector<std::string> parts;
                // Lines of up to 52 bytes each, so that two of them hold a question of 104 bytes
                // whole; the split keeps its pieces under the length it is given, as the city
                // panel's lines must stay under theirs.
                SplitTextByLength(rest, static_cast<int>(kFaqQuestionLineBytes) + 1, parts);
                pending = parts.size() >= 3 ? parts[0] + parts[1] + "..." : parts[0] + (parts.size() > 1 ? parts[1] : "");
            }
            // Keeps the stored question below FAQ_TEXT_SIZE, the size from which AddRows takes its
            // row buffer.
            pending.resize(std::min(pending.size(), FAQ_TEXT_SIZE - 1));
            hasPending = true;
        }
        else if (strcasecmp(word.c_str(), "A:") == 0)
        {
            // An answer counts only after a question, and only the first one does: the flag is
            // cleared once the pair is stored.
            if (rest.empty() || !hasPending) continue;
            entries.push_back({pending, rest.substr(0, FAQ_TEXT_SIZE - 1)});
            hasPending = false;
        }
    }
}

void LoadFaqFile(const char* path, std::vector<FAQ_ENTRY>& entries)
{
    // A file that cannot be opened adds nothing and is not reported. Binary mode keeps the
    // carriage returns, which the parser strips.
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    std::ostringstream text;
    text << file.rdbuf();
    ParseFaqText(text.str(), entries);
}

// Places the window around the middle of the back buffer: at 1024 by 768 its corner is (303, 128).
// The size is read once, so a later change of resolution does not move it.
CFaqWindow::CFaqWindow()
    : m_nX(static_cast<int>(GetAppBackBufferWidth()) / 2 - 209), m_nY(static_cast<int>(GetAppBackBufferHeight()) / 2 - 256)
{
}

// The pictures, fonts and scroll bars go with the window as its children.
CFaqWindow::~CFaqWindow() = default;

HRESULT CFaqWindow::InitDeviceObjects()
{
    // The search font stands for the whole set: the fonts and both bars are made together on the
    // first call and kept afterwards.
    if (!m_pSearchFont)
    {
        const auto font = [this]
        { return AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 512, 32, 0, 0); };
        m_pSearchFont = font();
        for (auto& line : m_pAnswerFonts) line = font();
        for (auto& row : m_pRowFonts) row = font();
        m_pListBar =
            AddNewChild<CScrollBar>(0, m_nX + 390, m_nY + 192, 136, FAQ_VISIBLE_LINES, 11, 38, nullptr, 0);
        m_pAnswerBar =
            AddNewChild<CScrollBar>(0, m_nX + 390, m_nY + 337, 136, FAQ_VISIBLE_LINES, 11, 38, nullptr, 0);
        for (CScrollBar* bar : {m_pListBar, m_pAnswerBar}) bar->SetGameData(GetGameData());
    }
    CUIWindow::InitDeviceObjects();
    // The entries are read once; a device re-creation keeps them.
    if (!m_bLoaded)
    {
        // The order counts: entries of the first file come first and so lead the initial list.
        for (const char* name : {"FAQ_MAIN.txt", "FAQ_SUB.txt"})
            LoadFaqFile(orv::ResolveContentPath(name).c_str(), m_Entries);
        m_bLoaded = 1;
    }
    const auto picture = [this](CUIImage*& slot, const char* name)
    {
        // A slot is filled once, but its image is looked up again on every call.
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
    };
    picture(m_pBackground, "Faq_b");
    picture(m_pHeaders[0], "Faq_oper1");
    picture(m_pHeaders[1], "Faq_oper2");
    picture(m_pSearchLabel, "Faq_ser");
    picture(m_pResultLabel, "Faq_res");
    picture(m_pHighlight, "Faq_HL");
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "Faq_df%d", state);
        picture(m_pSearchButton[state], name);
    }
    // Each create goes back to the opening list, even if search results were showing.
    BuildInitialList();
    return S_OK;
}

HRESULT CFaqWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    Tick();
    return S_OK;
}

void CFaqWindow::UpdateInfluence()
{
    // Header 1 is for pilots whose influence has the 0x04 bit: 4 gives 1, while 1 or 2 gives 0.
    // Without a gear the header is 0 as well.
    m_nHeader = g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & kFaqAniInfluence) ? 1 : 0;
}

void CFaqWindow::AddRows(const FAQ_ENTRY& entry, int number)
{
    char row[FAQ_TEXT_SIZE + 16];
    // Up to 52 bytes fit on one row. A question of 60 single-byte characters becomes two rows, of
    // 51 and 9 characters, the second indented instead of numbered.
    if (entry.Question.size() < kFaqQuestionLineBytes + 1)
    {
        std::snprintf(row, sizeof(row), "[Q%d] %s", number, entry.Question.c_str());
        m_Rows.push_back({row, entry.Answer});
        return;
    }
    const size_t split = FaqSplitPoint(entry.Question, kFaqRowSplitBytes);
    std::snprintf(row, sizeof(row), "[Q%d] %s", number, entry.Question.substr(0, split).c_str());
    m_Rows.push_back({row, entry.Answer});
    std::snprintf(row, sizeof(row), "   %s", entry.Question.substr(split).c_str());
    // Both halves carry the full answer, so a press on either shows the same text.
    m_Rows.push_back({row, entry.Answer});
}

void CFaqWindow::BuildInitialList()
{
    m_Rows.clear();
    // Counts entries, not rows: six long questions give twelve rows. Numbering starts at 0.
    const int count = std::min(kFaqFirstListEntries, static_cast<int>(m_Entries.size()));
    for (int i = 0; i < count; ++i)
        AddRows(m_Entries[i], i);
    if (m_pListBar)
    {
        m_pListBar->Reset();
        m_pListBar->SetItemCount(static_cast<int>(m_Rows.size()));
    }
}

void CFaqWindow::Search(const std::string& word)
{
    m_Rows.clear();
    m_AnswerLines.clear();
    // Word and questions are folded the same way, so case does not matter for ASCII letters.
    // Answers are not searched.
    const std::string wanted = FaqLower(word);
    int number = 0;
    // The number counts matches, so results are numbered from 0 again and not by their place in
    // the files.
    for (const FAQ_ENTRY& entry : m_Entries)
        if (FaqLower(entry.Question).find(wanted) != std::string::npos) AddRows(entry, number++);
    // The notice is an ordinary row with an empty answer, so drawing and choosing need no special
    // case.
    if (m_Rows.empty()) m_Rows.push_back({kFaqNotFound, ""});
    for (CScrollBar* bar : {m_pListBar, m_pAnswerBar})
        if (bar) bar->Reset();
    if (m_pListBar) m_pListBar->SetItemCount(static_cast<int>(m_Rows.size()));
    m_nChosenRow = -1;
}

void CFaqWindow::ChooseRow(int row)
{
    // A press below the last row still moves the choice, which then lights nothing.
    m_nChosenRow = row;
    // Out of range, the answer already on display stays.
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    m_AnswerLines.clear();
    // All answer fonts are made with the same arguments, so measuring with the first serves every
    // line. Without a font a byte counts as 6 pixels, which puts about 56 bytes in the width of
    // 340.
    CTextureFont* font = m_pAnswerFonts[0];
    WrapColoredText(
        m_Rows[row].Answer, kFaqAnswerWidth, m_AnswerLines,
        [font](std::string_view text) {
            if (!font) return static_cast<int>(text.size()) * 6;
            SIZE size{};
            font->GetTextExtent(&size, std::string(text).c_str());
            return static_cast<int>(size.cx);
        },
        0);
    if (m_pAnswerBar)
    {
        m_pAnswerBar->Reset();
        m_pAnswerBar->SetItemCount(static_cast<int>(m_AnswerLines.size()));
    }
}

void CFaqWindow::RunSearch()
{
    // The search needs the word before it is cleared below. With no word the list stays as it is
    // and only the choice is dropped.
    if (!m_strSearch.empty()) Search(m_strSearch);
    ResetTextInput();
    AppClearChatInput();
    m_strSearch.clear();
    m_nChosenRow = -1;
}

void CFaqWindow::ResetTextInput()
{
    // Both stores must be emptied: with the buffer alone cleared, the next key would bring the old
    // word back from the IME context.
    if (CTextInput* input = GetAppTextInput())
    {
        input->m_szBuffer[0] = '\0';
        input->m_nLength = 0;
    }
    // The buffer is rebuilt from the typed text on the next key.
    g_ImeContext.ClearAll();
}

// The game main shows the window by its own flag: closing clears that one too, or the hidden
// window would go on taking the city's input.
void CFaqWindow::Close()
{
    m_bShown = FALSE;
    if (g_pGameMainFace) g_pGameMainFace->SetFaqShown(0);
    Deactivate();
    ResetTextInput();
}

void CFaqWindow::Deactivate()
{
    // The typed word is kept on purpose of order: WndProc deactivates first and then lets
    // RunSearch use it.
    m_bSearchActive = 0;
    SetAppTextInputActive(false);
}

void CFaqWindow::AttachIme()
{
    // Copies the application's text input flag to the IME, so it has to run after that flag has
    // been changed.
    if (CTextInput* input = GetAppTextInput()) input->EnableIme(IsAppTextInputActive() ? TRUE : FALSE);
}

// Brings the bars and their wheel areas to the window's position. Dragging and restoring call it
// directly, so the bars do not lag behind. The wheel areas start at x + 28 and so cover the text
// as well as the bar.
void CFaqWindow::Tick()
{
    if (m_pListBar)
    {
        m_pListBar->Move(m_nX + 390, m_nY + 192);
        m_pListBar->SetWheelArea(m_nX + 28, m_nY + 192, m_nX + 400, m_nY + 328);
    }
    if (m_pAnswerBar)
    {
        m_pAnswerBar->Move(m_nX + 390, m_nY + 337);
        m_pAnswerBar->SetWheelArea(m_nX + 28, m_nY + 337, m_nX + 400, m_nY + 476);
    }
}

// Does not test m_bShown, so the caller decides whether the window is drawn. InitDeviceObjects
// must have run, as the row and answer fonts are used without a null test.
void CFaqWindow::Render()
{
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    DrawImageAt(m_pBackground, x, y);
    DrawImageAt(m_pHeaders[m_nHeader], x + 18, y + 31);
    DrawImageAt(m_pSearchLabel, x + 13, y + 105);
    DrawImageAt(m_pResultLabel, x + 13, y + 164);
    // The clamp keeps the state within the four pictures.
    DrawImageAt(m_pSearchButton[std::clamp(m_nSearchButtonState, 0, 3)], x + 353, y + 130);
    if (m_bSearchActive && m_pSearchFont)
    {
        m_pSearchFont->DrawText(x + 28, y + 132, kFaqTextColour, (m_strSearch + "_").c_str());
        AppDrawImeCandidates(m_nX + 28, m_nY + 117);
    }
    const int firstRow = m_pListBar ? m_pListBar->GetPosition() : 0;
    for (int r = 0; r < FAQ_VISIBLE_LINES; ++r)
    {
        // The row is an index into the full list, as m_nChosenRow is, so the highlight moves with
        // its question when the list scrolls.
        const int row = firstRow + r;
        if (row >= static_cast<int>(m_Rows.size())) break;
        std::string text = m_Rows[row].Question;
        if (text.size() > 2 * kFaqQuestionLineBytes) text = text.substr(0, FaqSplitPoint(text, kFaqRowSplitBytes)) + "...";
        const bool chosen = row == m_nChosenRow;
        // Drawn before the text so that the question stays readable on top of it.
        if (chosen) DrawImageAt(m_pHighlight, x + 28, y + 193 + 17 * r);
        m_pRowFonts[r]->DrawText(x + 28, y + 191 + 17 * r, chosen ? kFaqChosenColour : kFaqTextColour, text.c_str());
    }
    const int firstLine = m_pAnswerBar ? m_pAnswerBar->GetPosition() : 0;
    for (int j = 0; j < FAQ_VISIBLE_LINES; ++j)
    {
        const int line = firstLine + j;
        if (line >= static_cast<int>(m_AnswerLines.size())) break;
        m_pAnswerFonts[j]->DrawText(x + 28, y + 339 + 17 * j, kFaqTextColour, m_AnswerLines[line].c_str());
    }
    for (CScrollBar* bar : {m_pListBar, m_pAnswerBar})
        if (bar) bar->Render();
}

int CFaqWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The bars see each message first, so a press or wheel turn they consume does not also choose
    // a row or start a drag.
    for (CScrollBar* bar : {m_pListBar, m_pAnswerBar})
        if (bar && bar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (IsFaqTextMessage(msg))
    {
        if (!m_bSearchActive) return UI_MESSAGE_NOT_CONSUMED;
        // Marks the shared text input as this window's before the message is handed over.
        g_nTextInputOwner = kFaqTextOwner;
        CTextInput* input = GetAppTextInput();
        const int result = input ? input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam) : 1;
        const std::string_view partner =
            g_pMyGear ? g_pMyGear->Input().LastWhisperPartner() : std::string_view();
        if (input && msg == WM_CHAR && wParam == '"' && std::strcmp(input->GetBuffer(), "\"") == 0 && !partner.empty())
        {
            // As in the chat input: a double quote on an empty box brings back the last whisper name.
            g_ImeContext.m_strTypedText.append(partner).append(" ");
            input->LimitComposition();
        }
        if (input)
        {
            char search[kFaqSearchLimit + 1];
            // Takes at most 58 bytes, the buffer's last byte being the terminator; the search then
            // works on this copy.
            CopyGbkText(search, sizeof(search), std::string_view(input->GetBuffer(),
                                                                  strnlen(input->GetBuffer(), TEXT_INPUT_BUFFER_SIZE)));
            m_strSearch = search;
        }
        return result;
    }
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && m_bSearchActive)
        {
            // An empty box stays on: only the resets run.
            if (!m_strSearch.empty()) Deactivate();
            RunSearch();
            return UI_MESSAGE_CONSUMED;
        }
        if (wParam == VK_ESCAPE)
        {
            Close();
            AttachIme();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
    {
        const POINT point = FaqPoint(lParam);
        // The button is tested before the drag, so a pointer passing over it lights it up and does
        // not move the window for that message.
        if (FaqInside(point.x, point.y, m_nX + 353, m_nY + 130, m_nX + 391, m_nY + 147))
        {
            m_nSearchButtonState = 1;
            return UI_MESSAGE_CONSUMED;
        }
        m_nSearchButtonState = 0;
        if (m_bDragging)
        {
            // Worked out from where the drag began, so rounding or skipped moves do not add up: a
            // window at (303, 128) pressed at (400, 135) is at (353, 148) once the pointer reaches
            // (450, 155).
            m_nX = m_DragWindow.x + point.x - m_DragPointer.x;
            m_nY = m_DragWindow.y + point.y - m_DragPointer.y;
            Tick();
            return UI_MESSAGE_CONSUMED;
        }
        return m_bShown && FaqInside(point.x, point.y, m_nX, m_nY, m_nX + FAQ_WINDOW_WIDTH, m_nY + FAQ_WINDOW_HEIGHT)
                   ? UI_MESSAGE_CONSUMED
                   : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT point = FaqPoint(lParam);
        const int x = point.x, y = point.y;
        int result = UI_MESSAGE_CONSUMED;
        // The order of these tests matters: the close box lies within the height of the title
        // strip and must win over dragging, and the whole-window test comes last so that it only
        // catches what the parts left.
        if (FaqInside(x, y, m_nX + 398, m_nY + 6, m_nX + 412, m_nY + 18))
            Close();
        else if (FaqInside(x, y, m_nX + 353, m_nY + 130, m_nX + 391, m_nY + 147))
        {
            if (g_pInterface) g_pInterface->BringToFront(kFaqWindowLayer);
            m_nSearchButtonState = 2;
        }
        else if (FaqInside(x, y, m_nX, m_nY, m_nX + FAQ_WINDOW_WIDTH, m_nY + 19))
        {
            m_bDragging = 1;
            m_DragPointer = point;
            m_DragWindow = POINT{m_nX, m_nY};
            if (g_pInterface) g_pInterface->BringToFront(kFaqWindowLayer);
        }
        else if (const int row = m_bShown ? FaqRowAt(x - m_nX, y - m_nY) : -1; row >= 0)
        {
            if (g_pInterface) g_pInterface->BringToFront(kFaqWindowLayer);
            // The bar's position turns the visible row into a list index: position 3 and row 2
            // choose row 5.
            ChooseRow((m_pListBar ? m_pListBar->GetPosition() : 0) + row);
        }
        else if (FaqInside(x, y, m_nX + 22, m_nY + 130, m_nX + 348, m_nY + 158))
        {
            // The flags are set before RunSearch, which leaves them alone: the box stays active,
            // and a word already typed is searched for before it is cleared.
            m_bSearchActive = 1;
            SetAppTextInputActive(true);
            RunSearch();
            if (g_pInterface) g_pInterface->BringToFront(kFaqWindowLayer);
        }
        else if (FaqInside(x, y, m_nX, m_nY, m_nX + FAQ_WINDOW_WIDTH, m_nY + FAQ_WINDOW_HEIGHT))
        {
            if (g_pInterface) g_pInterface->BringToFront(kFaqWindowLayer);
        }
        else
        {
            // A press outside ends the search input and is passed on, so whatever lies there can
            // react to it.
            AppClearChatInput();
            Deactivate();
            result = UI_MESSAGE_NOT_CONSUMED;
        }
        // Runs after every branch, since several of them change the text input flag.
        AttachIme();
        return result;
    }
    case WM_LBUTTONUP:
    {
        // Cleared wherever the button is released, so a drag cannot outlast the press.
        m_bDragging = 0;
        const POINT point = FaqPoint(lParam);
        int result = UI_MESSAGE_NOT_CONSUMED;
        if (FaqInside(point.x, point.y, m_nX + 353, m_nY + 130, m_nX + 391, m_nY + 147))
        {
            // State 2 is set by a press on the button, so a release whose press began elsewhere is
            // consumed without searching.
            if (m_nSearchButtonState == 2)
            {
                Deactivate();
                RunSearch();
                m_nSearchButtonState = 0;
            }
            result = UI_MESSAGE_CONSUMED;
        }
        AttachIme();
        return result;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
