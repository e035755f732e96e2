#pragma once
// The one text-input handler of the client: it passes the character and input-method messages to
// the input-method context and keeps the text being typed in one buffer that the text field with
// the keyboard copies from; it switches the main window's input method on and off and cycles the
// keyboard layouts through the accepted input methods.

#include "platform/KeyboardLayout.h"
#include "platform/Types.h"

#include <vector>

// Which text input took the last keyboard or input-method text (4: the creation screen's name).
inline int g_nTextInputOwner = 0;

constexpr int TEXT_INPUT_BUFFER_SIZE = 1024;
constexpr int TEXT_INPUT_MAX_LAYOUTS = 64;

class CTextInput
{
public:
    // Composition and typed text past these limits make the input method commit, or take back the
    // last character.
    static constexpr int COMPOSITION_LIMIT = 19;
    static constexpr int TEXT_LIMIT = 1003;
    // Mode words handed to the context's string reads.
    static constexpr int MODE_NATIVE = 5;
    static constexpr int MODE_ALPHANUMERIC = 2;

    CTextInput();
    // Gives back the input context it detached.
    virtual ~CTextInput();
    CTextInput(const CTextInput&) = delete;
    CTextInput& operator=(const CTextInput&) = delete;

    // Reads the platform's layouts again: the plain one becomes current, and the accepted list
    // holds the plain layout and those whose input method is accepted, in the platform's order.
    void BuildLayoutList();
    // Character, composition and input-language messages: 2 consumed, 1 not.
    int OnWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    // Key-downs of a text field: a left Shift tap is noted for the layout switch. Always 1.
    int OnImeCommand(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    // The text being typed, shared by every text field: the typed text followed by the
    // composition, first line only.
    char* GetBuffer() { return m_szBuffer; }
    // Bytes of the context's typed text and composition together.
    int GetPendingLength() const;

    // On attaches the main window's input method again, off detaches it; follows the keyboard
    // owner so that keys in flight never compose.
    void EnableIme(BOOL on);
    BOOL IsImeEnabled() const { return m_bImeEnabled; }
    // Flips the context's open state between 0 and 1 (the chat bar's language button) and sets
    // the window's input method open or closed to match.
    void ToggleImeMode(HWND window);
    // Open: native conversion with phrase prediction; closed: neither. Nothing for a window whose
    // input context is detached.
    void SetImeOpen(HWND window, BOOL open);
    // Activates the next accepted layout, wrapping to the first, and clears the Shift tap.
    void NextKeyboardLayout();
    // Keeps the composition and the text within their limits and copies them into the buffer.
    void LimitComposition();
    // Takes the last character of the pending input back, as a backspace pressed into it does:
    // the composition's while one is open, else the typed text's. False when nothing is pending.
    bool DropLastPendingCharacter();
    // A layout change: 1 when it was this object's own, 0 when the system's (the next accepted
    // layout is activated instead, so that the desktop's hot key stays within the list).
    int OnInputLanguageChange(HKL layout);

    int GetMode() const { return m_nMode; }
    const std::vector<HKL>& GetAcceptedLayouts() const { return m_AcceptedLayouts; }

    int m_nLength = 0;
    char m_szBuffer[TEXT_INPUT_BUFFER_SIZE] = {};

    // Application services.
    // The chat line being typed and the second input word, emptied with the edit text.
    static constexpr int CHAT_TEXT_SIZE = 100;
    char m_szChatText[CHAT_TEXT_SIZE] = {};
    int m_nInputWord2 = 0;

private:
    void ActivateNextLayout();

    int m_nMode = MODE_ALPHANUMERIC;
    HKL m_Layouts[TEXT_INPUT_MAX_LAYOUTS] = {};
    int m_nPlainLayout = -1;
    HIMC m_hDetachedContext = nullptr;
    std::vector<HKL> m_AcceptedLayouts;
    HKL m_hPlainLayout = 0;
    int m_nCurrentLayout = -1;
    BOOL m_bOwnChange = FALSE;
    BOOL m_bImeEnabled = FALSE;
};
