// The interface manager's life cycle and its routing of ticks, drawing and window messages by
// game state.
#include "ui/Interface.h"

#include "app/AppServices.h"
#include "app/GameState.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "platform/D3D9.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/ImageSequence.h"
#include "ui/InterfaceInternal.h"
#include "ui/LoadingScreen.h"
#include "ui/ScreenFade.h"
#include "ui/SettingsFile.h"
#include "ui/UIImage.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/hud/CenterNoticeImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/RespawnNotice.h"
#include "windows/hud/TargetHud.h"
#include "windows/items/BazaarWindow.h"
#include "windows/select/ChannelWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/CityWindow.h"
#include "windows/war/Tutorial.h"
#include "world/MyGear.h"

#include <cstring>

namespace
{
// The banner's total time and its fade time, both handed to GetBlinkColor; the first also ends the
// banner in TickMapNameBanner.
constexpr float kMapNameSeconds = 8.0f;
constexpr float kMapNameFadeSeconds = 2.0f;

// Windows exist only while their part of the game needs them, so these helpers pass over an empty
// pointer.
template <typename T>
void Restore(const std::unique_ptr<T>& window)
{
    if (window) window->RestoreDeviceObjects();
}

template <typename T>
void Invalidate(const std::unique_ptr<T>& window)
{
    if (window) window->InvalidateDeviceObjects();
}

// Device objects go before the window itself. The pointer is empty afterwards, so a second call
// does nothing.
template <typename T>
void Delete(std::unique_ptr<T>& window)
{
    if (!window) return;
    window->DeleteDeviceObjects();
    window.reset();
}

template <typename T>
void TickIf(const std::unique_ptr<T>& window)
{
    if (window) window->Tick();
}

template <typename T>
void RenderIf(const std::unique_ptr<T>& window)
{
    if (window) window->Render();
}

// Direct3D 9 takes a directional light's direction and ignores its position and range.
D3DLIGHT9 DirectionalSelectLight()
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.3f, 0.3f, 0.3f, 0.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Ambient = {0.1f, 0.1f, 0.1f, 0.0f};
    light.Position = {500.0f, 500.0f, 500.0f};
    light.Direction = {-0.5f, 0.0f, -1.0f};
    light.Range = 1000.0f;
    return light;
}

// The angles are in radians: full brightness inside a cone of 0.5 (about 29 degrees), falling
// evenly to nothing at 1.4 (about 80 degrees). Attenuation0 is 1 and the other two stay 0, so
// distance does not dim the light within its range.
D3DLIGHT9 SpotSelectLight()
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_SPOT;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Ambient = {0.3f, 0.3f, 0.3f, 0.0f};
    light.Position = {0.0f, -10.0f, 15.0f};
    light.Direction = {0.0f, -1.0f, 0.0f};
    light.Range = 1000.0f;
    light.Falloff = 1.0f;
    light.Attenuation0 = 1.0f;
    light.Theta = 0.5f;
    light.Phi = 1.4f;
    return light;
}
} // namespace

// True implies that g_pTutorial is not null, which RenderField relies on when it reads the
// tutorial's members.
bool InterfaceTutorialRuns()
{
    return g_pTutorial && g_pTutorial->IsRunning();
}

bool InterfaceObserving()
{
    return g_pMyGear && g_pMyGear->IsObserving();
}
CInterface::CInterface()
    : m_pSetupInfo(std::make_unique<CSettingsFile>()),
      m_pJoystickKeyFile(std::make_unique<CSettingsFile>()),
      m_pJoystickBindings(std::make_unique<JOYSTICK_BINDING[]>(JOYSTICK_BINDING_COUNT))
{
    // Both joystick tables start with -1 in their slots; left alone, the bindings would hold the
    // zeros that make_unique gives.
    for (auto& row : m_JoystickKeyMap)
        for (JOYSTICK_KEY& pair : row) pair = {-1, -1};
    for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i) m_pJoystickBindings[i] = {-1, {-1, -1, -1, -1, -1}};
    InitWindowLayers();
    g_pInterface = this;
    // The fallback captures nothing and goes through g_pInterface, so it finds whichever manager
    // is current and yields null when there is none.
    SetGameDataMissingEntryFallback(
        [](std::string_view name) { return g_pInterface ? g_pInterface->GetFallbackImage(name) : nullptr; });
}

