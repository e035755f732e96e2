// The interface manager's life cycle and its routing of ticks, drawing and window messages by
// game state.
#include "interface/Interface.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/ImageSequence.h"
#include "interface/InterfaceFaces.h"
#include "interface/InterfaceInternal.h"
#include "interface/LoadingScreen.h"
#include "ui/OwnedWindowSteps.h"
#include "ui/ScreenFade.h"
#include "ui/SettingsFile.h"
#include "ui/UIImage.h"
#include "faces/SelectWindow.h"
#include "faces/WindowMaker.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <cstring>

namespace
{
// The banner's whole time on screen. The fade time is handed to GetBlinkColor along with it.
constexpr float kMapNameSeconds = 8.0f;
constexpr float kMapNameFadeSeconds = 2.0f;

using namespace interface_faces;
using owned_window::Delete;
using owned_window::Invalidate;
using owned_window::Restore;
// The game's windows are reached through their faces.
using interface_faces::RenderIf;
using interface_faces::TickIf;
using owned_window::RenderIf;
using owned_window::TickIf;

// Looks the window up through its face on each call, so no pointer is kept here that could outlive
// the window.
template <auto Accessor>
void TickWindow()
{
    TickIf(faces::Window<Accessor>());
}

template <auto Accessor>
void RenderWindow()
{
    RenderIf(faces::Window<Accessor>());
}

// The window set of an interface manager made while no maker is bound (a tool without the game's
// windows): nothing to make, nothing to show.
class CNoGameWindows final : public IGameWindowSet
{
public:
    void CreateGameWindows() override {}
    void RestoreGameWindows() override {}
    void InvalidateGameWindows() override {}
    void DeleteGameWindows(int) override {}
    bool HasGameMain() const override { return false; }
    CGameData* GetGameArchive() const override { return nullptr; }
    CServiceImages* GetServiceImages() const override { return nullptr; }
    void CreateCityWindow() override {}
    void RestoreCityWindow() override {}
    void InvalidateCityWindow() override {}
    void DeleteCityWindow() override {}
    void CreateChannelWindow() override {}
    void RestoreChannelWindow() override {}
    void InvalidateChannelWindow() override {}
    void DeleteChannelWindow() override {}
    void OpenBazaarOwnerWindow(int) override {}
    void OpenBazaarVisitorWindow(int, uint16_t) override {}
    IBazaarWindow* GetBazaarWindow() const override { return nullptr; }
    void RestoreBazaarWindow() override {}
    void InvalidateBazaarWindow() override {}
    void DeleteBazaarDeviceObjects() override {}
    void DestroyBazaarWindow() override {}
    void RestoreArenaOverlay() override {}
    void InvalidateArenaOverlay() override {}
    void DeleteArenaOverlayDeviceObjects() override {}
};

// The choice is made once, in the constructor of CInterface, so the maker has to be bound before
// the manager is created. The empty set stands in for a missing one because the methods of
// CInterface call m_pWindows without testing it.
std::unique_ptr<IGameWindowSet> MakeGameWindowSet()
{
    if (IWindowMaker* maker = faces::WindowMaker()) return maker->MakeGameWindowSet();
    DbgOut("interface: no window maker bound; the game's windows are left out\n");
    return std::make_unique<CNoGameWindows>();
}

// Direct3D ignores the position and the range of a directional light; the direction and the
// colours are what count. The direction need not have unit length, only a length other than zero.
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
    // The other two attenuation factors stay zero, so the light does not weaken with distance
    // inside its range.
    light.Attenuation0 = 1.0f;
    // The cone angles are in radians: full strength inside about 29 degrees, then fading to
    // nothing at about 80. Theta must not exceed Phi.
    light.Theta = 0.5f;
    light.Phi = 1.4f;
    return light;
}
} // namespace

bool InterfaceTutorialRuns()
{
    return interface_faces::TutorialRuns();
}

