#pragma once
// What the widget toolkit asks of the application: the window, back buffer and frame clock it
// draws by, the shared text input and input method, the font face, sprite and sounds. The
// application binds its services for its own lifetime (app/AppServices.h); while none is bound
// (tools and tests of a single subsystem) each call below answers "nothing there".

#include "platform/Types.h"

#include <cstdint>

class CTextInput;
class ID3DXSprite;
class IDirect3DDevice9;

class IUiServices
{
public:
    virtual HWND GetAppWindow() = 0;
    virtual uint32_t GetAppBackBufferWidth() = 0;
    virtual uint32_t GetAppBackBufferHeight() = 0;
    virtual POINT GetAppAdjustedPointer() = 0;
    virtual float GetAppElapsedTime() = 0;
    virtual DWORD GetAppLastFrameTime() = 0;
    virtual CTextInput* GetAppTextInput() = 0;
    virtual void AppClearChatInput() = 0;
    virtual void AppSetImeMode(int mode, BOOL apply) = 0;
    virtual const char* GetAppFontFaceName() = 0;
    virtual ID3DXSprite* GetAppSprite() = 0;
    virtual void AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size) = 0;
    virtual void AppStopSound(int32_t number) = 0;
    virtual void AppReleaseSound(int32_t number) = 0;
    virtual void SetAppImeLanguageName(const char* name, int length) = 0;

protected:
    ~IUiServices() = default;
};

namespace faces
{
IUiServices* UiServices();
// False, leaving the bound services in place, while others are bound.
bool Bind(IUiServices& services);
void Unbind(IUiServices& services);
} // namespace faces

// The device of the running frame, which everything of the scene creates its resources on; set by
// the application when its device objects are created, null without one.
extern IDirect3DDevice9* g_pD3DDevice;

HWND GetAppWindow();
// The back buffer's size; 0 x 0 without an application.
uint32_t GetAppBackBufferWidth();
uint32_t GetAppBackBufferHeight();
// The pointer as the frame stored it at the last mouse move, adjusted for the interface; 0, 0
// without an application.
POINT GetAppAdjustedPointer();
// The frame update's own measure (CClientApplication::GetElapsedTime) and the millisecond clock at
// the start of the last frame update; 0 without an application.
float GetAppElapsedTime();
DWORD GetAppLastFrameTime();
// The application's shared text input, which edit boxes take their typed text from; null without
// an application.
CTextInput* GetAppTextInput();
// Empties the text input and a pending composition (CClientApplication::ClearChatInput).
void AppClearChatInput();
// The text-input mode word (nonzero while a box has the keyboard); with apply the main window's
// input method follows.
void AppSetImeMode(int mode, BOOL apply);
// The interface's font face, given to every texture font; "Tahoma" without an application.
const char* GetAppFontFaceName();
// The interface's sprite, shared by every picture of the windows; null while the device objects
// are not restored or without an application.
ID3DXSprite* GetAppSprite();
// A WAV of size bytes held by the caller, played once, unpositioned, as sound number `number`,
// until it is stopped and released.
void AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size);
void AppStopSound(int32_t number);
void AppReleaseSound(int32_t number);
// Shows the name of a newly chosen input language for a while (GBK, `length` bytes).
void SetAppImeLanguageName(const char* name, int length);
