// The chat window's input line: opening and closing, the text typed through the shared text input
// and its composition merged around the caret, and the entered line sent by its channel prefix.
#include "windows/social/ChatWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/Clipboard.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
constexpr int kChatLineLineLimit = CChatWindow::LINE_SIZE - 1;
constexpr uint8_t kChatLineNoWhisperTarget = 200;
constexpr int kChatLineWhisperSlots = 10;
constexpr DWORD kChatLineRefusalColour = 0xFFF6;
constexpr int kChatLineSystemKind = 10;
constexpr int kChatLineTypeSound = 41;
// The most a paste takes of the clipboard's text.
constexpr size_t kChatLinePasteLimit = 99;

// Prefixes that stay at the start of the next line.
bool ChatLineIsStickyPrefix(char c)
{
    return std::strchr("!#$%&*@^~", c) != nullptr && c != '\0';
}

// Prefixes Home steps over ("&" is not one of them).
bool ChatLineIsHomePrefix(char c)
{
    return std::strchr("!#$%*@^~", c) != nullptr && c != '\0';
}

// The caret lies after this many bytes of `text` for a caret of `visible` characters.
size_t ChatLineByteIndex(const std::string& text, int visible)
{
    const int index = GetTextByteIndex(text, visible);
    return index < 0 ? text.size() : static_cast<size_t>(index);
}

// The byte offset of the last whole character of `text`.
size_t ChatLineLastCharacterStart(std::string_view text)
{
    return GbkLastCharStart(text);
}
} // namespace

std::string CChatWindow::WholeLine() const
{
    return m_szInput;
}

void CChatWindow::ResetLineEdit()
{
    m_szBefore[0] = '\0';
    m_szAfter[0] = '\0';
    m_nSelectAnchor = -1;
    m_bShiftHeld = false;
    m_bSelecting = false;
    m_bCtrlHeld = false;
}

int CChatWindow::CaretIndex() const
{
    CTextInput* input = Host().TextInput();
    return GetVisibleTextLength(std::string(m_szBefore) + (input ? input->GetBuffer() : ""));
}

void CChatWindow::SplitLineAt(int caret)
{
    const std::string whole = m_szInput;
    const size_t at = ChatLineByteIndex(whole, caret);
    CopyGbkText(m_szBefore, sizeof(m_szBefore), std::string_view(whole).substr(0, at));
    CopyGbkText(m_szAfter, sizeof(m_szAfter), std::string_view(whole).substr(at));
    Host().ClearTextInput();
    MergeComposition();
}

void CChatWindow::CommitPendingInput()
{
    CTextInput* input = Host().TextInput();
    if (!input || input->GetBuffer()[0] == '\0') return;
    SplitLineAt(CaretIndex());
}

bool CChatWindow::HasSelection() const
{
    return m_bSelecting && m_nSelectAnchor >= 0 && m_nSelectAnchor != CaretIndex();
}

void CChatWindow::SelectionRange(int& first, int& end) const
{
    const int caret = CaretIndex();
    first = std::min(m_nSelectAnchor, caret);
    end = std::max(m_nSelectAnchor, caret);
}

std::string CChatWindow::SelectedText() const
{
    if (!HasSelection()) return {};
    int first = 0, end = 0;
    SelectionRange(first, end);
    const std::string whole = m_szInput;
    const size_t from = ChatLineByteIndex(whole, first);
    return whole.substr(from, ChatLineByteIndex(whole, end) - from);
}

void CChatWindow::DeleteSelection()
{
    if (!HasSelection()) return;
    int first = 0, end = 0;
    SelectionRange(first, end);
    const std::string whole = m_szInput;
    CopyGbkText(m_szBefore, sizeof(m_szBefore), std::string_view(whole).substr(0, ChatLineByteIndex(whole, first)));
    CopyGbkText(m_szAfter, sizeof(m_szAfter), std::string_view(whole).substr(ChatLineByteIndex(whole, end)));
    m_nSelectAnchor = -1;
    m_bSelecting = false;
    Host().ClearTextInput();
    MergeComposition();
}

void CChatWindow::SetStickyPrefix(char prefix)
{
    Host().ClearTextInput();
    ResetLineEdit();
    m_szInput[0] = prefix;
    m_szInput[1] = '\0';
    if (!prefix) return;
    g_ImeContext.m_strTypedText.assign(1, prefix);
    if (CTextInput* input = Host().TextInput()) input->LimitComposition();
}

