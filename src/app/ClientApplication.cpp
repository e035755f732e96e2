// Set-up and tear-down of the application object: what it creates, in which order, and how it
// gives everything back. Every delete step tolerates an object that was never created.
#include "app/ClientApplication.h"

#include "app/AppServices.h"
#include "app/ClientConnections.h"
#include "app/ClientFrame.h"
#include "app/ClientHandlerHost.h"
#include "app/ClientInput.h"
#include "app/ClientItemStoreHost.h"
#include "app/ClientLoadingScreenHost.h"
#include "app/EquipmentPreviewServices.h"
#include "app/ClientQuestServices.h"

#include "core/GlobalClaim.h"
#include "data/ResourceStrings.h"
#include "core/WordFilter.h"
#include "data/BannedWordList.h"
#include "data/GameData.h"
#include "data/GameRuleTables.h"
#include "data/InfoCache.h"
#include "data/InfoDumper.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "data/QuestManager.h"
#include "data/WorldRankManager.h"
#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/ForceFeedback.h"
#include "engine/GlowEffect.h"
#include "engine/Joystick.h"
#include "engine/Keyboard.h"
#include "engine/MapLoadThread.h"
#include "engine/ModelSet.h"
#include "world/Scene.h"
#include "core/SceneNode.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/WindowMaker.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/LoginHandlers.h"
#include "handlers/NetworkCheckHandlers.h"
#include "handlers/OtherFieldHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/WinSocket.h"
#include "platform/Clock.h"
#include "platform/D3DXSprite.h"
#include "platform/MessageBox.h"
#include "platform/Timer.h"
#include "interface/Interface.h"
#include "ui/GuildMarkImages.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "windows/WindowFactory.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Set by the constructor and cleared by the destructor of the object that holds it, so it is null
// before and after the application's life.
CClientApplication* g_pApp = nullptr;

namespace
{

// Empty unless SetAppStepHook fills it; the order of set-up and tear-down steps can then be
// observed from outside.
orv::AppStepHook g_StepHook;

void Note(std::string_view step)
{
    if (g_StepHook) g_StepHook(step);
}

// Takes the pointer by reference so that the caller's own variable becomes null. This is what lets
// DeleteDeviceObjects and FinalCleanup both name the scene, the interface and the sound manager:
// whichever runs second finds null, deletes nothing and notes nothing.
template <typename T>
void DeleteObject(T*& object, std::string_view step)
{
    if (object == nullptr) return;
    Note(step);
    delete object;
    object = nullptr;
}

// The null test lets a device pass run while some objects do not exist yet; such a step is skipped
// and leaves no note.
template <typename T>
void InitDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    Note(step);
    object->InitDeviceObjects();
}

template <typename T>
void RestoreDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    Note(step);
    object->RestoreDeviceObjects();
}

// Gives up the device side only and leaves the object alive. Where an object is also to be
// deleted, this has to come before DeleteObject, which sets the pointer to null.
template <typename T>
void DeleteDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    Note(step);
    object->DeleteDeviceObjects();
}

// Deleting null is harmless, so no test is needed. It uses plain delete and so fits single records
// only; the option table, made with new[], is freed separately.
template <typename T>
void FreeRecord(T*& global)
{
    delete global;
    global = nullptr;
}

constexpr const char* kWindowTitle = "Orvonline_R";
// The pause between two looks at a running map load, so a device reset can start up to half a
// second after the load has ended.
constexpr DWORD kMapLoadPollMs = 500;
constexpr int kCursorResource = 101;
constexpr int kIconResource = 102;