bool InterfaceObserving()
{
    return g_pMyGear && g_pMyGear->Input().IsObserving();
}
// The joystick tables, the layers and the windows are set up before the global and the face are
// published, so whoever reaches the manager through them finds these ready.
CInterface::CInterface()
    : m_pWindows(MakeGameWindowSet()), m_pSetupInfo(std::make_unique<CSettingsFile>()),
      m_pJoystickKeyFile(std::make_unique<CSettingsFile>()),
      m_pJoystickBindings(std::make_unique<JOYSTICK_BINDING[]>(JOYSTICK_BINDING_COUNT))
{
    // Both joystick tables start with -1 in each field, because 0 would pass for a real entry.
    for (auto& row : m_JoystickKeyMap)
        for (JOYSTICK_KEY& pair : row) pair = {-1, -1};
    for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i) m_pJoystickBindings[i] = {-1, {-1, -1, -1, -1, -1}};
    InitWindowLayers();
    RegisterWindows();
    ClaimGlobal(g_pInterface, this, "g_pInterface");
    faces::Bind(static_cast<IInterfaceManager&>(*this));
    // The callback captures nothing and asks g_pInterface each time, so it answers null rather
    // than reaching into a manager that is gone.
    SetGameDataMissingEntryFallback(
        [](std::string_view name) { return g_pInterface ? g_pInterface->GetFallbackImage(name) : nullptr; });
}

CInterface::~CInterface()
{
    faces::Unbind(static_cast<IInterfaceManager&>(*this));
    // The global and the fallback are cleared only by the manager that holds them. One that never
    // got the global leaves the holder's untouched.
    if (g_pInterface == this)
    {
        g_pInterface = nullptr;
        SetGameDataMissingEntryFallback(nullptr);
    }
}

// Both must agree: the own flag set and no general hiding in force.
bool CInterface::IsInterfaceShown() const
{
    return m_bInterfaceShown && !IsInterfaceHidden();
}

// Makes the parts anew; their device side follows in RestoreDeviceObjects or in the Restore method
// of their own. Without a joystick option the key loader is given a null file name.
HRESULT CInterface::InitDeviceObjects()
{
    m_pLoadingScreen = std::make_unique<CLoadingScreen>();
    m_pScreenFade = std::make_unique<CScreenFade>();
    m_pMapNameCache = std::make_unique<CUIMapNameCache>();
    m_pMapNameCache->LoadImages("mapname.tex");
    InitWindowLayers();
    LoadJoystickKeys(g_pJoystickOption ? g_pJoystickOption->szKeyFileName : nullptr);
    return S_OK;
}

// Restores less than InvalidateDeviceObjects releases. The game, city, channel and select windows
// and the image sequence have Restore methods of their own, which this one does not call.
HRESULT CInterface::RestoreDeviceObjects()
{
    Restore(m_pMapNameCache);
    m_pWindows->RestoreBazaarWindow();
    return S_OK;
}

HRESULT CInterface::InvalidateDeviceObjects()
{
    Invalidate(m_pSelectWindow);
    InvalidateGameWindows();
    m_pWindows->InvalidateCityWindow();
    m_pWindows->InvalidateChannelWindow();
    // Gives up the device side only. The sequence itself stays, with its saved state and follow-up
    // action, and can be restored.
    ReleaseImageSequence();
    Invalidate(m_pMapNameCache);
    m_pWindows->InvalidateBazaarWindow();
    m_pWindows->InvalidateArenaOverlay();
    return S_OK;
}

HRESULT CInterface::DeleteDeviceObjects()
{
    // The options are saved first, while the windows still exist, and only if entry 7 of the
    // option table is 1.
    if (g_pGameOptionTable && g_pGameOptionTable[7] == 1) SaveGameOptions();
    DeleteSelectWindow();
    DeleteGameWindows(0);
    DeleteCityWindow();
    DeleteChannelWindow();
    // This is a full end: it changes the game state back and runs the follow-up action. It comes
    // before the loading screen and the fade are deleted.
    EndImageSequence();
    Delete(m_pLoadingScreen);
    m_pScreenFade.reset();
    Delete(m_pMapNameCache);
    m_pWindows->DeleteBazaarDeviceObjects();
    m_pWindows->DeleteArenaOverlayDeviceObjects();
    return S_OK;
}