void CChatWindow::OpenInput()
{
    if (m_bInputOpen) return;
    m_bInputOpen = TRUE;
    Host().EnableIme(true);
}

void CChatWindow::CloseInput()
{
    if (!m_bInputOpen) return;
    m_bInputOpen = FALSE;
    Host().ClearTextInput();
    m_szInput[0] = '\0';
    ResetLineEdit();
    Host().EnableIme(false);
}

// Rebuilds the whole line from the text before the caret, the text input's typed text and
// composition, and the text after the caret, within 99 bytes.
void CChatWindow::MergeComposition()
{
    CTextInput* input = Host().TextInput();
    const std::string composition = input ? input->GetBuffer() : "";
    std::string whole = m_szBefore;
    for (const std::string_view part : {std::string_view(composition), std::string_view(m_szAfter)})
    {
        if (whole.size() >= kChatLineLineLimit) break;
        size_t fits = 0;
        while (const size_t step = GbkCharSize(part, fits))
        {
            if (whole.size() + fits + step > kChatLineLineLimit) break;
            fits += step;
        }
        whole.append(part.substr(0, fits));
        if (fits < part.size() && part.data() == composition.data() && !g_ImeContext.m_strTypedText.empty())
        {
            // What passes the line's room is taken back out of the typed text.
            g_ImeContext.m_strTypedText.resize(ChatLineLastCharacterStart(g_ImeContext.m_strTypedText));
            if (input) input->LimitComposition();
        }
    }
    CopyGbkText(m_szInput, sizeof(m_szInput), whole);
}

int CChatWindow::OnInputMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Typed text takes the place of a selection.
    const bool typing = (msg == WM_CHAR && wParam >= 0x20) || msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_COMPOSITION;
    if (typing)
    {
        DeleteSelection();
        m_nSelectAnchor = -1;
        m_bSelecting = false;
    }
    CTextInput* input = Host().TextInput();
    int result = input ? input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam) : 1;
    const bool pending = input && input->GetBuffer()[0] != '\0';
    if (pending || msg == WM_IME_STARTCOMPOSITION)
    {
        uint8_t* current = Host().WhisperCurrentIndex();
        CHAT_WHISPER_NAME* names = Host().WhisperNames();
        if (msg == WM_CHAR && wParam == '"' && current && names && *current < kChatLineWhisperSlots &&
            GetVisibleTextLength(input->GetBuffer()) == 1)
        {
            // A double quote on an empty line brings back the last whisper target.
            char name[21] = {};
            std::memcpy(name, names[*current], 20);
            g_ImeContext.m_strTypedText.append(name).append(" ");
            input->LimitComposition();
        }
        MergeComposition();
    }
    else if (!(ChatLineIsStickyPrefix(m_szInput[0]) && !(msg == WM_CHAR && wParam == VK_BACK)))
    {
        MergeComposition();
    }
    else if (input)
    {
        // An emptied line keeps its channel.
        g_ImeContext.m_strTypedText.assign(1, m_szInput[0]);
        input->LimitComposition();
        MergeComposition();
    }
    Host().PlaySound(kChatLineTypeSound);
    return result;
}

void CChatWindow::MoveCaret(WPARAM key)
{
    const std::string whole = m_szInput;
    int caret = CaretIndex();
    const int length = GetVisibleTextLength(whole);
    const int first = !whole.empty() && ChatLineIsHomePrefix(whole[0]) ? 1 : 0;
    switch (key)
    {
    case VK_END: caret = length; break;
    case VK_HOME: caret = first; break;
    case VK_LEFT: caret = caret > first ? caret - 1 : caret; break;
    case VK_RIGHT: caret = caret < length ? caret + 1 : caret; break;
    default: return;
    }
    // With Shift held the move stretches the selection from its anchor; without, it ends it.
    m_bSelecting = m_bShiftHeld && m_nSelectAnchor >= 0;
    if (!m_bSelecting) m_nSelectAnchor = -1;
    SplitLineAt(caret);
}