// The handler groups that the world, the interface and the windows reach through their faces, for
// the application's lifetime.
void BindHandlerFaces(CServerHandlers& handlers, bool bind)
{
    // A generic lambda, so each face reaches BindHandlers or UnbindHandlers with its own interface
    // type. The name is used for binding only.
    auto apply = [bind](auto& face, const char* name) {
        if (bind)
            faces::BindHandlers(face, name);
        else
            faces::UnbindHandlers(face);
    };
    apply(static_cast<IVoiceCalls&>(handlers.Voice()), "voice calls");
    apply(static_cast<IArenaSwitch&>(handlers.ArenaSwitch()), "arena switch");
    apply(static_cast<IItemQueues&>(handlers.GetItemOperationQueues()), "item queues");
    apply(static_cast<IAccountLogin&>(handlers.Login()), "account login");
    apply(static_cast<INetworkCheck&>(handlers.NetworkCheck()), "network check");
    apply(static_cast<IFriendCount&>(handlers.OtherField()), "online friend count");
    apply(static_cast<ICityBuildings&>(handlers.CityInfo()), "city buildings");
    // Passed without a cast, so the request lock is bound under its own class and not under an
    // interface.
    apply(handlers.Requests(), "request lock");
}

} // namespace

namespace orv
{
void SetAppStepHook(AppStepHook hook)
{
    // Passing an empty hook switches the notes off again.
    g_StepHook = std::move(hook);
}
} // namespace orv

CClientApplication::CClientApplication()
{
    // Claimed before the helpers are made, so code that runs in their constructors can already
    // find the application through g_pApp.
    ClaimGlobal(g_pApp, this, "g_pApp");
    // The helpers receive the application while it is still being constructed. They may keep the
    // reference, but members assigned further down are not set up yet.
    m_pConnections = std::make_unique<CClientConnections>(*this);
    m_pInput = std::make_unique<CClientInput>(*this);
    m_pFrame = std::make_unique<CClientFrame>(*this);
    m_pServices = std::make_unique<CAppServices>(*this);
    // The host comes first because the handlers are constructed on it.
    m_pHandlerHost = std::make_unique<CClientHandlerHost>(*this);
    m_pHandlers = std::make_unique<CServerHandlers>(*m_pHandlerHost, static_cast<const APP_OBJECTS&>(*this));
    CClientConnections::InstallConnectionServices(true);
    // Needs the handlers, whose parts are handed out as faces; the destructor undoes it while they
    // still exist.
    BindHandlerFaces(*m_pHandlers, true);
    // The windows' maker lives as long as the program and stays bound.
    faces::Bind(GameWindowMaker());
    BindAppLoadingScreenHost(AppLoadingScreenHost());
    BindEquipmentPreviewServices(true);
    srand(static_cast<unsigned>(time(nullptr)));

    m_strWindowTitle = kWindowTitle;
    // The size asked for at creation, together with the settings below; they have to be in place
    // before the window and device are made.
    m_dwCreationWidth = 800;
    m_dwCreationHeight = 600;
    m_bUseDepthBuffer = TRUE;
    m_bShowCursorWhenFullscreen = TRUE;
    m_nCursorResourceId = kCursorResource;
    m_nIconResourceId = kIconResource;

    Note("start socket library");
    // Comes before the socket managers, which OneTimeSceneInit creates; the matching NetCleanup in
    // the destructor follows their deletion in FinalCleanup.
    NetStartup();

    ChangeGameState(GAME_STATE_INTRO);

    Note("create CGlowEffect");
    m_pGlowEffect = new CGlowEffect();
    Note("create CTutorial");
    m_pMissionWindows = CreateMissionWindows();
    Note("create CArenaManager");
    m_pHandlers->ArenaSwitch().CreateArenaManager();
    Note("create CInfoDumper");
    // Made here because OneTimeSceneInit already uses it without a null test to register the
    // player's own character.
    m_pInfoDumper = new CInfoDumper();
    Note("create CWorldRankManager");
    m_pWorldRankManager = new CWorldRankManager();
}

