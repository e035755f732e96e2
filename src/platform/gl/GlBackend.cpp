// The GL backend's context and life cycle; resources are in GlResources.cpp, state and drawing in
// GlPipeline.cpp, GlCombine.cpp and GlDraw.cpp.

#include "platform/gl/GlBackend.h"

#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "platform/d3d/NullBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orv
{
namespace
{
// A compatibility-profile context that reports a reset where the driver can, else a plain one.
SDL_GLContext CreateContext(SDL_Window* window)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Reset notification is asked for first; a driver that does not know it may refuse the whole
    // context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // SDL attributes are global and outlast the call, so both are put back before the plain
    // attempt and for later contexts.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
    return context ? context : SDL_GL_CreateContext(window);
}

// A display that reports no refresh rate (SDL's offscreen driver, Xvfb) is taken to refresh at this.
constexpr int kAssumedRefreshHz = 60;

bool TimingSetting()
{
    const char* value = std::getenv("ORV_GL_TIMING");
    return value && std::strcmp(value, "1") == 0;
}
} // namespace

// Each failure sets `reason`, which must not be null. Text from SDL_GetError lives in SDL's own
// buffer and may change with the next SDL error, so it should be used soon.
std::unique_ptr<GlBackend> GlBackend::Make(SDL_Window* window, const char** reason)
{
    if (!window)
    {
        *reason = "no window";
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
    {
        *reason = "the window was made without OpenGL";
        return nullptr;
    }
    SDL_GLContext context = CreateContext(window);
    if (!context)
    {
        *reason = SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<GlBackend> backend(new GlBackend(window, context));
    if (!backend->LoadContext(reason)) return nullptr;
    return backend;
}

// Makes no GL calls; the transforms start as identity so that a draw before any SetTransform has
// defined matrices.
GlBackend::GlBackend(SDL_Window* window, void* context) : window_(window), context_(context)
{
    world_ = view_ = projection_ = D3DMATRIX{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    textureMatrices_.fill(world_);
}

GlBackend::~GlBackend()
{
    // Another backend's context, current meanwhile, stays current.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    // GL deletes names in whichever context is current, so this one must be current before its
    // objects go.
    SDL_GL_MakeCurrent(window_, context_);
    DeleteObjects();
    if (cursor_) SDL_FreeCursor(cursor_);
    SDL_GL_DeleteContext(context_);
    if (previous && previous != context_) SDL_GL_MakeCurrent(previousWindow, previous);
}

// Shared by Make and Reset, so it must work on both a first context and a replacement. The steps
// depend on their order: the context is made current, the functions are loaded through it, and
// only then can the version be asked and objects made.
bool GlBackend::LoadContext(const char** reason)
{
    SDL_GL_MakeCurrent(window_, context_);
    contextThread_ = std::this_thread::get_id();
    if (!gl_.Load(reason)) return false;
    GLint major = 0;
    // Contexts before 3.0 do not know this query and leave `major` at 0, which fails the test
    // below.
    gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
    {
        *reason = "OpenGL 3.0 or later is needed";
        return false;
    }
    // MakeObjects binds through the cache, so what it remembers from an earlier context has to go
    // first.
    cache_.Forget();
    MakeObjects();
    return true;
}

// Objects of the backend's own: framebuffers, the texture that stands in for none, the bump shader.
void GlBackend::MakeObjects()
{
    // Names from a previous context are simply overwritten, as those objects went with it.
    gl_.GenFramebuffers(1, &targetFramebuffer_);
    gl_.GenFramebuffers(1, &readFramebuffer_);
    gl_.GenFramebuffers(1, &drawFramebuffer_);
    gl_.GenTextures(1, &whiteTexture_);
    cache_.BindTexture(0, whiteTexture_);
    const uint32_t white = 0xFFFFFFFF;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    cache_.TextureParams(0, whiteTexture_, GlTextureParams{GL_NEAREST, GL_NEAREST});
    // Flat shading takes the first vertex's colour, as Direct3D does.
    if (gl_.ProvokingVertex) gl_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    MakeBumpProgram();
    // The new context has neither attachments nor lights yet, so both are marked to be sent again.
    targetsDirty_ = true;
    lightsDirty_ = true;
}

// Needs the backend's own context current. Names of 0 need no test for textures and framebuffers,
// since GL ignores them.
void GlBackend::DeleteObjects()
{
    for (auto& [id, image] : images_)
    {
        if (image.texture) gl_.DeleteTextures(1, &image.texture);
        if (image.renderbuffer) gl_.DeleteRenderbuffers(1, &image.renderbuffer);
    }
    for (auto& [id, buffer] : buffers_)
        if (buffer.name) gl_.DeleteBuffers(1, &buffer.name);
    const GLuint framebuffers[] = {targetFramebuffer_, readFramebuffer_, drawFramebuffer_};
    gl_.DeleteFramebuffers(3, framebuffers);
    gl_.DeleteTextures(1, &whiteTexture_);
    if (bumpProgram_) gl_.DeleteProgram(bumpProgram_);
    bumpProgram_ = 0;
}

// The loss is latched: a driver may report a reset once and then answer GL_NO_ERROR, while the
// objects are still gone. Only a successful Reset clears it.
bool GlBackend::ContextLost()
{
    if (simulatedLoss_ || (gl_.GetGraphicsResetStatus && gl_.GetGraphicsResetStatus() != GL_NO_ERROR))
        contextLost_ = true;
    return contextLost_;
}

// --- Life cycle -------------------------------------------------------------------------------

HRESULT GlBackend::Create(HWND window, const D3DPRESENT_PARAMETERS& params)
{
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl) return D3DERR_INVALIDCALL;
    // The device may present to another window than the one the context was made on. window_
    // changes only once the context is current there, so a failure leaves the old pairing.
    if (sdl != window_)
    {
        if (SDL_GL_MakeCurrent(sdl, context_) != 0) return D3DERR_NOTAVAILABLE;
        window_ = sdl;
    }
    params_ = params;
    ApplyPresentationInterval();
    return D3D_OK;
}

// Chooses between the swap and the pacer as the thing that limits the frame rate. Immediate
// presents use neither; a working swap on a display with a known refresh leaves the pacer at 0. If
// the driver refuses to wait on a 75 Hz display the pacer gets 75, and offscreen it gets 60.
// Intervals other than immediate all wait for one refresh.
void GlBackend::ApplyPresentationInterval()
{
    const bool immediate = params_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE;
    const bool swapWaits = SDL_GL_SetSwapInterval(immediate ? 0 : 1) == 0;
    // SDL's offscreen driver shows nothing, so it has no refresh whatever its mode says.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shown = !driver || std::strcmp(driver, "offscreen") != 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int refreshHz =
        shown && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    // Without a refresh the swap has nothing to wait for, whatever the driver answered.
    if (immediate || (swapWaits && refreshHz > 0))
        pacer_.SetRate(0);
    else
        pacer_.SetRate(refreshHz > 0 ? refreshHz : kAssumedRefreshHz);
}

// With the context intact, only the presentation interval is applied again. After a loss the
// context is replaced, and the loss flags clear only once that has worked, so a failed attempt
// leaves the backend reporting a lost context.
HRESULT GlBackend::Reset(const D3DPRESENT_PARAMETERS& params)
{
    params_ = params;
    if (!ContextLost())
    {
        ApplyPresentationInterval();
        return D3D_OK;
    }
    // A new context: every object is re-made empty; the device sends managed contents again.
    SDL_GL_DeleteContext(context_);
    context_ = CreateContext(window_);
    const char* reason = nullptr;
    if (!context_ || !LoadContext(&reason))
    {
        DbgOut("OpenGL: the context could not be made again: %s", context_ ? reason : SDL_GetError());
        return D3DERR_DEVICELOST;
    }
    simulatedLoss_ = contextLost_ = false;
    // The map entries keep their ids and descriptions, so resource ids held by the device stay
    // valid while the GL names behind them change.
    for (auto& [id, image] : images_) MakeImageObject(image);
    for (auto& [id, buffer] : buffers_) MakeBufferObject(buffer);
    contentsLost_ = true;
    // The swap interval belongs to the context, so the new one needs it set again.
    ApplyPresentationInterval();
    return D3D_OK;
}

// A lost context outranks a minimised window, since it needs a Reset. The window flag is read
// afresh on each call, so ScreenAway ends once the window is restored.
BackendLoss GlBackend::Loss()
{
    if (ContextLost()) return BackendLoss::ContextLost;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) ? BackendLoss::ScreenAway : BackendLoss::None;
}

// Reading clears the flag, so one re-made context is reported once.
bool GlBackend::TakeContentsLost()
{
    return std::exchange(contentsLost_, false);
}

HRESULT GlBackend::Present(const RECT* source, const RECT*, HWND)
{
    // Work queued by other threads goes first, ahead of the loss check.
    RunDeferred();
    if (Loss() != BackendLoss::None) return D3DERR_DEVICELOST;
    GlImage* back = nullptr;
    for (auto& [id, image] : images_)
        if (image.desc.role == ImageRole::BackBuffer) back = &image;
    if (!back) return D3DERR_INVALIDCALL;
    // Waits before the timers start, so the pacer's sleep is not counted; a wait inside the swap
    // is.
    pacer_.WaitForNextPresent();
    GlTimeInto total(timing_.totalSeconds);
    GlTimeInto inGl(timing_.glSeconds);
    const RECT from = source ? *source : RECT{0, 0, LONG(back->desc.width), LONG(back->desc.height)};
    // The back buffer, top row first, goes onto the window at whatever size the window now has.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, ImageRef{back->desc.id, 0});
    cache_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on by drawing would clip the blit.
    cache_.Enable(GL_SCISSOR_TEST, false);
    // The destination runs from `height` down to 0 because GL counts window rows from the bottom.
    // With a 640x480 back buffer on a 1280x960 window, image row 0 lands at y = 960, the top edge.
    gl_.BlitFramebuffer(from.left, from.top, from.right, from.bottom, 0, height, width, 0,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    // Waits for the GPU while both timers are still running, so the measured time includes its
    // work.
    if (TimingSetting()) gl_.Finish();
    // The window's framebuffer is still bound for drawing, so the next draw must bind the render
    // target again.
    targetsDirty_ = true;
    return D3D_OK;
}

void GlBackend::SetGammaRamp(const D3DGAMMARAMP& ramp)
{
    SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue);
}

// The surface borrows `argb`, read as tightly packed rows of width * 4 bytes, and is released once
// the cursor is made. Failure at either step keeps the present cursor.
void GlBackend::SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), int(width), int(height), 32, int(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, int(hotX), int(hotY));
    SDL_FreeSurface(surface);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    // The old cursor is freed only after the new one is in use.
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = cursor;
}

