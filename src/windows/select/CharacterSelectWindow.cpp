/*
 * Drives the screens where a pilot is chosen or created, passing each tick, draw and message on to
 * the parts of the current game state. The carousel and the creation window live as long as the
 * object; the other parts are made in InitDeviceObjects, which opens the picture archive first
 * because the images are looked up in it. RestoreDeviceObjects and InvalidateDeviceObjects form a
 * pair guarded by m_bRestored, and DeleteDeviceObjects undoes all of it, dropping the archive
 * last. Messages go to the parts in a fixed order of priority, and the order of the draw calls
 * decides what lies on top.
 */
#include "windows/select/CharacterSelectWindow.h"

#include "core/GlobalClaim.h"
#include "faces/WindowServices.h"
#include "data/ResourcePaths.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "data/GameData.h"
#include "data/ResourceStrings.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/ImageSources.h"
#include "interface/Interface.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/select/CharacterDeleteWindow.h"
#include "windows/select/GearTypeImages.h"
#include "windows/select/GraphicsOptionWindow.h"
#include "windows/select/SelectInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The text-input owner of the select screen's own boxes, whose candidate lines it draws.
constexpr int kSelectTextOwner = 5;
constexpr int kCreateNameAnchorX = -77; // from the screen centre
constexpr int kCreateNameAnchorY = -120; // from the screen bottom

// Calls a member function on an owned part, or does nothing while the part is not there. The
// step's result is dropped, so a failing HRESULT is not seen by the caller.
template <typename T, typename Step>
void Each(std::unique_ptr<T>& part, Step step)
{
    if (part) ((*part).*step)();
}
} // namespace

// The parts made here are used by the forwarding methods without a null check, so they must exist
// before the object is published through the global and the bound interface at the end.
CCharacterSelectWindow::CCharacterSelectWindow()
{
    // Whole-number scale of the back buffer against 1024 by 768, used as the first cursor
    // position: a width of 1920 gives 1, a width of 800 gives 0. The first mouse move replaces it.
    m_nMouseX = static_cast<int>(GetAppBackBufferWidth() / 1024);
    m_nMouseY = static_cast<int>(GetAppBackBufferHeight() / 768);
    // The carousel exists from the start: the login handlers arrange it before any device.
    m_pSelectScene = std::make_unique<CSelectScene>(this);
    m_pCreateWindow = std::make_unique<CCharacterCreateWindow>(this);
    ClaimGlobal(g_pCharacterSelectWindow, this, "g_pCharacterSelectWindow");
    faces::Bind(static_cast<ISelectWindow&>(*this));
}

CCharacterSelectWindow::~CCharacterSelectWindow()
{
    // The qualified name makes it plain that this class's version runs in a destructor. It comes
    // first, while the carousel and the creation window still exist; those two are destroyed after
    // this body ends.
    CCharacterSelectWindow::DeleteDeviceObjects();
    faces::Unbind(static_cast<ISelectWindow&>(*this));
    ReleaseGlobal(g_pCharacterSelectWindow, this);
}

// Ends the wait and also takes down any tip, whereas StopCreationWait leaves the tip as it is.
void CCharacterSelectWindow::RejectCreation()
{
    m_pCreateWindow->m_bWaiting = 0;
    m_pCreateWindow->m_nTipIndex = CCharacterCreateWindow::TIP_NONE;
}

void CCharacterSelectWindow::StopCreationWait()
{
    m_pCreateWindow->m_bWaiting = 0;
}

void CCharacterSelectWindow::ShowNameTakenTip()
{
    m_pCreateWindow->m_nTipIndex = CCharacterCreateWindow::TIP_NAME_TAKEN;
}

void CCharacterSelectWindow::SetCreateName(std::string_view name)
{
    std::memset(m_szCreateName, 0, sizeof(m_szCreateName));
    if (name.empty()) return;
    // Cuts the name to 259 bytes so that the last byte of the zeroed buffer stays as terminator.
    // The cut counts bytes, not characters. The stored length includes the terminator: "abc" gives
    // 4.
    const size_t size = std::min(name.size(), sizeof(m_szCreateName) - 1);
    std::memcpy(m_szCreateName, name.data(), size);
    m_nCreateNameLength = static_cast<int>(size) + 1;
}

