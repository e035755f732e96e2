#pragma once
// What the edit boxes share behind their headers.

#include "platform/Messages.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"

namespace orv::edit
{
// Keys go to the chat line while it is open, never to a box.
inline bool IsChatInputOpen()
{
    const IChatWindow* chat = faces::Hud() ? faces::Window<&ISocialWindows::ChatWindow>() : nullptr;
    return chat && chat->IsInputOpen();
}

// The messages the application's text input handles.
inline bool IsTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}

// Longer compositions than this are cut back: the servers' text fields hold no more.
constexpr size_t kCompositionLimit = 249;
constexpr DWORD kTextColour = 0xFFFFFF; // white
} // namespace orv::edit