void CChatWindow::EraseKey(WPARAM key)
{
    if (key == VK_DELETE) CommitPendingInput();
    if (HasSelection())
    {
        DeleteSelection();
        return;
    }
    CTextInput* input = Host().TextInput();
    if (input && input->GetBuffer()[0] != '\0') return; // the text input takes the Backspace
    if (key == VK_BACK)
    {
        std::string before = m_szBefore;
        before.resize(ChatLineLastCharacterStart(before));
        CopyGbkText(m_szBefore, sizeof(m_szBefore), before);
    }
    else
    {
        std::string_view after = m_szAfter;
        std::string rest(after.substr(GbkCharSize(after, 0)));
        CopyGbkText(m_szAfter, sizeof(m_szAfter), rest);
    }
    MergeComposition();
}

bool CChatWindow::OnClipboardKey(WPARAM key)
{
    switch (key)
    {
    case 'A':
    {
        // Everything after a leading channel prefix.
        const std::string whole = m_szInput;
        SplitLineAt(GetVisibleTextLength(whole));
        m_nSelectAnchor = !whole.empty() && ChatLineIsStickyPrefix(whole[0]) ? 1 : 0;
        m_bSelecting = true;
        return true;
    }
    case 'C':
        if (HasSelection()) orv::SetClipboardText(SelectedText());
        return true;
    case 'X':
        if (!HasSelection()) return true;
        orv::SetClipboardText(SelectedText());
        DeleteSelection();
        return true;
    case 'V':
    {
        DeleteSelection();
        // Typed text stays; only a composition still under way is dropped.
        CommitPendingInput();
        g_ImeContext.CancelComposition(GetAppWindow());
        char bounded[kChatLinePasteLimit + 1];
        CopyGbkText(bounded, sizeof(bounded), orv::GetClipboardText());
        const std::string before = m_szBefore;
        if (bounded[0] == '\0' || before.size() + std::strlen(bounded) >= LINE_SIZE) return true;
        CopyGbkText(m_szBefore, sizeof(m_szBefore), before + bounded);
        m_nSelectAnchor = -1;
        m_bSelecting = false;
        MergeComposition();
        return true;
    }
    default:
        return false;
    }
}

