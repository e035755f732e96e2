#pragma once
// The application's part that takes the player's input: the keyboard, the game controllers with
// their force pulses, the text input with its input-method overlays, and the input the game states
// take after the interface (the flight, the city view, the creation screen's name field). Only the
// application's own sources include this header.

#include "app/ClientApplication.h"
#include "platform/Types.h"
#include "ui/TextInput.h"

class CForceFeedback;
class CKeyboard;
class CTextureFont;

constexpr int IME_TEXT_SIZE = 256;

class CClientInput
{
public:
    explicit CClientInput(CClientApplication& app) : m_App(app) {}
    CClientInput(const CClientInput&) = delete;
    CClientInput& operator=(const CClientInput&) = delete;

    // The input of the field, city and creation states: 2 when consumed, 1 when not.
    int OnFieldInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnCityInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnCreateNameInput(UINT msg, WPARAM wParam, LPARAM lParam);
    // Up (next) or Down on a whisper line: the line whispers to the next or previous recent partner.
    void RecallWhisperTarget(bool next);
    // A left Shift tap over a second old switches to the next input method.
    void SwitchKeyboardLayoutWhenAsked();

    CKeyboard* GetKeyboard() const { return m_pKeyboard; }
    // The keyboard's key, or the joystick control bound to it while the key is up; 0 while the
    // keyboard is blocked or disabled.
    int IsKeyDown(int key) const;

    // (Re)creates the joystick and then its force feedback for the named controller; the number
    // of controllers found.
    int LoadJoystickConfig(BOOL createJoystick, BOOL createForceFeedback, const char* deviceName);
    CForceFeedback* GetForceFeedbackDevice() const { return m_pForceFeedback; }
    int GetJoystickDeviceCount() const { return m_nJoystickDeviceCount; }
    // Slot 0..9 of the controller names found; null outside.
    const char* GetJoystickDeviceName(int index) const;
    // Kind 0..3 of a force pulse (hits, falls); a running pulse of a higher kind keeps running.
    void StartForceFeedback(BOOL on, int kind);
    void UpdateJoystick();

    // 1 while a chat or other text input has the keyboard; with apply the main window's input
    // method follows.
    void SetTextInputActive(BOOL on, BOOL apply);
    BOOL IsTextInputActive() const { return m_bTextInputActive; }
    CTextInput& GetTextInput() { return m_TextInput; }

    // Input-method overlays (ClientImeOverlay.cpp). Texts of IME_TEXT_SIZE or longer are not kept.
    void SetImeReading(const char* text, int length);
    // Shows the name for 30 s.
    void SetImeLanguageName(const char* text, int length);
    // The reading text at (x, y - 3) and 1, else up to 11 candidate lines upward from there and 0.
    int DrawImeCandidates(int x, int y);
    void DrawImeLanguageName();
    // Overlay font 0..11; null outside or before the device objects.
    CTextureFont* GetImeFont(int index) const
    {
        return index >= 0 && index < IME_OVERLAY_FONT_COUNT ? m_pImeFonts[index] : nullptr;
    }
    // Cancels the main window's composition and empties the typed texts.
    void ClearChatInput();
    void CancelImeComposition(HWND window);

private:
    // The application's set-up steps make and free the keyboard, the force feedback and the
    // overlay fonts in their order among the other objects.
    friend class CClientApplication;

    CClientApplication& m_App;
    CTextInput m_TextInput;
    BOOL m_bTextInputActive = FALSE;
    CKeyboard* m_pKeyboard = nullptr;
    CTextureFont* m_pImeFonts[IME_OVERLAY_FONT_COUNT] = {};
    char m_szImeReading[IME_TEXT_SIZE] = {};
    char m_szImeLanguageName[IME_TEXT_SIZE] = {};
    float m_fImeLanguageCountdown = 0.0f; // seconds the language name is still shown

    BOOL m_bCityDragging = FALSE; // the right button turns the city camera
    POINT m_ptCityDrag{};
    BOOL m_bAdminDeleteArmed = FALSE; // the next left-button release deletes a dropped item

    CForceFeedback* m_pForceFeedback = nullptr;
    char m_szJoystickDeviceNames[10][260] = {};
    int m_nJoystickDeviceCount = 0;
    float m_fJoystickPollAccumulator = 0.0f; // seconds since the last poll
    float m_fForceFeedbackCountdown = 0.0f;  // seconds left of the running pulse
    int m_nForceFeedbackKind = -1;
};