void CCharacterSelectWindow::ArrangeSlots(int mode)
{
    m_pSelectScene->ArrangeSlots(mode);
}

void CCharacterSelectWindow::ArrangeSlotsForState()
{
    m_pSelectScene->ArrangeSlotsForState();
}

// Only clears the carousel's flag; no effect is attached during this call.
void CCharacterSelectWindow::ReattachSlotEffects()
{
    m_pSelectScene->m_bEffectsAttached = 0;
}

// Builds the screen in order of dependence: archive, then the windows that take pictures from it,
// then this window's own pictures and font. A failed archive is logged and the rest still runs
// with no archive set, so later code has to cope with absent images. The result is S_OK in either
// case.
HRESULT CCharacterSelectWindow::InitDeviceObjects()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "select.tex");
    m_pArchive = std::make_unique<CGameData>();
    if (!m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1))
    {
        DbgOut("select window: %s not loaded\n", path.c_str());
        m_pArchive.reset();
    }
    // Must precede every FindImage below, which looks in the archive set here. After a failed load
    // this passes null.
    SetGameData(m_pArchive.get());
    if (CGameDataEntry* fallback = FindImage("xxx"); fallback && g_pInterface) g_pInterface->SetFallbackImage(*fallback);

    // The options window works out its centred position in its constructor, so making it here ties
    // it to the back buffer size of this moment. It gets the archive before its own
    // InitDeviceObjects, which looks up pictures at once.
    m_pGraphicsOptionWindow = std::make_unique<CGraphicsOptionWindow>();
    m_pGraphicsOptionWindow->SetGameData(m_pArchive.get());
    m_pGraphicsOptionWindow->InitDeviceObjects();

    // The leading :: is needed: the class declares a MakeImage member of its own, which would hide
    // the free function.
    m_pWaitMarkBack = ::MakeImage(FindImage("rq_enb"));
    m_pWaitMarkPulse = ::MakeImage(FindImage("rq_ent"));

    m_pSelectScene->InitDeviceObjects();
    m_pSelectScene->ArrangeSlots(SELECT_SCENE_MODE_SELECT);

    m_pInfoWindow = std::make_unique<CSelectInfoWindow>(this);
    m_pGearTypeImages = std::make_unique<CGearTypeImages>();
    // The creation window was made in the constructor but gets its archive only here, together
    // with the two parts just made. Each needs the archive before its own initialisation.
    for (CUIWindow* part : {static_cast<CUIWindow*>(m_pInfoWindow.get()), static_cast<CUIWindow*>(m_pCreateWindow.get()),
                            static_cast<CUIWindow*>(m_pGearTypeImages.get())})
    {
        part->SetGameData(m_pArchive.get());
        part->InitDeviceObjects();
    }

    m_MessageBoxManager.SetGameData(m_pArchive.get());
    m_MessageBoxManager.InitSelectScreenImages();

    // The faces come from a file of their own, so they do not depend on select.tex having loaded.
    m_pFaceCache = std::make_unique<CUIImageCache>();
    m_pFaceCache->LoadImages("face.tex");
    CreateImages();

    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 8, 4, 1, 370, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

void CCharacterSelectWindow::CreateImages()
{
    m_pCursors[0] = ::MakeImage(FindImage("arrow1"));
    m_pCursors[1] = ::MakeImage(FindImage("arrow2"));
    m_pTutorialPanel = ::MakeImage(FindImage("INTRO"));
    // The array position is the button state: 0 normal, 1 mouse over, 2 pressed. Reordering the
    // names would show the wrong picture for a state.
    const char* const startNames[3] = {"st_dflt", "st_ov", "st_psh"};
    const char* const skipNames[3] = {"skip_dft", "skip_ov", "skip_psh"};
    for (int i = 0; i < 3; ++i)
    {
        m_pStartButton[i] = ::MakeImage(FindImage(startNames[i]));
        m_pSkipButton[i] = ::MakeImage(FindImage(skipNames[i]));
    }
    m_pGuidePortrait = ::MakeImage(FindImage("npcsel"));
    const char* const captionNames[4] = {"selb", "seli", "selm", "sela"};
    for (int i = 0; i < 4; ++i) m_pGearCaptions[i] = ::MakeImage(FindImage(captionNames[i]));
    for (int i = 0; i < 10; ++i)
    {
        char name[32];
        // Yields sel_bal0 to sel_bal9, with the digit equal to the index in m_pBalloon.
        std::snprintf(name, sizeof(name), "sel_bal%d", i);
        m_pBalloon[i] = ::MakeImage(FindImage(name));
    }
}

