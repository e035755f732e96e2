#pragma once
// The input-method state of the client's own text fields: the text typed so far, the composition
// under way, the reading text, the candidate lines, the input language and its indicator. The
// game draws all of it with its own fonts; the desktop's input-method windows stay hidden.
// Texts are kept in GBK, the code page of the whole client: the platform converts what the
// desktop's input method sends (composition through WM_IME_COMPOSITION, committed text as
// WM_CHAR bytes, lead byte first).

#include "platform/KeyboardLayout.h"
#include "platform/Types.h"

#include <string>
#include <vector>

// The input method that shows its candidates from the last composition.
constexpr const char* IME_DESCRIPTION_ABC = "智能ABC输入法 5.0 版";

class CImeContext
{
public:
    // The typed text may be a password: its buffer is reserved once so that typing never moves
    // it and leaves a copy behind in freed memory.
    static constexpr size_t TYPED_TEXT_RESERVE = 2048;
    CImeContext();

    // Empties the typed text, the composition and the reading text, overwriting every byte they
    // held.
    void ClearAll();
    // A new keyboard layout: its language, code page, input method name (shown for 30 s as the
    // application's language name) and indicator.
    void OnInputLanguageChange(HWND window, WPARAM, HKL layout);
    // Backspace takes the last character, line feed and carriage return empty the text, other
    // control characters are ignored, any other byte is appended.
    void OnChar(BYTE character);
    // flags: GCS_COMPSTR takes the platform's composition text.
    void OnComposition(HWND window, WPARAM, LPARAM flags);
    void OnEndComposition();
    // WM_IME_NOTIFY: TRUE when handled here.
    BOOL MsgProc(HWND window, WPARAM command, LPARAM lParam);

    // The texts into `out`; the bytes written, without a terminator (written when there is room);
    // 0 when the text does not fit.
    int GetTypedTextA(char* out, int size) const;
    int GetCompositionA(char* out, int size) const;
    int GetReadingA(char* out, int size) const;

    int GetCandidateCount() const { return static_cast<int>(m_Candidates.size()); }
    int GetCandidatePageSize() const { return static_cast<int>(m_Candidates.size()); }
    // With the ABC input method the candidate equal to the last composition, else 0.
    int GetCandidatePageStart() const;
    // The bytes written; 0 beyond the count or when it does not fit.
    int GetCandidate(int index, char* out, int size) const;

    // A tap of the left Shift (key down, repeat 1, scan code 42) asks for the next input method
    // once it is over a second old; the application checks each frame.
    BOOL NoteShiftTap(UINT msg, WPARAM wParam, LPARAM lParam);
    DWORD GetShiftTapTime() const { return m_dwShiftTapTime; }
    void SetShiftTapTime(DWORD time) { m_dwShiftTapTime = time; }

    // Set when the message being handled was consumed here; the frame then does not pass it on.
    // The application clears it before each message.
    void SetConsumed(BOOL consumed) { m_bConsumed = consumed; }
    BOOL IsConsumed() const { return m_bConsumed; }

    // Cancels the composition under way and closes the candidate list.
    void CancelComposition(HWND window);

    HKL GetKeyboardLayout() const { return m_hKeyboardLayout; }
    WORD GetLanguageId() const { return m_wLanguageId; }
    WORD GetCodePage() const { return m_wCodePage; }
    // 0 no input method; for Chinese 1 converting natively, 2 alphanumeric; for other languages
    // 1 while the input method is open.
    int GetOpenState() const { return m_nOpenState; }
    void SetOpenState(int state) { m_nOpenState = state; }
    // "简", "繁", "あ", "가" or the language's two letters; shown or not by IsIndicatorShown.
    const std::string& GetIndicator() const { return m_strIndicator; }
    BOOL IsIndicatorShown() const { return m_bIndicatorShown; }
    BOOL IsAbcIme() const { return m_bAbcIme; }

    // A composition is under way (between its start and its end).
    BOOL m_bComposing = FALSE;
    // The committed text and the characters typed outside the input method, in order.
    std::string m_strTypedText;
    // The composition under way.
    std::string m_strComposition;
    std::string m_strReading;
    // The candidate lines the application draws, in the order shown. The platform's input
    // method shows its own candidates, so these stay empty unless the platform gives a list.
    std::vector<std::string> m_Candidates;

private:
    // For Chinese the open state also says whether the window's input context converts natively.
    void UpdateIndicator(HWND window);

    BOOL m_bConsumed = FALSE;
    HKL m_hKeyboardLayout = 0;
    WORD m_wLanguageId = 0;
    WORD m_wCodePage = 0;
    int m_nOpenState = 0;
    std::string m_strIndicator = "En";
    BOOL m_bIndicatorShown = FALSE;
    BOOL m_bAbcIme = FALSE;
    std::string m_strLastComposition; // for the ABC input method's candidate page
    DWORD m_dwShiftTapTime = 0;       // 0: no tap waiting
};

// The code page of a language id (primary language in the low ten bits, sub-language above).
WORD GetCodePageForLanguage(WORD languageId);

inline CImeContext g_ImeContext;
