#pragma once
// The panel of the creation screen: the pilot name being typed, the face, the race label and the
// starting stats of the gear type the carousel faces, with the buttons create, cancel, previous
// and next face. Create checks the name and sends the creation request.

#include "net/CharacterCreateRequest.h"
#include "ui/UIWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CCharacterSelectWindow;
class CTextureFont;
class CUIImage;

class CCharacterCreateWindow : public CUIWindow
{
public:
    enum BUTTON
    {
        BUTTON_CREATE,
        BUTTON_CANCEL,
        BUTTON_PREVIOUS_FACE,
        BUTTON_NEXT_FACE,
        BUTTON_COUNT,
    };
    enum TIP
    {
        TIP_NONE = -1,
        TIP_EMPTY_NAME = 0,
        TIP_BAD_NAME = 2,
        TIP_NAME_TAKEN = 3,
    };

    explicit CCharacterCreateWindow(CCharacterSelectWindow* owner = nullptr);
    ~CCharacterCreateWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // Blinks the caret.
    void Tick() override;
    // Always 1: the name itself comes through the application's text input.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetGearType(int gearBit);
    void OnButton(int button);
    // 1 when the name holds no banned word (always 1 while the chat filter option is off).
    static int IsValidName(const char* name);
    // The frame of the application's input notice lines.
    void RenderTipFrame(int x, int y, int width);
    void HideTips() { m_nTipIndex = m_bSecondTip = TIP_NONE; }

    int GetFaceNumber() const { return kFaces[m_nFaceEntry]; }
    const CHARACTER_CREATE_RECORD& GetRecord() const { return m_Record; }
    int GetButtonState(int button) const { return m_nButtonStates[button]; }

    int m_bWaiting = 0; // 1 from sending the creation request until the answer
    int m_nTipIndex = TIP_NONE;

private:
    static constexpr int kFaces[10] = {0, 1, 2, 3, 4, 100, 101, 102, 103, 104};
    void StepFace(int step);
    void ClearName();
    bool InButton(int button, int x, int y) const;
    bool InNameArea(int x, int y) const;

    CCharacterSelectWindow* m_pOwner;
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pBackground, m_pTitle;
    std::unique_ptr<CUIImage> m_pButtonImages[BUTTON_COUNT][2]; // mouse over, pressed
    std::unique_ptr<CUIImage> m_pTips[4];                       // empty name, second tip, bad name, taken
    std::unique_ptr<CUIImage> m_pTipFrame[3];
    std::unique_ptr<CTextureFont> m_pNameFont;
    std::unique_ptr<CTextureFont> m_pLabelFonts[8];
    int m_nNameX = 0, m_nNameY = 0;
    int m_nLabelX[8] = {}, m_nLabelY[8] = {};
    float m_fButtonX[BUTTON_COUNT] = {}, m_fButtonY[BUTTON_COUNT] = {};
    int m_nButtonStates[BUTTON_COUNT] = {2, 2, 2, 2}; // 0 mouse over, 1 pressed, 2 normal
    int m_bCaretShown = 0;
    float m_fCaretTimer = 0.0f;
    CHARACTER_CREATE_RECORD m_Record{};
    int m_bSecondTip = TIP_NONE;
    uint8_t m_byChoice = 0;
    int m_nFaceEntry = 6; // face 101
};