void GlBackend::ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// --- Making a backend -------------------------------------------------------------------------

std::unique_ptr<RenderBackend> MakeGlBackend(HWND window, const char** reason)
{
    const char* why = nullptr;
    std::unique_ptr<GlBackend> backend = GlBackend::Make(GetSdlWindow(window), &why);
    if (!backend && reason) *reason = why ? why : "unknown";
    return backend;
}

// ORV_DEVICE=null skips OpenGL altogether; otherwise the null backend is the fallback, so the
// caller gets a backend either way.
std::unique_ptr<RenderBackend> MakeDeviceBackend()
{
    const char* choice = std::getenv("ORV_DEVICE");
    if (choice && std::strcmp(choice, "null") == 0) return std::make_unique<NullBackend>();
    const char* reason = nullptr;
    if (std::unique_ptr<RenderBackend> gl = MakeGlBackend(GetMainWindow(), &reason)) return gl;
    // Static, so repeated failures are logged once per process.
    static bool reported = false;
    if (!std::exchange(reported, true))
        DbgOut("Direct3D: no OpenGL context (%s); drawing with the null device", reason);
    return std::make_unique<NullBackend>();
}

// The cast is unchecked: the backend must be a GlBackend, and MakeDeviceBackend can also return a
// NullBackend. The same holds for the two functions below.
GlBackendTiming GetGlBackendTiming(RenderBackend& backend)
{
    return static_cast<GlBackend&>(backend).Timing();
}

void ResetGlBackendTiming(RenderBackend& backend)
{
    static_cast<GlBackend&>(backend).Timing() = {};
}

// Takes effect at the next loss check, so Present then returns D3DERR_DEVICELOST until Reset has
// built a new context.
void SimulateGlContextLoss(RenderBackend& backend)
{
    static_cast<GlBackend&>(backend).SimulateContextLoss();
}

} // namespace orv
