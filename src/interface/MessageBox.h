#pragma once
// One message box: a framed question, notice or small prompt in the middle of the screen. Its
// type decides its kind (MessageBoxTypes.h) and what confirming or cancelling it does
// (MessageBoxActions.cpp); its manager owns it, draws it and offers it the window messages.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

class CMessageBoxManager;
class CTextureFont;

constexpr int MESSAGE_BOX_TEXT_SIZE = 256;
// Button states.
constexpr int MSGBOX_BUTTON_HOVER = 0;
constexpr int MSGBOX_BUTTON_PRESSED = 1;
constexpr int MSGBOX_BUTTON_DISABLED = 2;
constexpr int MSGBOX_BUTTON_NORMAL = 3;
// OnMessage results besides UI_MESSAGE_CONSUMED and UI_MESSAGE_NOT_CONSUMED: the action has run
// and the manager closes the box.
constexpr int MSGBOX_FINISHED = 0;

class CMessageBox : public CSceneNode
{
public:
    explicit CMessageBox(CMessageBoxManager* manager);
    ~CMessageBox() override;

    // The fonts are made once, as children that the scene node's forwarding restores and
    // invalidates; a delete keeps them and ends the box's typing.
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    // Stores the type and the text and sizes the box for them.
    void SetText(const char* text, int type);
    void SetParams(int32_t param1, int32_t param2, uint32_t extra1, uint32_t extra2);
    void SetInputText(const char* text);
    void SetDisplayText(const char* text);
    // The text with the countdown behind it while one is shown.
    std::string GetDisplayText() const;

    int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInputChanged(UINT msg, WPARAM wParam, LPARAM lParam);
    // Makes the box the typing target again, with an empty line.
    void BeginTyping();
    // The type's action (cancel 0 confirms, 1 cancels), then the end of typing for typing types.
    void OnConfirm(int cancel);
    int HasTwoButtons() const;
    // The typed line without its cursor.
    std::string GetTypedText() const;

    CMessageBoxManager* GetManager() const { return m_pManager; }
    // The font the box's text is drawn with.
    const CTextureFont* GetTextFont() const { return m_pTextFont; }

    int m_nType = 0;
    int m_nX = 0, m_nY = 0, m_nWidth = 50, m_nHeight = 50;
    char m_szText[MESSAGE_BOX_TEXT_SIZE] = {};
    char m_szInput[MESSAGE_BOX_TEXT_SIZE] = "_";
    int m_nOkState = MSGBOX_BUTTON_NORMAL;
    int m_nCancelState = MSGBOX_BUTTON_NORMAL;
    int m_bDragging = 0;
    int m_nDragX = 0, m_nDragY = 0;
    int32_t m_nParam1 = 0;
    int m_nAllState = MSGBOX_BUTTON_HOVER;
    int32_t m_nParam2 = 0;
    int32_t m_nNumber = 0;
    char m_szCountdownFormat[MESSAGE_BOX_TEXT_SIZE] = {};
    float m_fRemainingTime = 0.0f;
    uint32_t m_dwExtra1 = 0, m_dwExtra2 = 0;
    int m_nChoiceCount = 0;
    int m_nSelectedChoice = -1;
    // Set while the box's own action runs: the manager leaves the box to its caller then.
    bool m_bInAction = false;

private:
    int OnKeyDown(WPARAM key, LPARAM lParam);
    int OnMouseMove(int mx, int my);
    int OnLeftButtonDown(int mx, int my);
    int OnLeftButtonUp(int mx, int my);
    // Esc, the close button and the countdown: 1 when the box may cancel now.
    bool MayCancel() const;
    void EndTyping();
    // The typed number and the cursor; the text typed through the input method shows no 0.
    void ShowNumber(bool blankAtZero);
    // The display text wrapped at the box's text width.
    std::vector<std::string> WrapDisplayText() const;
    void DrawButtons(int cx);
    void DrawHighlightedLine(int x, int y, const std::string& line);
    // The typed line as drawn: password boxes show a star for each typed byte, as the password
    // edit boxes do, so that a password is never shown in clear over the player's shoulder.
    std::string MaskedInput() const;

    CMessageBoxManager* m_pManager;
    CTextureFont* AddMessageBoxFont(DWORD flags, int outline, int scrollToEnd, int useTextRect);

    CTextureFont* m_pTextFont = nullptr;
    CTextureFont* m_pNumberFont = nullptr;
    CTextureFont* m_pInputFont = nullptr;
    CTextureFont* m_pChoiceFont = nullptr;
    CTextureFont* m_pHighlightFont = nullptr;
};