// The character icons share the life of the game windows: the four methods from here on treat the
// cache and the window set together.
void CInterface::CreateGameWindows()
{
    m_pWindows->CreateGameWindows();
    m_pCharIconCache = std::make_unique<CUIImageCache>();
    m_pCharIconCache->LoadImages("charicon.tex");
}

void CInterface::RestoreGameWindows()
{
    m_pWindows->RestoreGameWindows();
    Restore(m_pCharIconCache);
}

void CInterface::InvalidateGameWindows()
{
    m_pWindows->InvalidateGameWindows();
    Invalidate(m_pCharIconCache);
}

// The flag is for the window set alone; the icon cache goes whatever its value.
void CInterface::DeleteGameWindows(int keepOverlay)
{
    m_pWindows->DeleteGameWindows(keepOverlay);
    Delete(m_pCharIconCache);
}

void CInterface::CreateCityWindow()
{
    m_pWindows->CreateCityWindow();
}

void CInterface::RestoreCityWindow()
{
    m_pWindows->RestoreCityWindow();
}

void CInterface::InvalidateCityWindow()
{
    m_pWindows->InvalidateCityWindow();
}

void CInterface::DeleteCityWindow()
{
    m_pWindows->DeleteCityWindow();
}

// Without a maker the current select window stays as it is. With one, the maker must deliver a
// window, since it is initialised without a test.
void CInterface::CreateSelectWindow()
{
    IWindowMaker* maker = faces::WindowMaker();
    if (!maker) return;
    // The old screen goes first: it holds the select window's global and face until it is gone.
    m_pSelectScreen = nullptr;
    // Reset by hand, because a plain assignment further down would destroy the old window only
    // after the new one had been made.
    m_pSelectWindow.reset();
    SELECT_SCREEN select = maker->MakeSelectScreen();
    m_pSelectWindow = std::move(select.window);
    m_pSelectScreen = select.face;
    m_pSelectWindow->InitDeviceObjects();
}

void CInterface::RestoreSelectWindow()
{
    Restore(m_pSelectWindow);
    // The lights are only filled in here; Render hands them to the device on each frame of the
    // select states.
    m_SelectLights[0] = DirectionalSelectLight();
    m_SelectLights[1] = SpotSelectLight();
}

void CInterface::InvalidateSelectWindow()
{
    Invalidate(m_pSelectWindow);
}

void CInterface::DeleteSelectWindow()
{
    // This pointer does not own the screen, so it is cleared before the window it came with is
    // deleted.
    m_pSelectScreen = nullptr;
    Delete(m_pSelectWindow);
}

void CInterface::CreateChannelWindow()
{
    m_pWindows->CreateChannelWindow();
}

void CInterface::RestoreChannelWindow()
{
    m_pWindows->RestoreChannelWindow();
}

void CInterface::InvalidateChannelWindow()
{
    m_pWindows->InvalidateChannelWindow();
}

void CInterface::DeleteChannelWindow()
{
    m_pWindows->DeleteChannelWindow();
}

// Works on the object made by InitDeviceObjects and does nothing before that. A map change calls
// this and then RestoreLoadingScreen; the arrival undoes it with InvalidateLoadingScreen and
// DeleteLoadingScreen.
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

// Only the device objects go. The object itself stays, because the map name banner keeps its flag,
// time and colour in it and is shown after the loading has ended.
void CInterface::DeleteLoadingScreen()
{
    if (m_pLoadingScreen) m_pLoadingScreen->DeleteDeviceObjects();
}

