#pragma once
// The in-game message boxes as the handlers, the world and the interface reach them: opening and
// closing boxes by type, and the manager's passes in the window layers.

#include "faces/Window.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CMessageBox;

class IMessageBoxes : public IWindow
{
public:
    // Opens a box; `seconds` 0 has no countdown. `input` becomes the box's input text.
    virtual void AddMessageBox(const char* text, int type, int32_t param1 = 0, int32_t param2 = 0,
                               int seconds = 0, uint32_t extra1 = 0, uint32_t extra2 = 0,
                               const char* input = nullptr) = 0;
    // As AddMessageBox with a countdown shown through `format` (one "%d").
    virtual void AddTimedMessageBox(const char* text, int type, int seconds, const char* format,
                                    int32_t param1 = 0, int32_t param2 = 0, uint32_t extra1 = 0,
                                    uint32_t extra2 = 0) = 0;
    // The labels of the next choice box (the list emptied first by ClearChoices).
    virtual void ClearChoices() = 0;
    virtual void AddChoice(const char* label, int columns) = 0;
    virtual int HasBox(int type) const = 0;
    virtual int HasBoxWithText(int type, const char* input) const = 0;
    virtual bool HasBoxes() const = 0;
    virtual size_t CountBoxes() const = 0;
    // Each open box of the type, oldest first.
    virtual void ForEachBox(int type, const std::function<void(CMessageBox&)>& visit) = 0;
    // Each open box, oldest first.
    virtual void ForEachOpenBox(const std::function<void(CMessageBox&)>& visit) = 0;
    // Closes the oldest box of the type without its action.
    virtual void CloseBox(int type) = 0;
    // The oldest box's action (cancel 0 confirms two-button boxes only), then it closes.
    virtual void ConfirmTopBox(int cancel) = 0;
    // Typing boxes give up the keyboard when another window comes to the front.
    virtual void ClearTypingBoxes() = 0;
    // The boxes themselves; Render draws the item panel's frame.
    virtual void RenderBoxes() = 0;
    // The open boxes alone, oldest first, without the item panel's frame (WndProc takes both):
    // 2 when a box consumed the message, 1 when none did.
    virtual int OfferMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The boxes' nine-piece frame over a rectangle, with their close image when asked; windows of
    // their own draw it behind them.
    virtual void LayoutFrame(int, int, int, int, int) {}
    // 1 while the chat window's close-window option is on: invitations are answered unasked.
    virtual int IsRefusingInvitations() const = 0;
    virtual void SetRefusingInvitations(int on) = 0;
};
