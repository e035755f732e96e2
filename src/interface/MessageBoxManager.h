#pragma once
// The message boxes open over a screen: opening them under the exclusivity rules, their
// countdowns, offering them the window messages oldest first, and drawing them above everything
// else. Two exist: the in-game one (the game main's) and the select screen's, which differ only
// in their pictures.

#include "faces/MessageBoxes.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMessageBox;
class CUIImage;

// The manager's pictures, by use.
enum MESSAGE_BOX_IMAGE
{
    MSGBOX_IMAGE_FRAME,                             // nine pieces, row by row
    MSGBOX_IMAGE_ALT_FRAME = MSGBOX_IMAGE_FRAME + 9, // nine pieces of types 71, 112 and 113
    MSGBOX_IMAGE_GRIP = MSGBOX_IMAGE_ALT_FRAME + 9,  // four
    MSGBOX_IMAGE_CLOSE = MSGBOX_IMAGE_GRIP + 4,
    MSGBOX_IMAGE_NUMBER_FIELD,
    MSGBOX_IMAGE_ALL_OVER,
    MSGBOX_IMAGE_ALL_PUSH,
    MSGBOX_IMAGE_OK,                         // four, by button state
    MSGBOX_IMAGE_CANCEL = MSGBOX_IMAGE_OK + 4, // four, by button state
    MSGBOX_IMAGE_RADIO_ON = MSGBOX_IMAGE_CANCEL + 4,
    MSGBOX_IMAGE_RADIO_OFF,
    MSGBOX_IMAGE_TRADE,
    MSGBOX_IMAGE_COUNT
};

// The message-box layer of the interface's window layers.
constexpr int MSGBOX_LAYER = 1;

class CMessageBoxManager : public CUIWindow, public IMessageBoxes
{
public:
    CMessageBoxManager();
    ~CMessageBoxManager() override;

    // The in-game pictures from the window's archive; textures come with RestoreDeviceObjects.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Deletes the pictures, then every open box without its action, oldest first.
    HRESULT DeleteDeviceObjects() override;
    // The select screen's pictures and their device-object steps.
    void InitSelectScreenImages();
    void RestoreSelectScreenImages();
    void InvalidateSelectScreenImages();
    void DeleteSelectScreenImages();

    void Tick() override;
    // The frame of the in-game item panel; the boxes are drawn by RenderBoxes.
    void Render() override;
    // The boxes first, then the item panel frame's close button and drag strips.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Frames the item panel while it is shown; an open centre leaves the panel's middle to the
    // game and locks the camera's view mode meanwhile.
    void DrawPanelFrame(int x, int y, int w, int h, int openCentre);

    // Opens a box; `seconds` 0 has no countdown. `input` becomes the box's input text (the
    // highlighted name of types 71 and 113, the name of 101 and 102, the guild name of 135).
    void AddMessageBox(const char* text, int type, int32_t param1 = 0, int32_t param2 = 0, int seconds = 0,
                       uint32_t extra1 = 0, uint32_t extra2 = 0, const char* input = nullptr) override;
    // As AddMessageBox with a countdown shown through `format` (one "%d"); never refused for
    // refusing invitations.
    void AddTimedMessageBox(const char* text, int type, int seconds, const char* format, int32_t param1 = 0,
                            int32_t param2 = 0, uint32_t extra1 = 0, uint32_t extra2 = 0) override;
    int HasBox(int type) const override;
    int HasBoxWithText(int type, const char* input) const override;
    bool HasBoxes() const override { return !m_Boxes.empty(); }
    size_t CountBoxes() const override { return m_Boxes.size(); }
    void ForEachBox(int type, const std::function<void(CMessageBox&)>& visit) override;
    void ForEachOpenBox(const std::function<void(CMessageBox&)>& visit) override;
    // Closes the oldest box of the type without its action; never the box whose action runs.
    void CloseBox(int type) override;
    void SetBoxText(const char* text, int type);
    // The labels of the next choice box.
    void AddChoice(const char* label, int columns) override;
    void ClearChoices() override { m_Choices.clear(); }
    const std::vector<std::string>& GetChoices() const { return m_Choices; }
    int GetChoiceColumns() const { return m_nChoiceColumns; }
    // Typing boxes give up the keyboard when another window comes to the front.
    void ClearTypingBoxes() override;
    // The oldest box's action (cancel 0 confirms two-button boxes only), then it closes.
    void ConfirmTopBox(int cancel) override;
    int OfferMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderBoxes() override;
    // The manager is shown while it exists; its boxes decide what is drawn.
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}
    int IsRefusingInvitations() const override { return m_bRefusingInvitations; }
    void SetRefusingInvitations(int on) override { m_bRefusingInvitations = on; }
    // Answers an invitation without asking while invitations are refused.
    void ShowInvitation(int type, int32_t param1, int32_t param2, const char* name);

    const std::vector<std::unique_ptr<CMessageBox>>& GetBoxes() const { return m_Boxes; }
    CMessageBox* FindBox(int type) const;

    // Drawing for the boxes.
    void LayoutFrame(int x, int y, int w, int h, int withClose) override;
    void LayoutFrameAlt(int x, int y, int w, int h, int withClose);
    void DrawImage(int image, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f);

    // The item panel, as the game main shows it: shown, and in its wide form.
    int m_bPanelShown = 0;
    int m_bWidePanel = 0;
    // 1 while the chat window's close-window option is on.
    int m_bRefusingInvitations = 0;

private:
    void LoadImages(bool selectScreen);
    void ForEachImage(HRESULT (CUIImage::*step)());
    void DrawFrame(int first, int x, int y, int w, int h, int withClose);
    // One of the nine pieces (0 to 8, row by row) of a frame over the rectangle.
    void DrawFramePiece(int first, int piece, int x, int y, int w, int h);
    int OnPanelButtonDown(POINT mouse);
    void OnPanelMouseMove(POINT mouse);
    CMessageBox* OpenBox(const char* text, int type, int seconds, const char* format, int32_t param1, int32_t param2,
                         uint32_t extra1, uint32_t extra2);
    // The exclusivity walk: false when the new box must be dropped.
    bool MakeRoomFor(int type);
    void DestroyBox(CMessageBox* box);
    bool Holds(const CMessageBox* box) const;

    std::unique_ptr<CUIImage> m_pImages[MSGBOX_IMAGE_COUNT];
    std::vector<std::string> m_Choices;
    int m_nChoiceColumns = 2;
    std::vector<std::unique_ptr<CMessageBox>> m_Boxes;
    // A drag of the left or right panel by its title strip, with the mouse point of its last step.
    struct PANEL_DRAG
    {
        int active = 0;
        POINT anchor{};
    };
    PANEL_DRAG m_LeftDrag, m_RightDrag;
};