HRESULT CInterface::CreateImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2)
{
    // A sequence still running ends first, its follow-up included: otherwise the new one would
    // return to the sequence state itself when it ends, and the old one's action would be lost.
    if (m_pImageSequence) EndImageSequence();
    m_pImageSequence = std::make_unique<CUIImageSequence>();
    // Remembered before the state changes below, so that EndImageSequence can return to it.
    m_pImageSequence->m_nSavedGameState = GetAppGameState();
    m_pImageSequence->m_nFinishingAction = action;
    m_pImageSequence->m_nFinishingData[0] = value1;
    m_pImageSequence->m_nFinishingData[1] = value2;
    // Start is tried only after a successful Load, and the sequence state is entered only when
    // both succeed.
    if (SUCCEEDED(m_pImageSequence->Load(archiveName)) && SUCCEEDED(m_pImageSequence->Start()))
    {
        ChangeAppGameState(GAME_STATE_IMAGE_SEQUENCE);
        return S_OK;
    }
    // A failure takes the same way out as a finished sequence, so the follow-up action runs even
    // though the caller gets E_FAIL. A caller must not run that action itself on failure.
    EndImageSequence();
    return E_FAIL;
}

void CInterface::RestoreImageSequence()
{
    Restore(m_pImageSequence);
}

void CInterface::ReleaseImageSequence()
{
    Invalidate(m_pImageSequence);
}

// Safe to call without a sequence. The state returns first and the action runs after it, so a
// state chosen by the action is the one that remains.
void CInterface::EndImageSequence()
{
    if (!m_pImageSequence) return;
    // The sequence goes first: its action may start another one.
    std::unique_ptr<CUIImageSequence> sequence = std::move(m_pImageSequence);
    ChangeAppGameState(sequence->m_nSavedGameState);
    RunImageSequenceAction(static_cast<uint8_t>(sequence->m_nFinishingAction), sequence->m_nFinishingData);
    // The old sequence is still alive in the local pointer here, even if the action has put a new
    // one into the member. It is freed when the method returns.
    sequence->InvalidateDeviceObjects();
    sequence->Stop();
}

