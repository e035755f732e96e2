#pragma once
// Text fields. CEditBox takes keyboard and input-method text through the application's text input
// while it has the focus and wraps it into lines; the number box takes digits and shows them
// grouped by thousands, right-aligned; the password box takes letters and digits and shows one "*"
// each. The owner passes the messages while the box is the field in use.

#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;

class CEditBox : public CUIWindow
{
public:
    CEditBox();
    ~CEditBox() override;

    // Makes the font (and the caret picture "e_sel" when asked and the game main exists).
    int Create(int pointSize, int x, int y, int width, int withCaretImage, int lineHeight, int tailMode,
               int minimumHitHeight);
    void SetPosition(int x, int y);
    int IsActive() const { return m_bActive; }
    // Stores the text (growing the buffers when `length` exceeds the capacity) and wraps it;
    // splitAtCodes also breaks at "\n" codes. Returns the line count.
    int SetText(const char* text, int length, int splitAtCodes = 0);
    // The longest run of whole characters shorter than `size`, zero-filled behind it.
    void GetText(char* buffer, int size) const;
    const char* GetTextBuffer() const { return m_Text.data(); }
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    // Empties the text and the lines (the buffers are wiped).
    void Clear();
    void SaveText();
    virtual void SetFocus(int active);
    void SetMaxLength(int length);
    // Text and key messages while active: 1 consumed, else 0; `lineCount` receives the new count.
    virtual int OnKey(UINT msg, WPARAM wParam, LPARAM lParam, int* lineCount, int keepSavedText);
    // 1 inside (borders excluded); a click elsewhere takes the focus away.
    virtual int HitTest(int x, int y);
    void DrawLines(int first, int count);
    // Where the caret picture stands: behind the last drawn line while the caret shows.
    int GetCaretX() const { return m_nCaretX; }
    int GetCaretY() const { return m_nCaretY; }

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // Blinks the caret every 0.5 s.
    void Tick() override;

protected:
    // Fills the buffer with zeros before it goes (passwords leave nothing behind).
    static void Wipe(std::vector<char>& buffer);
    void MakeBuffers(int capacity);
    std::string FirstLine() const;
    // Takes the last character off the saved text; false when it is empty.
    bool RemoveLastSavedCharacter();
    void TrimPendingComposition();

    int m_bActive = 0;
    std::unique_ptr<CTextureFont> m_pFont;
    std::vector<char> m_Text;
    int m_nCapacity = 512;
    std::vector<std::string> m_Lines;
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nLineHeight = 0;
    std::unique_ptr<CUIImage> m_pCaret;
    int m_nCaretX = 0, m_nCaretY = 0;
    int m_nCaretPhase = 1;
    float m_fCaretCountdown = 0.0f;
    int m_nMaxLength = 1004;
    int m_bTailMode = 0;
    std::vector<char> m_SavedText;
    int m_bKeepSavedText = 0;
    int m_nHitHeight = 0;
    int m_bSplitAtCodes = 0;
};

// Digits only, shown with "," between groups of three and right-aligned; keys come by WndProc.
class CNumberEditBox : public CEditBox
{
public:
    // Keeps the input method off.
    void SetFocus(int active) override;
    // WM_KEYDOWN while active and the chat line is closed: 1 handled, 0 not.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int HitTest(int x, int y) override;
    void Render() override;
    void SetMaxChars(int count) { m_nMaxChars = count; }

protected:
    bool CanTakeKey(UINT msg) const;
    int m_nMaxChars = 8;

private:
    // Applies a digit or backspace key to the text in place: 1 when the key is the box's.
    int EditDigits(char* text, size_t size, LPARAM lParam) const;
};

// Letters and digits shown as "*"; the typed text stays in the box's own buffers, wiped when the
// box is cleared or goes.
class CPasswordEditBox : public CNumberEditBox
{
public:
    ~CPasswordEditBox() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
};