// Applies one step to each single picture this window owns, skipping those that are absent. A
// picture member added to the class must be listed here, or it misses the restore and invalidate
// passes, and also in DeleteDeviceObjects, which resets the members by name. The step is a plain
// function pointer, so a lambda passed in cannot capture anything.
void CCharacterSelectWindow::ForEachImage(void (*step)(CUIImage&))
{
    auto apply = [step](std::unique_ptr<CUIImage>& image)
    {
        if (image) step(*image);
    };
    for (auto& image : m_pCursors) apply(image);
    apply(m_pWaitMarkBack);
    apply(m_pWaitMarkPulse);
    apply(m_pTutorialPanel);
    for (auto& image : m_pStartButton) apply(image);
    for (auto& image : m_pSkipButton) apply(image);
    apply(m_pGuidePortrait);
    for (auto& image : m_pGearCaptions) apply(image);
    for (auto& image : m_pBalloon) apply(image);
}

// Does nothing when already restored, so repeated calls are harmless. The carousel and creation
// window are called directly because they always exist; the other parts may be absent, and the
// deletion window is not made by InitDeviceObjects at all.
HRESULT CCharacterSelectWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    Each(m_pGraphicsOptionWindow, &CGraphicsOptionWindow::RestoreDeviceObjects);
    m_pSelectScene->RestoreDeviceObjects();
    Each(m_pInfoWindow, &CSelectInfoWindow::RestoreDeviceObjects);
    m_pCreateWindow->RestoreDeviceObjects();
    Each(m_pGearTypeImages, &CGearTypeImages::RestoreDeviceObjects);
    m_MessageBoxManager.RestoreSelectScreenImages();
    Each(m_pFaceCache, &CUIImageCache::RestoreDeviceObjects);
    ForEachImage([](CUIImage& image) { image.RestoreDeviceObjects(); });
    // A lost device takes the tutorial choice down with it.
    m_bTutorialPanelShown = 0;
    m_bStartPressed = m_bSkipPressed = 0;
    m_nStartState = m_nSkipState = 0;
    // The greeting lines are rebuilt only after the font is back, and not at all without a font.
    if (m_pFont)
    {
        m_pFont->RestoreDeviceObjects();
        BuildGreetingLines();
    }
    Each(m_pDeleteWindow, &CCharacterDeleteWindow::RestoreDeviceObjects);
    m_bRestored = 1;
    return S_OK;
}

// Mirror of RestoreDeviceObjects, and a no-op unless that has run. Clearing the flag at the end is
// what lets the next restore do its work.
HRESULT CCharacterSelectWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    Each(m_pGraphicsOptionWindow, &CGraphicsOptionWindow::InvalidateDeviceObjects);
    m_pSelectScene->InvalidateDeviceObjects();
    Each(m_pInfoWindow, &CSelectInfoWindow::InvalidateDeviceObjects);
    m_pCreateWindow->InvalidateDeviceObjects();
    Each(m_pGearTypeImages, &CGearTypeImages::InvalidateDeviceObjects);
    m_MessageBoxManager.InvalidateSelectScreenImages();
    Each(m_pFaceCache, &CUIImageCache::InvalidateDeviceObjects);
    ForEachImage([](CUIImage& image) { image.InvalidateDeviceObjects(); });
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    Each(m_pDeleteWindow, &CCharacterDeleteWindow::InvalidateDeviceObjects);
    m_bRestored = 0;
    return S_OK;
}