CClientApplication::~CClientApplication()
{
    DeleteObject(m_pInfoDumper, "delete CInfoDumper");
    Note("delete CArenaManager");
    // The arena manager lives inside the handlers, so it is deleted through them and while they
    // still exist.
    m_pHandlers->ArenaSwitch().DeleteArenaManager();
    Note("stop socket library");
    NetCleanup();
    DeleteObject(m_pGlowEffect, "delete CGlowEffect");
    Note("delete CTutorial");
    m_pMissionWindows.reset();
    // DeleteDeviceObjects normally leaves these pointers null; this loop catches fonts that are
    // left when that pass did not run. The reference makes the array entry null as well.
    for (CTextureFont*& font : m_pInput->m_pImeFonts) DeleteObject(font, "delete overlay font");
    DeleteObject(m_pWorldRankManager, "delete CWorldRankManager");
    // An object that does not hold the global leaves the faces and connection services alone,
    // since they may belong to the one that does.
    if (g_pApp == this)
    {
        BindEquipmentPreviewServices(false);
        // Must run before the members are destroyed, because it reaches the faces through the
        // handlers.
        BindHandlerFaces(*m_pHandlers, false);
        CClientConnections::InstallConnectionServices(false);
        // Dropped by hand, so its faces are unbound while g_pApp and the rest of the application
        // are still there, and not at some point during member destruction.
        m_pServices.reset();
        g_pApp = nullptr;
    }
}

// Called with one candidate set of creation flags; the capabilities and the format play no part.
// Flags with software vertex processing give S_OK, while hardware or mixed processing gives E_FAIL
// and rules the candidate out.
HRESULT CClientApplication::ConfirmDevice(D3DCAPS9*, DWORD behavior, D3DFORMAT)
{
    // The game's vertex work is done on the CPU on every device.
    if (behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) return E_FAIL;
    return S_OK;
}