CInterface::~CInterface()
{
    // A newer manager may have taken over the global, and its registration must survive this one's
    // end. The body runs before the members are destroyed, so the fallback is gone before the
    // images it could reach.
    if (g_pInterface == this)
    {
        g_pInterface = nullptr;
        SetGameDataMissingEntryFallback(nullptr);
    }
    // The global only borrows the notice, which is destroyed with the members right after this.
    if (g_pCenterNotice == m_pCenterNotice.get()) g_pCenterNotice = nullptr;
}

HRESULT CInterface::InitDeviceObjects()
{
    // The loading screen is only constructed here; its own device objects come with
    // InitLoadingScreen.
    m_pLoadingScreen = std::make_unique<CLoadingScreen>();
    m_pScreenFade = std::make_unique<CScreenFade>();
    m_pMapNameCache = std::make_unique<CUIMapNameCache>();
    m_pMapNameCache->LoadImages("mapname.tex");
    InitWindowLayers();
    // Without joystick options the file name is null.
    LoadJoystickKeys(g_pJoystickOption ? g_pJoystickOption->szKeyFileName : nullptr);
    return S_OK;
}

// Brings back just what belongs to no single game state. The other windows have restore calls of
// their own, such as RestoreGameWindows, while InvalidateDeviceObjects covers them all in one go.
HRESULT CInterface::RestoreDeviceObjects()
{
    Restore(m_pMapNameCache);
    Restore(m_pBazaarWindow);
    return S_OK;
}

HRESULT CInterface::InvalidateDeviceObjects()
{
    Invalidate(m_pSelectWindow);
    InvalidateGameWindows();
    Invalidate(m_pCityWindow);
    Invalidate(m_pChannelWindow);
    ReleaseImageSequence();
    Invalidate(m_pMapNameCache);
    Invalidate(m_pBazaarWindow);
    // InvalidateGameWindows has already reached the overlay and the operator window, so both must
    // bear being invalidated twice in a row.
    Invalidate(m_pArenaOverlay);
    Invalidate(m_pOperatorWindow);
    return S_OK;
}

HRESULT CInterface::DeleteDeviceObjects()
{
    // Options are saved only when entry 7 of the table is 1; a null table skips the save.
    if (g_pGameOptionTable && g_pGameOptionTable[7] == 1) SaveGameOptions();
    DeleteSelectWindow();
    DeleteGameWindows(0);
    DeleteCityWindow();
    DeleteChannelWindow();
    // A sequence still running is ended in full: the game state from before it returns and its
    // finishing action runs, so this comes while the loading screen and the map name cache still
    // exist.
    EndImageSequence();
    Delete(m_pLoadingScreen);
    m_pScreenFade.reset();
    Delete(m_pMapNameCache);
    if (m_pBazaarWindow) m_pBazaarWindow->DeleteDeviceObjects();
    if (m_pArenaOverlay) m_pArenaOverlay->DeleteDeviceObjects();
    if (m_pOperatorWindow) m_pOperatorWindow->DeleteDeviceObjects();
    return S_OK;
}

// Expects DeleteGameWindows to have run if the windows existed before: assigning over a held
// window destroys it without its DeleteDeviceObjects.
void CInterface::CreateGameWindows()
{
    // The game main comes first because the windows below draw on its archive.
    m_pGameMain = std::make_unique<CGameMain>();
    m_pGameMain->InitDeviceObjects();
    m_pTargetHud = std::make_unique<CTargetHud>();
    m_pCharIconCache = std::make_unique<CUIImageCache>();
    m_pCharIconCache->LoadImages("charicon.tex");
    m_pCenterNotice = std::make_unique<CCenterNoticeImage>();
    g_pCenterNotice = m_pCenterNotice.get();
    // An overlay kept by DeleteGameWindows is used again. It still passes through the loop below,
    // which gives it the new archive and fresh device objects.
    if (!m_pArenaOverlay) m_pArenaOverlay = std::make_unique<CArenaOverlay>();
    m_pOperatorWindow = std::make_unique<COperatorWindow>();
    m_pRespawnNotice = std::make_unique<CRespawnNotice>();

    CGameData* archive = m_pGameMain->GetGameData();
    CUIWindow* const shared[] = {m_pTargetHud.get(), m_pCenterNotice.get(), m_pArenaOverlay.get(),
                                 m_pOperatorWindow.get(), m_pRespawnNotice.get()};
    // The archive is set before InitDeviceObjects so that a window can load from it there.
    for (CUIWindow* window : shared)
    {
        window->SetGameData(archive);
        window->InitDeviceObjects();
    }
}