HRESULT CCharacterSelectWindow::DeleteDeviceObjects()
{
    // The pictures hold the archive's bytes: they go before it.
    CCharacterSelectWindow::InvalidateDeviceObjects();
    // Repeats the step for pictures that were made but never restored: in that case the guarded
    // call above returned at once.
    ForEachImage([](CUIImage& image) { image.InvalidateDeviceObjects(); });
    for (auto& image : m_pCursors) image.reset();
    m_pWaitMarkBack.reset();
    m_pWaitMarkPulse.reset();
    m_pTutorialPanel.reset();
    for (auto& image : m_pStartButton) image.reset();
    for (auto& image : m_pSkipButton) image.reset();
    m_pGuidePortrait.reset();
    for (auto& image : m_pGearCaptions) image.reset();
    for (auto& image : m_pBalloon) image.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    // These two are only emptied, not destroyed, so the object can go through InitDeviceObjects
    // again. The parts in the list below are deleted and made anew.
    if (m_pSelectScene) m_pSelectScene->DeleteDeviceObjects();
    if (m_pCreateWindow) m_pCreateWindow->DeleteDeviceObjects();
    // Each part releases its own resources while the archive is still open; the pointers are reset
    // only afterwards.
    for (CUIWindow* part : {static_cast<CUIWindow*>(m_pInfoWindow.get()), static_cast<CUIWindow*>(m_pGearTypeImages.get()),
                            static_cast<CUIWindow*>(m_pDeleteWindow.get()),
                            static_cast<CUIWindow*>(m_pGraphicsOptionWindow.get())})
        if (part) part->DeleteDeviceObjects();
    m_pInfoWindow.reset();
    m_pGearTypeImages.reset();
    m_pDeleteWindow.reset();
    m_pGraphicsOptionWindow.reset();
    if (m_pFaceCache) m_pFaceCache->DeleteDeviceObjects();
    m_pFaceCache.reset();
    m_MessageBoxManager.DeleteSelectScreenImages();
    m_MessageBoxManager.SetGameData(nullptr);
    m_GreetingLines.clear();
    // The window's pointer to the archive is cleared before the archive is destroyed, so it never
    // points at freed memory.
    SetGameData(nullptr);
    m_pArchive.reset();
    return S_OK;
}

// Advances only the parts that belong to the current state. The information and deletion windows
// stand still during creation, the creation window and gear pictures during selection, and in
// other game states nothing moves.
void CCharacterSelectWindow::Tick()
{
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
        m_pSelectScene->Tick();
        if (m_pInfoWindow) m_pInfoWindow->Tick();
        m_MessageBoxManager.Tick();
        if (m_pGraphicsOptionWindow) m_pGraphicsOptionWindow->Tick();
        UpdateGuideFade(GAME_STATE_SELECT);
        if (m_pDeleteWindow) m_pDeleteWindow->Tick();
        break;
    case GAME_STATE_CREATE:
        m_pSelectScene->Tick();
        if (m_pGraphicsOptionWindow) m_pGraphicsOptionWindow->Tick();
        UpdateGuideFade(GAME_STATE_CREATE);
        // The carousel has ticked by now, so the caption follows its index of this frame rather
        // than the previous one.
        UpdateGearTypeCaption(m_pSelectScene->m_nIndex);
        if (m_pGearTypeImages) m_pGearTypeImages->Tick(GetAppFrameElapsedTime());
        m_pCreateWindow->Tick();
        m_MessageBoxManager.Tick();
        break;
    default:
        break;
    }
}

void CCharacterSelectWindow::Render()
{
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
        RenderSelectState();
        break;
    case GAME_STATE_CREATE:
        RenderCreateState();
        break;
    default:
        break;
    }
    // Drawn last so that it lies over everything, and in other game states too. Any non-zero index
    // selects the second cursor picture.
    if (CUIImage* cursor = m_pCursors[m_nCursorIndex ? 1 : 0].get())
    {
        cursor->Move(static_cast<float>(m_nMouseX), static_cast<float>(m_nMouseY));
        cursor->Render();
    }
}