HRESULT CClientApplication::OneTimeSceneInit()
{
    // Only the value 0 means windowed; any other mode is full screen.
    m_bWindowed = GetLauncherFields().nFullScreenMode == 0 ? TRUE : FALSE;
    ADAPTER_INFO& adapter = m_Adapters[m_dwAdapter];
    // The chosen device's record must agree with the application's flag, or the two would name
    // different modes for the same device.
    adapter.devices[adapter.dwCurrentDevice].bWindowed = m_bWindowed;

    Note("create default font");
    m_pDefaultFont = new CTextureFont(m_strFontFaceName.c_str(), 9, 4, 0, 1024, 32, 0, 0);

    Note("create CKeyboard");
    // A reference to the input helper's pointer, so the new keyboard is stored there and
    // FinalCleanup can delete it from there.
    CKeyboard*& keyboard = m_pInput->m_pKeyboard;
    keyboard = new CKeyboard();
    if (FAILED(keyboard->Create(m_hWnd)))
    {
        // The keyboard stays without a device: every key is up, and its focus and blocked flags
        // still keep the joystick's keys out while the window may not take input.
        keyboard->Release();
        MessageBox(m_hWnd, "DirectInput初始化失败.不能使用键盘", kWindowTitle, MB_OK);
    }

    Note("create CCamera");
    m_pCamera = new CCamera();
    Note("create CUnitModelSet");
    m_pUnitModelSet = new CUnitModelSet();
    Note("create CPilotModelSet");
    m_pPilotModelSet = new CPilotModelSet();
    Note("create CMyGear");
    // The craft's item store reports to the host; the host outlives every craft.
    if (!m_pItemStoreHost) m_pItemStoreHost = new CClientItemStoreHost(*this);
    m_pMyGear = new CMyGear();
    // Gives the dumper a pointer into the craft's pilot record. The craft is deleted before the
    // dumper, so FinalCleanup has to take the pointer back first.
    m_pInfoDumper->SetOwnCharacter(&m_pMyGear->Pilot().Record());
    Note("create CCityPilot");
    m_pCityPilot = new CCityPilot();
    Note("create CMessageList");
    m_pMessageList = new CMessageList();
    Note("create CFieldSocketManager");
    m_pFieldSocketManager = new CFieldSocketManager(m_hWnd);
    Note("create CIMSocketManager");
    m_pIMSocketManager = new CIMSocketManager(m_hWnd);
    // Both managers get the same lock object, so a request pending on one connection is also known
    // to the other.
    m_pFieldSocketManager->SetRequestLock(&m_pHandlers->Requests());
    m_pIMSocketManager->SetRequestLock(&m_pHandlers->Requests());

    Note("allocate option records");
    // The trailing parentheses set the entries to 0 before the defaults are written, so an entry
    // without a default is not left undefined.
    g_pGameOptionTable = new int32_t[GAME_OPTION_COUNT]();
    GetDefaultOptions(g_pGameOptionTable);
    // A record may exist already at this point and is replaced; deleting null does nothing.
    delete g_pJoystickOption;
    g_pJoystickOption = new JOYSTICK_OPTION();
    SetDefaultJoystickOption(g_pJoystickOption);
    g_pSystemOption = new SYSTEM_OPTION();
    g_pCharacterEnv = new CHARACTER_ENV();

    Note("create CInterface");
    m_pInterface = new CInterface();
    // Follows the option records, which must exist before saved settings can be put into them.
    m_pInterface->LoadSettings();

    Note("load joystick configuration");
    // Reads the device name after the defaults and the saved settings, so it uses whatever they
    // left in the record.
    LoadJoystickConfig(TRUE, TRUE, g_pJoystickOption->szDeviceName);

    Note("create world-effect node");
    m_pWorldEffectNode = new CSceneNode();

    Note("start timers");
    // A keep-alive every 15 seconds and a movement fallback five times a second. With no callback
    // given, both arrive as WM_TIMER messages at the window.
    SetTimer(m_hWnd, TIMER_KEEP_ALIVE, 15000, nullptr);
    SetTimer(m_hWnd, TIMER_MOVE_FALLBACK, 200, nullptr);

    Note("create CWordFilter");
    m_pWordFilter = new CWordFilter();
    m_pWordFilterArchive = new CGameData();
    // Fills the filter from the archive. Both objects are kept until FinalCleanup, which deletes
    // the filter before its archive.
    LoadBannedWordList(*m_pWordFilter, *m_pWordFilterArchive);

    Note("create CInfoCache");
    // The cache works with the application's lock and the connections' list of pending requests,
    // so both must outlive it.
    m_pInfoCache = new CInfoCache(m_Lock, m_pConnections->GetPendingInfoRequests());
    // A cache file that cannot be used ends the game once the window has closed; so do missing
    // rule tables, without which every level, attack and defence value would be 0.
    if (!m_pInfoCache->LoadOmi() || !LoadGameRuleTables()) FatalExit(INFO_CACHE_FATAL_TEXT);
    std::string omiPath;
    GetResourcePath(omiPath, IDS_FOLDER_TEX, "omi.tex");
    // Keeps the digest and the size of the file on disk in members, so they need not be worked out
    // again later.
    CInfoCache::GetFileDigest(omiPath.c_str(), m_OmiDigest, &m_nOmiSize);
    // Holds a reference to the cache, so it has to be released before the cache is deleted.
    m_pGuildMarkImages = std::make_unique<CGuildMarkImages>(*m_pInfoCache);

    Note("create CSoundManager");
    m_pSoundManager = new CSoundManager();
    m_pSoundManager->Init();

    Note("create CScene");
    m_pScene = new CScene();
    Note("init CScene");
    // Done here because InitDeviceObjects has no step for the scene; the restore pass does include
    // it.
    m_pScene->InitDeviceObjects();
    return S_OK;
}