void CInterface::RestoreGameWindows()
{
    Restore(m_pTargetHud);
    Restore(m_pGameMain);
    Restore(m_pCharIconCache);
    Restore(m_pCenterNotice);
    Restore(m_pArenaOverlay);
    Restore(m_pOperatorWindow);
    Restore(m_pRespawnNotice);
}

void CInterface::InvalidateGameWindows()
{
    Invalidate(m_pTargetHud);
    Invalidate(m_pGameMain);
    Invalidate(m_pCharIconCache);
    Invalidate(m_pCenterNotice);
    Invalidate(m_pArenaOverlay);
    Invalidate(m_pOperatorWindow);
    Invalidate(m_pRespawnNotice);
}

// With a nonzero keepOverlay the arena overlay loses its device objects but stays alive, so its
// state lasts until the next CreateGameWindows.
void CInterface::DeleteGameWindows(int keepOverlay)
{
    Delete(m_pTargetHud);
    // Cleared before the notice is deleted, so the global never points at a dead window.
    if (g_pCenterNotice == m_pCenterNotice.get()) g_pCenterNotice = nullptr;
    Delete(m_pCenterNotice);
    Delete(m_pGameMain);
    Delete(m_pCharIconCache);
    if (m_pArenaOverlay)
    {
        m_pArenaOverlay->DeleteDeviceObjects();
        if (keepOverlay == 0) m_pArenaOverlay.reset();
    }
    Delete(m_pOperatorWindow);
    Delete(m_pRespawnNotice);
    DestroyBazaarWindow();
}

void CInterface::CreateCityWindow()
{
    m_pCityWindow = std::make_unique<CCityWindow>();
    // The archive is borrowed from the game main; without one the window is initialised with no
    // archive set.
    if (m_pGameMain) m_pCityWindow->SetGameData(m_pGameMain->GetGameData());
    m_pCityWindow->InitDeviceObjects();
}

void CInterface::RestoreCityWindow()
{
    Restore(m_pCityWindow);
}

void CInterface::InvalidateCityWindow()
{
    Invalidate(m_pCityWindow);
}

void CInterface::DeleteCityWindow()
{
    Delete(m_pCityWindow);
}

void CInterface::CreateSelectWindow()
{
    m_pSelectWindow = std::make_unique<CCharacterSelectWindow>();
    m_pSelectWindow->InitDeviceObjects();
}

// Also fills in the two lights that Render hands to the device, so this must run before the
// selection screen is drawn.
void CInterface::RestoreSelectWindow()
{
    Restore(m_pSelectWindow);
    m_SelectLights[0] = DirectionalSelectLight();
    m_SelectLights[1] = SpotSelectLight();
}

void CInterface::InvalidateSelectWindow()
{
    Invalidate(m_pSelectWindow);
}

void CInterface::DeleteSelectWindow()
{
    Delete(m_pSelectWindow);
}

void CInterface::CreateChannelWindow()
{
    m_pChannelWindow = std::make_unique<CChannelWindow>();
    if (m_pGameMain) m_pChannelWindow->SetGameData(m_pGameMain->GetGameData());
    m_pChannelWindow->InitDeviceObjects();
}

void CInterface::RestoreChannelWindow()
{
    Restore(m_pChannelWindow);
}

void CInterface::InvalidateChannelWindow()
{
    Invalidate(m_pChannelWindow);
}

void CInterface::DeleteChannelWindow()
{
    Delete(m_pChannelWindow);
}

void CInterface::InitLoadingScreen()
{
    if (m_pLoadingScreen) m_pLoadingScreen->InitDeviceObjects();
}

void CInterface::RestoreLoadingScreen()
{
    Restore(m_pLoadingScreen);
}

void CInterface::InvalidateLoadingScreen()
{
    Invalidate(m_pLoadingScreen);
}

// Unlike the other windows the loading screen object survives: InitLoadingScreen can set it up
// again, and the map name banner keeps its time and colour in it.
void CInterface::DeleteLoadingScreen()
{
    if (m_pLoadingScreen) m_pLoadingScreen->DeleteDeviceObjects();
}

// Plays a sequence over the current game state. On success the state switches to the sequence and
// the action waits for its end. On failure the action runs at once and E_FAIL is returned, so the
// caller must not run it again.
HRESULT CInterface::CreateImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2)
{
    m_pImageSequence = std::make_unique<CUIImageSequence>();
    // The state and action are noted before loading, because EndImageSequence needs them on the
    // failure path too.
    m_pImageSequence->m_nSavedGameState = GetAppGameState();
    m_pImageSequence->m_nFinishingAction = action;
    m_pImageSequence->m_nFinishingData[0] = value1;
    m_pImageSequence->m_nFinishingData[1] = value2;
    if (SUCCEEDED(m_pImageSequence->Load(archiveName)) && SUCCEEDED(m_pImageSequence->Start()))
    {
        ChangeAppGameState(GAME_STATE_IMAGE_SEQUENCE);
        return S_OK;
    }
    EndImageSequence();
    return E_FAIL;
}