// Offers the message to the windows of the current state in a fixed order; the first one to
// consume it ends the search. States without a case, such as loading, consume nothing.
int CInterface::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // No second request may start while one waits for its answer.
    if (msg != WM_MOUSEMOVE && !CanAppSendRequest()) return 0;
    switch (GetAppGameState())
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
    case GAME_STATE_SELECT_OTHER:
        return m_pSelectWindow ? m_pSelectWindow->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case GAME_STATE_FIELD:
        // The operator window comes before the game's own windows in the field; in the shop state
        // it is not asked.
        if (OperatorWindowProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        return DispatchGameMessage(msg, wParam, lParam);
    case GAME_STATE_SHOP:
        if (DispatchGameMessage(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        return OfferMissionWindow(msg, wParam, lParam);
    case GAME_STATE_CITY:
        // In the city the order is the centre notice, the city windows, the HUD, the city window
        // itself and last the mission window. Moving one of them changes who gets a click where
        // two overlap.
        if (Pass(GetCenterNotice(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (DispatchCityWindows(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (Pass(faces::Hud(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (Pass(GetCityWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        return OfferMissionWindow(msg, wParam, lParam);
    case GAME_STATE_IMAGE_SEQUENCE:
        return m_pImageSequence ? m_pImageSequence->OnKey(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case GAME_STATE_CHANNEL_SELECT:
        return Pass(GetChannelWindow(), msg, wParam, lParam);
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// The last resort of the shop and the city. It needs the full interface, no observing and bound
// mission windows; otherwise the message counts as not consumed.
int CInterface::OfferMissionWindow(UINT msg, WPARAM wParam, LPARAM lParam)
{
    IMissionWindows* missions = faces::Missions();
    if (m_bFullInterface == 1 && !InterfaceObserving() && missions)
        return missions->MissionWindowProc(msg, wParam, lParam);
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
        // Also ticked while loading and in the channel selection, so the outpost status does not
        // stand still between two maps.
        TickWindow<&IHudWindows::OutpostStatusWindow>();
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        TickField();
        break;
    case GAME_STATE_CITY:
        TickCity();
        break;
    case GAME_STATE_IMAGE_SEQUENCE:
        // A tick of 0 means that the sequence is over. EndImageSequence empties the member, so the
        // state case is not entered with the old sequence again.
        if (m_pImageSequence && m_pImageSequence->Tick(GetAppFrameElapsedTime()) == 0)
        {
            ReleaseImageSequence();
            EndImageSequence();
        }
        break;
    case GAME_STATE_CHANNEL_SELECT:
        TickIf(GetChannelWindow());
        TickWindow<&IHudWindows::OutpostStatusWindow>();
        break;
    default:
        break;
    }
}

// The colour is taken before the time advances, so the first frame is drawn for time 0. The banner
// ends once the time exceeds 8 seconds: with frames of 0.5 seconds the sixteenth tick reaches
// exactly 8.0 and keeps it, the seventeenth ends it and resets the time for the next map. Without
// a HUD the time still runs, but the colour stays as it was.
void CInterface::TickMapNameBanner()
{
    if (!m_pLoadingScreen || !m_pLoadingScreen->m_bMapNameBanner) return;
    CLoadingScreen& screen = *m_pLoadingScreen;
    if (const IHudWindows* main = faces::Hud())
        screen.m_dwBannerColor =
            main->GetBlinkColor(screen.m_fBannerTime, 1, kMapNameSeconds, kMapNameFadeSeconds);
    screen.m_fBannerTime += GetAppFrameElapsedTime();
    if (screen.m_fBannerTime > kMapNameSeconds)
    {
        screen.m_fBannerTime = 0.0f;
        screen.m_bMapNameBanner = 0;
    }
}

void CInterface::TickField()
{
    // Read once at the start. If a window ticked below changes the game state, the operator window
    // at the end is still given the state this tick began with.
    const int state = GetAppGameState();
    TickMapNameBanner();
    // The target marks rest while the shop is open.
    if (state != GAME_STATE_SHOP) TickIf(GetTargetHud());
    IHudWindows* main = faces::Hud();
    if (main) TickWindow<&IItemWindows::DamageNumberWindow>();
    TickIf(GetCenterNotice());
    if (main) TickWindow<&IMissionWindows::MissionWindow>();
    TickIf(GetCityWindow());
    TickIf(GetRespawnNotice());
    if (main)
    {
        TickWindow<&IHudWindows::OutpostStatusWindow>();
        TickWindow<&ICityWindows::OptionWindow>();
        if (IItemWindows* items = faces::Items()) items->TickItemUseQueues();
        // With the full interface the HUD ticks its windows itself. In the reduced one its Tick is
        // left out, so the windows that must keep running are ticked here one by one.
        if (m_bFullInterface == 1)
        {
            main->Tick();
        }
        else
        {
            TickWindow<&ISocialWindows::SpeakerTickerWindow>();
            main->TickLayout();
            TickWindow<&IHudWindows::StatusIconBar>();
            TickWindow<&IHudWindows::QuickSlotBar>();
            TickWindow<&ISocialWindows::ChatWindow>();
            TickWindow<&IHudWindows::RadarWindow>();
            TickWindow<&IHudWindows::MainHud>();
            TickWindow<&IWarWindows::BattleCountdown>();
            // The player and the help window are ticked only while shown.
            if (IMusicPlayerWindow* player = faces::Window<&ICityWindows::MusicPlayerWindow>();
                player && player->IsShown())
                player->Tick();
            if (IFaqWindow* faq = faces::Window<&ICityWindows::FaqWindow>(); faq && faq->IsShown())
                faq->Tick();
            // Hits taken while the interface is reduced are dropped, so old arcs do not appear
            // when the full one comes back.
            if (IHitDirectionHud* hits = main->HitDirectionHud()) hits->ClearArcs();
        }
    }
    // The shop only raises a request; it is closed from here, outside the shop's own methods.
    if (IBazaarWindow* shop = m_pWindows->GetBazaarWindow(); shop && shop->IsCloseRequested()) CloseBazaar(0);
    if (IsAppShutdownCountdownRunning()) TickShutdownCountdown();
    TickIf(GetArenaOverlay());
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->TickState(state);
}

// Unlike TickField, this ticks the HUD as a whole whatever m_bFullInterface says.
void CInterface::TickCity()
{
    TickMapNameBanner();
    TickIf(GetCenterNotice());
    if (IHudWindows* main = faces::Hud())
    {
        main->Tick();
        // The game end's countdown runs out in the city too, and the sortie buttons are placed.
        TickWindow<&ICityWindows::OptionWindow>();
        TickWindow<&IMissionWindows::MissionWindow>();
        if (IItemWindows* items = faces::Items()) items->TickItemUseQueues();
    }
    TickIf(GetCityWindow());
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
            // Set again on each frame, since other drawing shares these device states. The global
            // ambient is zero, which leaves the ambient parts of the lights.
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
        // Drawn after the screen so that the cursor lies on top of it.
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
        RenderIf(GetChannelWindow());
        RenderAimCursor();
        break;
    default:
        break;
    }
}

// What is drawn later covers what came before, so the order of the calls is the order of the
// layers. Two cases leave early: a tutorial that hides the interface draws nothing at all, and the
// clean view draws only its layers and the cursor.
void CInterface::RenderField()
{
    const bool tutorial = InterfaceTutorialRuns();
    if (tutorial && !Tutorial()->IsInterfaceShown()) return;
    if (m_bAdminCleanView == 1)
    {
        RenderWindowLayersCleanView();
        RenderAimCursor();
        return;
    }
    IHudWindows* main = faces::Hud();
    ITargetHud* targets = GetTargetHud();
    // The markers lie under the damage numbers, and the targets over both.
    if (targets) targets->RenderMarkers();
    if (main) RenderWindow<&IItemWindows::DamageNumberWindow>();
    if (targets) targets->RenderTargets();
    if (main)
        if (IChatBalloonWindow* balloons = faces::Window<&ISocialWindows::ChatBalloonWindow>())
            balloons->Render();
    RenderIf(GetRespawnNotice());
    if (main)
    {
        // Stricter than the test in TickField: during a tutorial or while observing, the reduced
        // set is drawn even though the HUD may still be ticking in full.
        if (m_bFullInterface == 1 && !tutorial && !InterfaceObserving())
        {
            RenderWindow<&IHudWindows::MainHud>();
            main->Render();
        }
        else
        {
            RenderWindow<&ISocialWindows::SpeakerTickerWindow>();
            RenderWindow<&IHudWindows::StatusIconBar>();
            if (IMainHud* hud = main->MainHud()) hud->RenderReduced();
            if (!tutorial) RenderWindow<&ISocialWindows::ChatWindow>();
            RenderWindow<&IWarWindows::BattleCountdown>();
            if (tutorial)
            {
                // main->Render is skipped on this path, so the tutorial's message boxes and
                // tooltips are drawn explicitly.
                if (IMessageBoxes* boxes = main->MessageBoxes()) boxes->RenderBoxes();
                main->RenderTooltips();
            }
            if (InterfaceObserving() && GetAppGameState() != GAME_STATE_SHOP) main->RenderObserverView();
        }
        // Common to the full and the reduced interface; only a tutorial goes without the bar.
        if (!tutorial) RenderWindow<&IHudWindows::QuickSlotBar>();
    }
    RenderGameOverlays();
}

// Draws from back to front: the map name banner and the city strips lie at the bottom, the city
// window above the HUD bars, then the HUD and the other windows, and the centre notice and the
// cursor on top.
void CInterface::RenderCity()
{
    DrawMapNameBanner();
    IHudWindows* main = faces::Hud();
    ICityWindow* city = GetCityWindow();
    if (city) city->RenderCityStrips();
    if (main)
    {
        if (IMainHud* hud = main->MainHud()) hud->RenderCity();
        RenderWindow<&IHudWindows::QuickSlotBar>();
    }
    RenderIf(city);
    if (main)
    {
        main->Render();
        RenderCityWindows();
        RenderWindow<&IItemWindows::TimedItemWindow>();
        // The buttons are laid out only when the HUD asks for it, after it has been drawn, so a
        // new layout shows from the next frame.
        if (main->WantsMenuButtonLayout()) main->LayoutMenuButtons();
        if (IMissionWindows* missions = faces::Missions()) missions->RenderMissionWindow();
        if (IMusicPlayerWindow* player = faces::Window<&ICityWindows::MusicPlayerWindow>();
            player && player->IsShown())
            player->Render();
        if (IFaqWindow* faq = faces::Window<&ICityWindows::FaqWindow>(); faq && faq->IsShown()) faq->Render();
        if (IMessageBoxes* boxes = main->MessageBoxes()) boxes->RenderBoxes();
        // The item held at the cursor comes after the windows and message boxes, so it is not
        // hidden while being dragged across them.
        if (main->HasItemAtCursor()) main->RenderItemIconAtCursor();
        if (IItemWindows* items = faces::Items())
        {
            items->RenderItemInfoWindows();
            items->RenderPickedItem();
        }
    }
    RenderIf(GetCenterNotice());
    RenderAimCursor();
}

void CInterface::RenderMapNameBanner()
{
    DrawMapNameBanner();
}

void CInterface::DrawMapNameBanner()
{
    if (!m_pLoadingScreen || !m_pLoadingScreen->m_bMapNameBanner || !m_pMapNameCache || !g_pMyGear) return;
    // A width of 1024 gives 512 - 152 = 360. The width is made signed before the subtraction, so a
    // narrow buffer gives a negative x instead of a huge unsigned number.
    const float x = static_cast<float>(static_cast<int>(GetAppBackBufferWidth()) / 2 - 152);
    const float y = 113.0f;
    const DWORD colour = m_pLoadingScreen->m_dwBannerColor;
    // Free attack mode wins over the map's own flag: 5555 is chosen even on a flagged map. Without
    // that mode a flagged map takes 1111 and the rest 9999.
    const int label = g_pMyGear->IsFreeAttackMode() ? 5555 : GetMapInfoFlag(g_pMyGear->Pilot().MapIndex()) ? 1111 : 9999;
    // Two images share one place, the map's name first and the label over it. If one is missing
    // from the cache, the other is still drawn.
    for (const int number : {static_cast<int>(g_pMyGear->Pilot().MapIndex()), label})
    {
        CUIImage* image = m_pMapNameCache->GetImage(number);
        if (!image) continue;
        image->SetColor(colour);
        image->Move(x, y);
        image->Render();
    }
}

void CInterface::RenderAimCursor()
{
    ITargetHud* targets = GetTargetHud();
    if (!targets) return;
    // The pointer is taken in the application's adjusted coordinates, the ones the target HUD is
    // given for drawing.
    const POINT pointer = GetAppAdjustedPointer();
    targets->RenderAimCursor(pointer.x, pointer.y);
}

// This getter and those after it look their window up through the faces on each call. The result
// may be null and should be tested and used at once, not stored.
ITargetHud* CInterface::GetTargetHud() const
{
    return faces::Window<&IHudWindows::TargetHud>();
}

ICityWindow* CInterface::GetCityWindow() const
{
    return faces::Window<&ICityWindows::CityWindow>();
}

IChannelWindow* CInterface::GetChannelWindow() const
{
    return faces::Window<&IItemWindows::ChannelWindow>();
}

IArenaOverlay* CInterface::GetArenaOverlay() const
{
    return faces::Window<&IWarWindows::ArenaOverlay>();
}

IOperatorWindow* CInterface::GetOperatorWindow() const
{
    return faces::Window<&IMissionWindows::OperatorWindow>();
}

IRespawnNotice* CInterface::GetRespawnNotice() const
{
    return faces::Window<&IHudWindows::RespawnNotice>();
}

ICenterNoticeImage* CInterface::GetCenterNotice() const
{
    return faces::Window<&IHudWindows::CenterNotice>();
}

IBazaarWindow* CInterface::GetBazaarWindow() const
{
    return faces::Window<&IShopWindows::BazaarWindow>();
}