HRESULT CClientApplication::InitDeviceObjects()
{
    // Set before anything else in this pass, so objects that reach the device through the global
    // find the current one.
    g_pD3DDevice = m_pd3dDevice;

    Note("create fading overlay");
    CreateFadingOverlay(2, 2.0f, 0);

    Note("create CEffectManager");
    // Created on each run of this pass, which is why DeleteDeviceObjects deletes the manager and
    // not just its device objects.
    m_pEffectManager = new CEffectManager();
    InitDevice(m_pEffectManager, "init CEffectManager");

    if (m_pDefaultFont)
    {
        Note("init default font");
        // The font takes the device as an argument, so the InitDevice template, which calls
        // without one, does not fit.
        m_pDefaultFont->InitDeviceObjects(m_pd3dDevice);
    }
    InitDevice(m_pUnitModelSet, "init CUnitModelSet");
    InitDevice(m_pPilotModelSet, "init CPilotModelSet");
    InitDevice(m_pMyGear, "init CMyGear"); // also makes the craft's item store
    InitDevice(m_pCityPilot, "init CCityPilot");
    if (m_pInterface)
    {
        Note("create select window");
        m_pInterface->CreateSelectWindow();
    }
    InitDevice(m_pMessageList, "init CMessageList");
    // Made once and kept: a later run of this pass finds the manager and neither rebuilds it nor
    // computes the digest again.
    if (m_pQuestManager == nullptr)
    {
        Note("create CQuestManager");
        m_pQuestManager = new CQuestManager();
        // The services outlive the manager: both end with the application.
        if (!m_pQuestServices) m_pQuestServices = new CClientQuestServices(*this);
        m_pQuestManager->SetServices(m_pQuestServices);
        ComputeQuestFileDigest(*m_pQuestManager);
    }

    InitDevice(m_pInterface, "init CInterface");
    m_pd3dDevice->ShowCursor(FALSE);

    Note("connect servers");
    // A failed connection ends the pass here, so the glow effect, the tutorial and the overlay
    // fonts are then not initialised.
    if (FAILED(m_pConnections->ConnectServers())) return E_FAIL;

    InitDevice(m_pGlowEffect, "init CGlowEffect");
    // The tutorial takes part in the device passes only while it runs; GetTutorial may also return
    // null.
    if (ITutorial* tutorial = GetTutorial(); tutorial && tutorial->IsRunning())
        InitDevice(tutorial, "init CTutorial");

    Note("create overlay fonts");
    for (CTextureFont*& font : m_pInput->m_pImeFonts)
    {
        // An entry that still has its font keeps it and is only initialised again.
        if (font == nullptr) font = new CTextureFont(m_strFontFaceName.c_str(), 9, 4, 1, 1024, 32, 0, 0);
        font->InitDeviceObjects(m_pd3dDevice);
    }
    return S_OK;
}

HRESULT CClientApplication::RestoreDeviceObjects()
{
    // A sprite that cannot be created does not stop the pass. The pointer is set back to null, so
    // users must check it and the next restore tries again.
    if (m_pSprite == nullptr && FAILED(D3DXCreateSprite(m_pd3dDevice, &m_pSprite))) m_pSprite = nullptr;
    RestoreDevice(m_pFadingOverlay.get(), "restore fading overlay");
    if (m_pScene) m_pScene->SetupLight();

    Note("create death tint");
    // Unlike the sprite, a missing death tint fails the whole pass before most objects are
    // restored.
    if (FAILED(m_pFrame->CreateDeathTint())) return E_FAIL;

    RestoreDevice(m_pEffectManager, "restore CEffectManager");
    RestoreDevice(m_pScene, "restore CScene");

    RestoreDevice(m_pDefaultFont, "restore default font");
    RestoreDevice(m_pUnitModelSet, "restore CUnitModelSet");
    RestoreDevice(m_pPilotModelSet, "restore CPilotModelSet");
    RestoreDevice(m_pMyGear, "restore CMyGear");
    RestoreDevice(m_pCityPilot, "restore CCityPilot");
    if (m_pInterface) RestoreWindowsOfState();
    RestoreDevice(m_pMessageList, "restore CMessageList");

    if (m_pGuildMarkImages)
    {
        Note("restore guild marks");
        m_pGuildMarkImages->RestoreGuildMarks();
    }
    RestoreDevice(m_pInterface, "restore CInterface");

    RestoreDevice(m_pGlowEffect, "restore CGlowEffect");
    if (ITutorial* tutorial = GetTutorial(); tutorial && tutorial->IsRunning())
        RestoreDevice(tutorial, "restore CTutorial");
    Note("restore overlay fonts");
    for (CTextureFont* font : m_pInput->m_pImeFonts)
        if (font) font->RestoreDeviceObjects();

    // Set last, so it becomes true only when the pass has run to its end; an early failure leaves
    // it as it was.
    m_bDeviceObjectsRestored = TRUE;
    return S_OK;
}