int CChatWindow::OnInputKeyDown(WPARAM key)
{
    // While the input method composes, the keys are its own.
    if (!g_ImeContext.m_strComposition.empty() && key != VK_SHIFT && key != VK_CONTROL) return UI_MESSAGE_NOT_CONSUMED;
    switch (key)
    {
    case VK_SHIFT:
    {
        // Only staff accounts select with Shift.
        const CHARACTER_INFO* own = Host().OwnCharacter();
        if (!own || (own->Race & RACE_PRIVILEGED) == 0 || m_bShiftHeld) return UI_MESSAGE_NOT_CONSUMED;
        m_nSelectAnchor = CaretIndex();
        m_bSelecting = false;
        m_bShiftHeld = true;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case VK_CONTROL:
        m_bCtrlHeld = true;
        return UI_MESSAGE_CONSUMED;
    case VK_BACK:
    case VK_DELETE:
        // Unlike the caret keys these start no selection with Shift held: the anchor stays where
        // the caret stood before Backspace, so it would mark the character after the caret, which
        // the next key would then take too.
        EraseKey(key);
        return UI_MESSAGE_NOT_CONSUMED;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
        MoveCaret(key);
        return UI_MESSAGE_CONSUMED;
    default:
        return m_bCtrlHeld && OnClipboardKey(key) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
}

int CChatWindow::OnInputKeyUp(WPARAM key)
{
    if (key == VK_SHIFT) m_bShiftHeld = false;
    if (key == VK_CONTROL && g_ImeContext.m_strComposition.empty()) m_bCtrlHeld = false;
    return UI_MESSAGE_NOT_CONSUMED;
}

void CChatWindow::ApplyPrefixAliases()
{
    static constexpr struct
    {
        const char* alias;
        char prefix;
    } kAliases[] = {{"/一般 ", '!'}, {"/全部 ", '$'}, {"/军团 ", '@'}, {"/编队 ", '#'}};
    for (const auto& alias : kAliases)
    {
        const size_t length = std::strlen(alias.alias);
        if (std::strncmp(m_szInput, alias.alias, length) != 0) continue;
        std::string line(1, alias.prefix);
        line += m_szInput + length;
        CopyGbkText(m_szInput, sizeof(m_szInput), line);
        return;
    }
}

void CChatWindow::NoteWhisperTarget(const char* name)
{
    CHAT_WHISPER_NAME* names = Host().WhisperNames();
    uint8_t* write = Host().WhisperWriteIndex();
    uint8_t* current = Host().WhisperCurrentIndex();
    if (!names || !write || !current) return;
    for (int slot = 0; slot < kChatLineWhisperSlots; ++slot)
        if (strncasecmp(names[slot], name, 20) == 0 && names[slot][0] != '\0')
        {
            *current = static_cast<uint8_t>(slot);
            return;
        }
    const int slot = *write % kChatLineWhisperSlots;
    std::memset(names[slot], 0, 20);
    CopyGbkText(names[slot], 20, name);
    *current = static_cast<uint8_t>(slot);
    *write = static_cast<uint8_t>((slot + 1) % kChatLineWhisperSlots);
}

// A whisper line: '"', the target name, a blank and the text. False when it stays for editing.
bool CChatWindow::SendWhisper()
{
    const std::string line = m_szInput;
    // The name runs to the first blank within the first 19 characters; without one the line goes
    // out whole as nearby chat.
    size_t end = 0;
    for (size_t at = 1; at <= 19 && at < line.size() && end == 0; ++at)
        if (line[at] == ' ') end = at;
    if (end <= 1)
    {
        Host().SendChatLine(T_IC_CHAT_REGION, nullptr, line.c_str());
        return true;
    }
    const std::string name = line.substr(1, end - 1);
    const std::string text = line.substr(end + 1);
    if (text.empty() || Host().ArenaState() == 5) return false;
    if (Host().IsRejected(name.c_str()))
    {
        Host().AddSystemLine("\\y已添加到黑名单的角色。", kChatLineRefusalColour, kChatLineSystemKind);
        return false;
    }
    if (Host().GameOption(3) == 0)
    {
        Host().AddSystemLine("\\y目前是悄悄话屏蔽状态。", kChatLineRefusalColour, kChatLineSystemKind);
        return false;
    }
    Host().SendChatLine(T_IC_CHAT_PTOP, name.c_str(), text.c_str());
    NoteWhisperTarget(name.c_str());
    return true;
}

// Sends by the line's first character; false when the line stays in the input for editing.
bool CChatWindow::SendByPrefix(char& sticky)
{
    const std::string line = m_szInput;
    if (line.empty()) return true;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    const uint16_t account = own ? own->Race : 0;
    struct CHANNEL
    {
        char prefix;
        uint16_t type;
    };
    static constexpr CHANNEL kChannels[] = {
        {'!', T_IC_CHAT_MAP},   {'#', T_IC_CHAT_PARTY}, {'$', T_IC_CHAT_SELL_ALL}, {'%', T_IC_CHAT_ARENA},
        {'&', T_IC_CHAT_CHATROOM}, {'@', T_IC_CHAT_GUILD}, {'^', T_IC_CHAT_WAR},      {'~', T_IC_CHAT_ALL},
        {'*', T_IC_CHAT_INFLUENCE_ALL},
    };
    const char prefix = line[0];
    if (prefix == '"') return SendWhisper();
    if (prefix == '/')
    {
        if (Host().IsObserving()) return false;
        return RunSlashCommand(line);
    }
    for (const CHANNEL& channel : kChannels)
    {
        if (channel.prefix != prefix) continue;
        bool allowed = true;
        if (prefix == '#') allowed = Host().OwnFormationRole() != 0;
        if (prefix == '@') allowed = Host().ChatGuildNumber() != 0;
        if (prefix == '~') allowed = (account & 0x180) != 0;
        if (prefix == '*')
        {
            // Without the right the line is dropped.
            if ((account & 0x70) == 0 && Host().OwnGuildRank() != 1) return true;
        }
        if (!allowed) break;
        if (line.size() > 1) Host().SendChatLine(channel.type, nullptr, line.c_str() + 1);
        sticky = prefix;
        return true;
    }
    Host().SendChatLine(T_IC_CHAT_REGION, nullptr, line.c_str());
    return true;
}

void CChatWindow::SendInputLine()
{
    Host().ResetSteeringKeys();
    m_bInputOpen = FALSE;
    Host().EnableIme(false);
    ApplyPrefixAliases();
    char sticky = 0;
    if (!SendByPrefix(sticky)) return;
    SetStickyPrefix(sticky);
}