void CInterface::RestoreImageSequence()
{
    Restore(m_pImageSequence);
}

// Lets go of the device objects alone; the sequence and its finishing action stay until
// EndImageSequence.
void CInterface::ReleaseImageSequence()
{
    Invalidate(m_pImageSequence);
}

void CInterface::EndImageSequence()
{
    if (!m_pImageSequence) return;
    // The sequence goes first: its action may start another one.
    std::unique_ptr<CUIImageSequence> sequence = std::move(m_pImageSequence);
    // The state is put back before the action runs. The action can then change the state for good,
    // and a sequence it starts saves the restored state as its own.
    ChangeAppGameState(sequence->m_nSavedGameState);
    RunImageSequenceAction(static_cast<uint8_t>(sequence->m_nFinishingAction), sequence->m_nFinishingData);
    // This works on the local pointer, so a sequence just started by the action, now in
    // m_pImageSequence, is left alone.
    sequence->InvalidateDeviceObjects();
    sequence->Stop();
}

int CInterface::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // No second request may start while one waits for its answer.
    if (msg != WM_MOUSEMOVE && !CanAppSendRequest()) return 0;
    // Within a state the windows are asked in turn, and the first to consume the message ends the
    // search.
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_SELECT_OTHER:
        return m_pSelectWindow ? m_pSelectWindow->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case GAME_STATE_FIELD:
        if (OperatorWindowProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        return DispatchGameMessage(msg, wParam, lParam);
    case GAME_STATE_SHOP:
        if (DispatchGameMessage(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        return OfferMissionWindow(msg, wParam, lParam);
    case GAME_STATE_CITY:
        // The notice is asked first, in keeping with RenderCity, which draws it over the other
        // windows.
        if (m_pCenterNotice && m_pCenterNotice->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        if (m_pGameMain && m_pGameMain->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (m_pCityWindow && m_pCityWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        return OfferMissionWindow(msg, wParam, lParam);
    case GAME_STATE_IMAGE_SEQUENCE:
        return m_pImageSequence ? m_pImageSequence->OnKey(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case GAME_STATE_CHANNEL_SELECT:
        return m_pChannelWindow ? m_pChannelWindow->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// The mission window gets messages only with the full interface and outside observer mode;
// otherwise the message is reported as not consumed.
int CInterface::OfferMissionWindow(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_bFullInterface == 1 && !InterfaceObserving() && m_pGameMain)
        return m_pGameMain->MissionWindowProc(msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CInterface::Tick()
{
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_SELECT_OTHER:
        TickIf(m_pSelectWindow);
        break;
    case GAME_STATE_LOADING:
        TickIf(m_pLoadingScreen);
        if (m_pGameMain) m_pGameMain->m_pOutpostStatusWindow->Tick();
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        TickField();
        break;
    case GAME_STATE_CITY:
        TickCity();
        break;
    case GAME_STATE_IMAGE_SEQUENCE:
        // A result of 0 means the sequence is over. Its device objects are released first, then
        // the saved state returns and the finishing action runs.
        if (m_pImageSequence && m_pImageSequence->Tick(GetAppFrameElapsedTime()) == 0)
        {
            ReleaseImageSequence();
            EndImageSequence();
        }
        break;
    case GAME_STATE_CHANNEL_SELECT:
        TickIf(m_pChannelWindow);
        if (m_pGameMain) m_pGameMain->m_pOutpostStatusWindow->Tick();
        break;
    default:
        break;
    }
}

void CInterface::TickMapNameBanner()
{
    if (!m_pLoadingScreen || !m_pLoadingScreen->m_bMapNameBanner) return;
    CLoadingScreen& screen = *m_pLoadingScreen;
    // The colour is taken from the time before this frame is added, so a banner starting at 0 gets
    // the colour for 0 first. Without a game main the colour stays as it was but the time still
    // runs.
    if (m_pGameMain)
        screen.m_dwBannerColor =
            m_pGameMain->GetBlinkColor(screen.m_fBannerTime, 1, kMapNameSeconds, kMapNameFadeSeconds);
    screen.m_fBannerTime += GetAppFrameElapsedTime();
    if (screen.m_fBannerTime > kMapNameSeconds)
    {
        // The time goes back to 0 so that the next banner runs its full length.
        screen.m_fBannerTime = 0.0f;
        screen.m_bMapNameBanner = 0;
    }
}

void CInterface::TickField()
{
    const int state = GetAppGameState();
    TickMapNameBanner();
    // The target display rests while the shop is open; the rest of the field keeps ticking.
    if (state != GAME_STATE_SHOP) TickIf(m_pTargetHud);
    CGameMain* main = m_pGameMain.get();
    if (main) main->m_pDamageNumberWindow->Tick();
    TickIf(m_pCenterNotice);
    if (main) main->m_pMissionWindow->Tick();
    TickIf(m_pCityWindow);
    TickIf(m_pRespawnNotice);
    if (main)
    {
        main->m_pOutpostStatusWindow->Tick();
        main->m_pOptionWindow->Tick();
        main->TickItemUseQueues();
        // The full interface ticks through the game main. The reduced one ticks its parts one by
        // one, and a part needed there must be listed in the else branch. Of these the chat window
        // alone is tested for null, so the others must exist whenever the game main does.
        if (m_bFullInterface == 1)
        {
            main->Tick();
        }
        else
        {
            main->m_pSpeakerTickerWindow->Tick();
            main->TickLayout();
            main->m_pStatusIconBar->Tick();
            main->m_pQuickSlotBar->Tick();
            if (main->m_pChatWindow) main->m_pChatWindow->Tick();
            main->m_pRadarWindow->Tick();
            main->m_pMainHud->Tick();
            main->m_pBattleCountdown->Tick();
            if (main->m_pMusicPlayerWindow->IsShown()) main->m_pMusicPlayerWindow->Tick();
            if (main->m_pFaqWindow->IsShown()) main->m_pFaqWindow->Tick();
            main->m_pHitDirectionHud->Record("ClearArcs");
        }
    }
    // The bazaar window only raises a flag; closing it here keeps that out of the window's own
    // calls.
    if (m_pBazaarWindow && m_pBazaarWindow->m_bCloseRequested) CloseBazaar(0);
    if (IsAppShutdownCountdownRunning()) TickShutdownCountdown();
    TickIf(m_pArenaOverlay);
    // This is the state read at the top of the function, even if a window ticked since then has
    // changed it.
    if (m_pOperatorWindow) m_pOperatorWindow->TickState(state);
}

// Ticks the whole game main whatever m_bFullInterface says, unlike TickField.
void CInterface::TickCity()
{
    TickMapNameBanner();
    TickIf(m_pCenterNotice);
    if (m_pGameMain)
    {
        m_pGameMain->Tick();
        m_pGameMain->TickItemUseQueues();
    }
    TickIf(m_pCityWindow);
}

void CInterface::Render()
{
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_SELECT_OTHER:
        if (IDirect3DDevice9* device = GetAppDevice())
        {
            // The global ambient is 0, so the scene is lit by the two selection lights and nothing
            // else. They are set again each frame, and without a device the window is still asked
            // to draw.
            device->SetRenderState(D3DRS_LIGHTING, TRUE);
            device->SetRenderState(D3DRS_AMBIENT, 0);
            device->SetLight(0, &m_SelectLights[0]);
            device->SetLight(1, &m_SelectLights[1]);
            device->LightEnable(0, TRUE);
            device->LightEnable(1, TRUE);
        }
        RenderIf(m_pSelectWindow);
        break;
    case GAME_STATE_LOADING:
        RenderIf(m_pLoadingScreen);
        RenderAimCursor();
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        RenderField();
        break;
    case GAME_STATE_CITY:
        RenderCity();
        break;
    case GAME_STATE_IMAGE_SEQUENCE:
        RenderIf(m_pImageSequence);
        break;
    case GAME_STATE_CHANNEL_SELECT:
        RenderIf(m_pChannelWindow);
        RenderAimCursor();
        break;
    default:
        break;
    }
}

void CInterface::RenderField()
{
    const bool tutorial = InterfaceTutorialRuns();
    // While the tutorial hides the interface nothing is drawn here, not even the cursor.
    if (tutorial && !g_pTutorial->m_bInterfaceShown) return;
    // The clean view replaces the whole interface with its window layers and the cursor.
    if (m_bAdminCleanView == 1)
    {
        RenderWindowLayersCleanView();
        RenderAimCursor();
        return;
    }
    CGameMain* main = m_pGameMain.get();
    // Later calls draw over earlier ones: the damage numbers lie above the target markers but
    // below the target display, and the chat balloons above all three.
    if (m_pTargetHud) m_pTargetHud->RenderMarkers();
    if (main) main->m_pDamageNumberWindow->Render();
    if (m_pTargetHud) m_pTargetHud->RenderTargets();
    if (main) main->m_pChatBalloonWindow->Render();
    RenderIf(m_pRespawnNotice);
    if (main)
    {
        // The tutorial and observing each force the reduced view even when m_bFullInterface is 1.
        // An observer outside the shop then also gets the observer view.
        if (m_bFullInterface == 1 && !tutorial && !InterfaceObserving())
        {
            main->m_pMainHud->Render();
            main->Render();
        }
        else
        {
            main->m_pSpeakerTickerWindow->Render();
            main->m_pStatusIconBar->Render();
            main->m_pMainHud->Record("RenderReduced");
            if (!tutorial && main->m_pChatWindow) main->m_pChatWindow->Render();
            main->m_pBattleCountdown->Render();
            if (tutorial)
            {
                main->m_MessageBoxManager.RenderBoxes();
                main->RenderTooltips();
            }
            if (InterfaceObserving() && GetAppGameState() != GAME_STATE_SHOP) main->RenderObserverView();
        }
        if (!tutorial) main->m_pQuickSlotBar->Render();
    }
    RenderGameOverlays();
}

// The order of the calls is the stacking: the banner and building buttons lie at the bottom, then
// the windows and message boxes, the item held at the cursor, its information, the notice and last
// the cursor.
void CInterface::RenderCity()
{
    DrawMapNameBanner();
    CGameMain* main = m_pGameMain.get();
    if (m_pCityWindow) m_pCityWindow->RenderBuildingButtons();
    if (main)
    {
        main->m_pMainHud->Record("RenderCity");
        main->m_pQuickSlotBar->Render();
    }
    RenderIf(m_pCityWindow);
    if (main)
    {
        main->Render();
        main->m_pTimedItemWindow->Render();
        if (main->m_bLayoutMenuButtons) main->LayoutMenuButtons();
        main->RenderMissionWindow();
        if (main->m_pMusicPlayerWindow->IsShown()) main->m_pMusicPlayerWindow->Render();
        if (main->m_pFaqWindow->IsShown()) main->m_pFaqWindow->Render();
        main->m_MessageBoxManager.RenderBoxes();
        if (main->m_bItemAtCursor) main->RenderItemIconAtCursor();
        main->RenderItemInfoWindows();
    }
    RenderIf(m_pCenterNotice);
    RenderAimCursor();
}

// For callers that want the banner by itself; RenderCity calls DrawMapNameBanner directly.
void CInterface::RenderMapNameBanner()
{
    DrawMapNameBanner();
}

void CInterface::DrawMapNameBanner()
{
    if (!m_pLoadingScreen || !m_pLoadingScreen->m_bMapNameBanner || !m_pMapNameCache || !g_pMyGear) return;
    // A width of 1024 gives 512 - 152 = 360. The cast to int comes before the subtraction, so a
    // width below 304 gives a negative position instead of wrapping round.
    const float x = static_cast<float>(static_cast<int>(GetAppBackBufferWidth()) / 2 - 152);
    const float y = 113.0f;
    const DWORD colour = m_pLoadingScreen->m_dwBannerColor;
    // Free attack mode takes precedence over the map's flag, and 9999 is left when neither
    // applies.
    const int label = g_pMyGear->IsFreeAttackMode() ? 5555 : GetMapInfoFlag(g_pMyGear->m_Character.MapIndex) ? 1111 : 9999;
    // Both images are drawn at the same position, the map's name first and the label over it. A
    // missing image is skipped without stopping the other.
    for (const int number : {static_cast<int>(g_pMyGear->m_Character.MapIndex), label})
    {
        CUIImage* image = m_pMapNameCache->GetImage(number);
        if (!image) continue;
        image->SetColor(colour);
        image->Move(x, y);
        image->Render();
    }
}

// The cursor belongs to the target display, so none is drawn before CreateGameWindows or after
// DeleteGameWindows, even on the loading and channel screens.
void CInterface::RenderAimCursor()
{
    if (!m_pTargetHud) return;
    const POINT pointer = UiCursorPoint();
    m_pTargetHud->RenderAimCursor(pointer.x, pointer.y);
}