// Restores only the windows that belong to the present state, since the others are not on screen.
// The caller has checked that m_pInterface is not null.
void CClientApplication::RestoreWindowsOfState()
{
    switch (m_nGameState)
    {
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        Note("restore select window");
        m_pInterface->RestoreSelectWindow();
        break;
    // These four states share the game and city windows; an image sequence is restored on top of
    // them, after the windows it covers.
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
    case GAME_STATE_CITY:
    case GAME_STATE_IMAGE_SEQUENCE:
        Note("restore game windows");
        m_pInterface->RestoreGameWindows();
        m_pInterface->RestoreCityWindow();
        if (m_nGameState == GAME_STATE_IMAGE_SEQUENCE) m_pInterface->RestoreImageSequence();
        break;
    // Other states, such as the intro, have no windows to restore here.
    default:
        break;
    }
}

HRESULT CClientApplication::InvalidateDeviceObjects()
{
    // Cleared before the first object lets go, so code that tests the flag stops counting on
    // device objects during the whole pass.
    m_bDeviceObjectsRestored = FALSE;
    Note("invalidate fading overlay");
    if (m_pFadingOverlay) m_pFadingOverlay->InvalidateDeviceObjects();
    // The device must not be reset under a map load that is creating device objects.
    if (IsMapLoadRunning()) Note("wait for map-loading job");
    while (IsMapLoadRunning()) Sleep(kMapLoadPollMs);

    // Here the note is written whether or not the object exists, unlike in the templates above, so
    // a hook sees these steps even for absent objects.
    Note("invalidate default font");
    if (m_pDefaultFont) m_pDefaultFont->InvalidateDeviceObjects();
    Note("invalidate CUnitModelSet");
    if (m_pUnitModelSet) m_pUnitModelSet->InvalidateDeviceObjects();
    Note("invalidate CPilotModelSet");
    if (m_pPilotModelSet) m_pPilotModelSet->InvalidateDeviceObjects();
    Note("invalidate CMyGear");
    if (m_pMyGear) m_pMyGear->InvalidateDeviceObjects();
    Note("invalidate CCityPilot");
    if (m_pCityPilot) m_pCityPilot->InvalidateDeviceObjects();
    Note("invalidate CMessageList");
    if (m_pMessageList) m_pMessageList->InvalidateDeviceObjects();
    Note("release death tint");
    m_pFrame->ReleaseDeathTint();
    Note("invalidate CEffectManager");
    if (m_pEffectManager) m_pEffectManager->InvalidateDeviceObjects();
    Note("invalidate CScene");
    if (m_pScene) m_pScene->InvalidateDeviceObjects();
    Note("invalidate CInterface");
    if (m_pInterface) m_pInterface->InvalidateDeviceObjects();
    Note("invalidate guild marks");
    if (m_pGuildMarkImages) m_pGuildMarkImages->InvalidateGuildMarks();
    // Released completely and not just invalidated; the restore pass creates a new sprite when it
    // finds the pointer null.
    ReleaseSprite();
    Note("invalidate CGlowEffect");
    if (m_pGlowEffect) m_pGlowEffect->InvalidateDeviceObjects();
    if (ITutorial* tutorial = GetTutorial(); tutorial && tutorial->IsRunning())
    {
        Note("invalidate CTutorial");
        tutorial->InvalidateDeviceObjects();
    }
    Note("invalidate overlay fonts");
    for (CTextureFont* font : m_pInput->m_pImeFonts)
        if (font) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CClientApplication::DeleteDeviceObjects()
{
    // Comes first because the interface is deleted further down. The flag skips the save when the
    // slots have been stored already.
    if (!m_bQuickSlotsSaved && m_pInterface)
    {
        Note("save quick slots");
        m_pInterface->SaveQuickSlots();
    }
    DeleteFadingOverlay();

    DeleteDevice(m_pDefaultFont, "delete device objects of default font");
    DeleteDevice(m_pUnitModelSet, "delete device objects of CUnitModelSet");
    DeleteDevice(m_pPilotModelSet, "delete device objects of CPilotModelSet");
    DeleteDevice(m_pCityPilot, "delete device objects of CCityPilot");
    DeleteDevice(m_pMyGear, "delete device objects of CMyGear");

    DeleteDevice(m_pScene, "delete device objects of CScene");
    // After this the pointer is null, so the scene steps in FinalCleanup do nothing when both
    // passes run.
    DeleteObject(m_pScene, "delete CScene");
    DeleteDevice(m_pMessageList, "delete device objects of CMessageList");
    // A voice program the client started ends with the client's window.
    Note("send voice quit");
    m_pHandlers->Voice().SendVoiceQuit();

    DeleteDevice(m_pInterface, "delete device objects of CInterface");
    DeleteObject(m_pInterface, "delete CInterface");
    DeleteDevice(m_pEffectManager, "delete device objects of CEffectManager");
    DeleteObject(m_pEffectManager, "delete CEffectManager");
    // Cleanup has to run on the living manager, so it precedes the deletion.
    if (m_pSoundManager) m_pSoundManager->Cleanup();
    DeleteObject(m_pSoundManager, "delete CSoundManager");
    DeleteDevice(m_pGlowEffect, "delete device objects of CGlowEffect");
    if (ITutorial* tutorial = GetTutorial(); tutorial && tutorial->IsRunning())
        DeleteDevice(tutorial, "delete device objects of CTutorial");
    // The loop variable refers to the array entry, so deleting a font leaves null there and
    // InitDeviceObjects makes a new one.
    for (CTextureFont*& font : m_pInput->m_pImeFonts)
    {
        DeleteDevice(font, "delete device objects of overlay font");
        DeleteObject(font, "delete overlay font");
    }
    return S_OK;
}

// Sets the pointer to null after the release, so InvalidateDeviceObjects and FinalCleanup can both
// call it without releasing the sprite twice.
void CClientApplication::ReleaseSprite()
{
    if (m_pSprite) m_pSprite->Release();
    m_pSprite = nullptr;
}

HRESULT CClientApplication::FinalCleanup()
{
    DeleteObject(m_pDefaultFont, "delete default font");
    DeleteObject(m_pInput->m_pKeyboard, "delete CKeyboard");
    DeleteObject(m_pCamera, "delete CCamera");
    DeleteObject(m_pJoystick, "delete CJoystick");
    DeleteObject(m_pInput->m_pForceFeedback, "delete CForceFeedback");

    DeleteObject(m_pMessageList, "delete CMessageList");

    // Each manager closes its arena connection before its main one.
    if (m_pFieldSocketManager)
    {
        Note("close CFieldSocketManager");
        // Closed while the object and the socket library are still there; the deletion follows.
        m_pFieldSocketManager->Close();
    }
    DeleteObject(m_pFieldSocketManager, "delete CFieldSocketManager");
    if (m_pIMSocketManager)
    {
        Note("close CIMSocketManager");
        m_pIMSocketManager->Close();
    }
    DeleteObject(m_pIMSocketManager, "delete CIMSocketManager");
    DeleteObject(m_pMapLoadThread, "delete map-loading job");

    DeleteObject(m_pCityPilot, "delete CCityPilot");
    DeleteObject(m_pEffectManager, "delete CEffectManager");
    DeleteObject(m_pWorldEffectNode, "delete world-effect node");

    if (m_hWnd)
    {
        Note("kill timers");
        // Timers are tied to the window handle, so without a window there is nothing to cancel.
        KillTimer(m_hWnd, TIMER_KEEP_ALIVE);
        KillTimer(m_hWnd, TIMER_MOVE_FALLBACK);
    }

    Note("free option records");
    FreeRecord(g_pSystemOption);
    FreeRecord(g_pCharacterEnv);
    // Matches the new[] in OneTimeSceneInit; FreeRecord would use the wrong form of delete.
    delete[] g_pGameOptionTable;
    g_pGameOptionTable = nullptr;
    FreeRecord(g_pJoystickOption);

    DeleteObject(m_pInterface, "delete CInterface");
    DeleteObject(m_pUnitModelSet, "delete CUnitModelSet");
    DeleteObject(m_pPilotModelSet, "delete CPilotModelSet");
    // The dumper lives on until the destructor, so it must forget the craft's pilot record before
    // the craft goes.
    m_pInfoDumper->SetOwnCharacter(nullptr);
    DeleteObject(m_pMyGear, "delete CMyGear");
    // Follows the craft, whose item store reports to this host until it is gone.
    delete m_pItemStoreHost;
    m_pItemStoreHost = nullptr;
    DeleteObject(m_pWordFilter, "delete CWordFilter");
    DeleteObject(m_pWordFilterArchive, "delete word-list archive");

    // Goes before the cache it refers to, which is deleted further down.
    m_pGuildMarkImages.reset();
    if (m_pInfoCache)
    {
        Note("release cache records");
        // Writes the records out while the cache still exists; the cache itself stays until the
        // scene has been deleted.
        m_pInfoCache->SaveOmi();
    }
    ReleaseSprite();
    if (m_pSoundManager) m_pSoundManager->Cleanup();
    DeleteObject(m_pSoundManager, "delete CSoundManager");
    DeleteDevice(m_pScene, "delete device objects of CScene");
    DeleteObject(m_pScene, "delete CScene");
    DeleteObject(m_pInfoCache, "delete CInfoCache");
    DeleteObject(m_pQuestManager, "delete CQuestManager");
    // The manager holds a pointer to the services, so it is deleted first.
    delete m_pQuestServices;
    m_pQuestServices = nullptr;
    return S_OK;
}

// Asks the mission windows' face for the tutorial. The result is null when there is none, which is
// why callers test it before asking whether it runs.
ITutorial* CClientApplication::GetTutorial() const
{
    return faces::Window<&IMissionWindows::Tutorial>();
}

void CClientApplication::CreateFadingOverlay(int kind, float seconds, int flag)
{
    // Any earlier overlay is taken down properly first, so there is at most one at a time.
    DeleteFadingOverlay();
    // The leading colons call the free function; without them the name would find this method.
    m_pFadingOverlay = ::CreateFadingOverlay(kind, seconds, flag);
    // An overlay can be made between two device passes, so it goes through both set-up stages here
    // and does not wait for the next pass.
    m_pFadingOverlay->InitDeviceObjects();
    m_pFadingOverlay->RestoreDeviceObjects();
}

void CClientApplication::DeleteFadingOverlay()
{
    if (m_pFadingOverlay == nullptr) return;
    Note("delete fading overlay");
    // Undoes the two set-up stages in reverse before the object is destroyed.
    m_pFadingOverlay->InvalidateDeviceObjects();
    m_pFadingOverlay->DeleteDeviceObjects();
    m_pFadingOverlay.reset();
}