// Draws from back to front: scene, units, guide, information panel, message boxes, candidate
// lines, tutorial panel, deletion window and finally the graphics options. Moving a call changes
// what covers what.
void CCharacterSelectWindow::RenderSelectState()
{
    IDirect3DDevice9* device = GetAppDevice();
    m_pSelectScene->Render();
    // Specular light is switched on for the units alone and off again before the flat pieces.
    // Without a device only the state changes are skipped.
    if (device) device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    m_pSelectScene->RenderSelectUnits();
    if (device) device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    // The guide greets only an account without pilots; on the creation screen it is drawn
    // unconditionally.
    if (CountOccupiedSlots() == 0) RenderGuide(GAME_STATE_SELECT);
    if (m_pInfoWindow) m_pInfoWindow->Render();
    m_MessageBoxManager.RenderBoxes();
    // On a 1024 by 768 back buffer the anchor is 512 - 77 = 435 across and 768 - 120 - 15 = 633
    // down.
    const int anchorX = static_cast<int>(GetAppBackBufferWidth() / 2) + kCreateNameAnchorX;
    const int anchorY = static_cast<int>(GetAppBackBufferHeight()) + kCreateNameAnchorY - 15;
    if (g_nTextInputOwner == kSelectTextOwner) AppDrawImeCandidates(anchorX, anchorY);
    // The newly chosen input language's name, at the select screen's own place.
    AppDrawImeLanguageName();
    if (m_bTutorialPanelShown) RenderTutorialPanel();
    if (m_pDeleteWindow) m_pDeleteWindow->Render();
    if (m_pGraphicsOptionWindow) m_pGraphicsOptionWindow->Render();
}

void CCharacterSelectWindow::RenderCreateState()
{
    IDirect3DDevice9* device = GetAppDevice();
    m_pSelectScene->Render();
    if (device) device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    m_pSelectScene->RenderCreateUnits();
    if (device) device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    RenderGuide(GAME_STATE_CREATE);
    RenderGearTypeCaption();
    if (m_pGearTypeImages) m_pGearTypeImages->Render(m_pSelectScene->m_nIndex);
    m_pCreateWindow->Render();
    m_MessageBoxManager.RenderBoxes();
}

// Offers a message to the parts by priority and stops at the first that consumes it. The mouse
// position is stored before anything else, so the cursor keeps following the mouse even while the
// tutorial panel swallows all input.
int CCharacterSelectWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE)
    {
        const POINT point = UiPointOf(lParam);
        m_nMouseX = point.x;
        m_nMouseY = point.y;
    }
    // The tutorial choice is modal: nothing else on the screen reacts while it is up.
    if (m_bTutorialPanelShown) return OnTutorialPanelMessage(msg);
    // Message boxes come before every other window, in whichever game state, so an open box can
    // hold input back from what lies beneath.
    if (m_MessageBoxManager.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // The carousel hears nothing while the options are shown, nor before the options window has
    // been made. A message it does not consume goes on to the windows below.
    if (m_pGraphicsOptionWindow && !m_pGraphicsOptionWindow->IsShown() &&
        m_pSelectScene->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
        if (m_pDeleteWindow && m_pDeleteWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        if (m_pGraphicsOptionWindow && m_pGraphicsOptionWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        // The information panel comes last and only while the options are hidden, so a click that
        // the options let pass cannot reach it.
        if (m_pGraphicsOptionWindow && !m_pGraphicsOptionWindow->IsShown() && m_pInfoWindow &&
            m_pInfoWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    case GAME_STATE_CREATE:
        if (m_pGraphicsOptionWindow && m_pGraphicsOptionWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        // Turns any other result of the creation window into the plain not-consumed value.
        return m_pCreateWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED
                                                                                    : UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Lends the creation window's tip frame to the candidate lines. Nothing is remembered: a zero
// shown value simply draws nothing in this call.
void CCharacterSelectWindow::SetGaugePosition(int x, int y, int width, int shown)
{
    if (shown) m_pCreateWindow->RenderTipFrame(x, y, width);
}
