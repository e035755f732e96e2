/*
 * Forwards the toolkit's free functions to the bound IUiServices. Each call looks the services up
 * anew and keeps no pointer, so a change of binding shows at the next call. With none bound,
 * getters answer null, zero or a default, and commands are dropped, not queued for a later Bind.
 */
#include "faces/UiServices.h"

#include "faces/FaceSlot.h"

// Set apart from the service slot: Bind and Unbind leave it as it is.
IDirect3DDevice9* g_pD3DDevice = nullptr;

namespace faces
{
IUiServices* UiServices()
{
    return detail::BoundSlot<IUiServices>();
}
bool Bind(IUiServices& services)
{
    return detail::BindSlot(services, "toolkit services");
}
void Unbind(IUiServices& services)
{
    detail::UnbindSlot(services);
}
} // namespace faces

HWND GetAppWindow()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppWindow() : nullptr;
}

uint32_t GetAppBackBufferWidth()
{
    IUiServices* app = faces::UiServices();
    // Zero also stands for "no application", so check it before dividing by it.
    return app ? app->GetAppBackBufferWidth() : 0;
}

uint32_t GetAppBackBufferHeight()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppBackBufferHeight() : 0;
}

POINT GetAppAdjustedPointer()
{
    IUiServices* app = faces::UiServices();
    // Without services this equals a real pointer at the top-left corner; callers can't tell the
    // two apart.
    return app ? app->GetAppAdjustedPointer() : POINT{};
}

float GetAppElapsedTime()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppElapsedTime() : 0.0f;
}

DWORD GetAppLastFrameTime()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppLastFrameTime() : 0;
}

CTextInput* GetAppTextInput()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppTextInput() : nullptr;
}

void AppClearChatInput()
{
    if (IUiServices* app = faces::UiServices()) app->AppClearChatInput();
}

void AppSetImeMode(int mode, BOOL apply)
{
    if (IUiServices* app = faces::UiServices()) app->AppSetImeMode(mode, apply);
}

const char* GetAppFontFaceName()
{
    IUiServices* app = faces::UiServices();
    const char* name = app ? app->GetAppFontFaceName() : nullptr;
    // Covers a null name and an empty one too, so callers always get a non-empty string; the null
    // test must precede the dereference.
    return name && *name ? name : "Tahoma";
}

ID3DXSprite* GetAppSprite()
{
    IUiServices* app = faces::UiServices();
    return app ? app->GetAppSprite() : nullptr;
}

void AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size)
{
    if (IUiServices* app = faces::UiServices()) app->AppPlaySoundData(number, wave, size);
}

void AppStopSound(int32_t number)
{
    if (IUiServices* app = faces::UiServices()) app->AppStopSound(number);
}

void AppReleaseSound(int32_t number)
{
    if (IUiServices* app = faces::UiServices()) app->AppReleaseSound(number);
}

void SetAppImeLanguageName(const char* name, int length)
{
    if (IUiServices* app = faces::UiServices()) app->SetAppImeLanguageName(name, length);
}
