// Set-up and tear-down of the application object outside the device: what it creates before the
// device exists, in which order, and how it gives everything back after the device has gone.
#include "app/ClientApplication.h"

#include "app/AppSteps.h"
#include "app/OptionRecords.h"
#include "app/ResourceStrings.h"
#include "app/WordFilter.h"
#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/InfoDumper.h"
#include "data/QuestManager.h"
#include "data/WorldRankManager.h"
#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/GlowEffect.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SoundManager.h"
#include "handlers/ArenaManager.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "platform/MessageBox.h"
#include "platform/WinSock.h"
#include "platform/Timer.h"
#include "ui/Interface.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "windows/hud/FadingImageOverlay.h"
#include "windows/war/Tutorial.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

CClientApplication* g_pApp = nullptr;
int32_t* g_pGameOptionTable = nullptr;
JOYSTICK_OPTION* g_pJoystickOption = nullptr;
SYSTEM_OPTION* g_pSystemOption = nullptr;
CHARACTER_ENV* g_pCharacterEnv = nullptr;

namespace
{

using orv::DeleteDevice;
using orv::DeleteObject;

void Note(std::string_view step)
{
    orv::NoteAppStep(step);
}

template <typename T>
void FreeRecord(T*& global)
{
    delete global;
    global = nullptr;
}

constexpr const char* kWindowTitle = "Orvonline_R";
constexpr int kCursorResource = 101;
constexpr int kIconResource = 102;

orv::AppStepHook g_StepHook;

} // namespace

namespace orv
{
void SetAppStepHook(AppStepHook hook)
{
    g_StepHook = std::move(hook);
}

void NoteAppStep(std::string_view step)
{
    if (g_StepHook) g_StepHook(step);
}
} // namespace orv

CClientApplication::CClientApplication()
{
    g_pApp = this;
    srand(static_cast<unsigned>(time(nullptr)));

    m_strWindowTitle = kWindowTitle;
    m_dwCreationWidth = 800;
    m_dwCreationHeight = 600;
    m_bUseDepthBuffer = TRUE;
    m_bShowCursorWhenFullscreen = TRUE;
    m_nCursorResourceId = kCursorResource;
    m_nIconResourceId = kIconResource;

    Note("start socket library");
    WORD version = 0;
    m_bSocketLibraryStarted = ws::WSAStartup(0x0202, &version) == 0;

    ChangeGameState(GAME_STATE_INTRO);

    Note("create CGlowEffect");
    m_pGlowEffect = new CGlowEffect();
    Note("create CTutorial");
    m_pTutorial = new CTutorial();
    Note("create CTutorialStub");
    m_pTutorialStub = new CTutorialStub();
    Note("create CArenaManager");
    m_pArenaManager = new CArenaManager();
    Note("create CInfoDumper");
    m_pInfoDumper = new CInfoDumper();
    Note("create CWorldRankManager");
    m_pWorldRankManager = new CWorldRankManager();
}

CClientApplication::~CClientApplication()
{
    DeleteObject(m_pInfoDumper, "delete CInfoDumper");
    DeleteObject(m_pArenaManager, "delete CArenaManager");
    if (m_bSocketLibraryStarted)
    {
        Note("stop socket library");
        ws::WSACleanup();
    }
    DeleteObject(m_pGlowEffect, "delete CGlowEffect");
    DeleteObject(m_pTutorial, "delete CTutorial");
    DeleteObject(m_pTutorialStub, "delete CTutorialStub");
    for (CTextureFont*& font : m_pImeFonts) DeleteObject(font, "delete overlay font");
    DeleteObject(m_pWorldRankManager, "delete CWorldRankManager");
    WipeLauncherSecret(m_Launcher);
    if (g_pApp == this) g_pApp = nullptr;
}

void CClientApplication::SetLauncherFields(const LAUNCHER_FIELDS& fields)
{
    m_Launcher = fields;
    m_dwFullScreenWidth = static_cast<DWORD>(fields.nFullScreenWidth);
    m_dwFullScreenHeight = static_cast<DWORD>(fields.nFullScreenHeight);
}

HRESULT CClientApplication::ConfirmDevice(D3DCAPS9*, DWORD behavior, D3DFORMAT)
{
    // The game's vertex work is done on the CPU on every device.
    if (behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) return E_FAIL;
    return S_OK;
}

HRESULT CClientApplication::OneTimeSceneInit()
{
    m_bWindowed = m_Launcher.nFullScreenMode == 0 ? TRUE : FALSE;
    ADAPTER_INFO& adapter = m_Adapters[m_dwAdapter];
    adapter.devices[adapter.dwCurrentDevice].bWindowed = m_bWindowed;

    Note("create default font");
    m_pDefaultFont = new CTextureFont(m_strFontFaceName.c_str(), 9, 4, 0, 1024, 32, 0, 0);

    Note("create CKeyboard");
    m_pKeyboard = new CKeyboard();
    if (FAILED(m_pKeyboard->Init(m_hWnd)))
    {
        delete m_pKeyboard;
        m_pKeyboard = nullptr;
        MessageBox(m_hWnd, "DirectInput初始化失败.不能使用键盘", kWindowTitle, MB_OK);
    }

    Note("create CCamera");
    m_pCamera = new CCamera();
    Note("create CUnitModelSet");
    m_pUnitModelSet = new CUnitModelSet();
    Note("create CPilotModelSet");
    m_pPilotModelSet = new CPilotModelSet();
    Note("create CMyGear");
    m_pMyGear = new CMyGear();
    Note("create CCityPilot");
    m_pCityPilot = new CCityPilot();
    Note("create CMessageList");
    m_pMessageList = new CMessageList();
    Note("create CFieldSocketManager");
    m_pFieldSocketManager = new CFieldSocketManager(m_hWnd);
    Note("create CIMSocketManager");
    m_pIMSocketManager = new CIMSocketManager(m_hWnd);

    Note("allocate option records");
    g_pGameOptionTable = new int32_t[GAME_OPTION_COUNT]();
    delete g_pJoystickOption;
    g_pJoystickOption = new JOYSTICK_OPTION();
    g_pSystemOption = new SYSTEM_OPTION();
    g_pCharacterEnv = new CHARACTER_ENV();

    Note("create CInterface");
    m_pInterface = new CInterface();
    m_pInterface->LoadSettings();

    Note("create world-effect node");
    m_pWorldEffectNode = new CSceneNode();

    Note("start timers");
    SetTimer(m_hWnd, TIMER_KEEP_ALIVE, 15000, nullptr);
    SetTimer(m_hWnd, TIMER_MOVE_FALLBACK, 200, nullptr);

    Note("create CWordFilter");
    m_pWordFilter = new CWordFilter();
    m_pWordFilterArchive = new CGameData();
    LoadBannedWordList(*m_pWordFilter, *m_pWordFilterArchive);

    Note("create CInfoCache");
    m_pInfoCache = new CInfoCache(m_Lock, m_PendingInfoRequests);
    // A cache file that cannot be used ends the game once the window has closed.
    if (!m_pInfoCache->LoadOmi()) FatalExit(INFO_CACHE_FATAL_TEXT);
    std::string omiPath;
    GetResourcePath(omiPath, IDS_FOLDER_TEX, "omi.tex");
    CInfoCache::GetFileDigest(omiPath.c_str(), m_OmiDigest, &m_nOmiSize);

    Note("create CSoundManager");
    m_pSoundManager = new CSoundManager();
    m_pSoundManager->Init();

    Note("create CScene");
    m_pScene = new CScene();
    Note("init CScene");
    m_pScene->InitDeviceObjects();
    return S_OK;
}

HRESULT CClientApplication::FinalCleanup()
{
    DeleteObject(m_pDefaultFont, "delete default font");
    DeleteObject(m_pKeyboard, "delete CKeyboard");
    DeleteObject(m_pCamera, "delete CCamera");

    DeleteObject(m_pMessageList, "delete CMessageList");

    DeleteObject(m_pFieldSocketManager, "delete CFieldSocketManager");
    DeleteObject(m_pIMSocketManager, "delete CIMSocketManager");

    DeleteObject(m_pCityPilot, "delete CCityPilot");
    DeleteObject(m_pEffectManager, "delete CEffectManager");
    DeleteObject(m_pWorldEffectNode, "delete world-effect node");

    if (m_hWnd)
    {
        Note("kill timers");
        KillTimer(m_hWnd, TIMER_KEEP_ALIVE);
        KillTimer(m_hWnd, TIMER_MOVE_FALLBACK);
    }

    Note("free option records");
    FreeRecord(g_pSystemOption);
    FreeRecord(g_pCharacterEnv);
    delete[] g_pGameOptionTable;
    g_pGameOptionTable = nullptr;
    FreeRecord(g_pJoystickOption);

    DeleteObject(m_pInterface, "delete CInterface");
    DeleteObject(m_pUnitModelSet, "delete CUnitModelSet");
    DeleteObject(m_pPilotModelSet, "delete CPilotModelSet");
    DeleteObject(m_pMyGear, "delete CMyGear");
    DeleteObject(m_pWordFilter, "delete CWordFilter");
    DeleteObject(m_pWordFilterArchive, "delete word-list archive");

    if (m_pInfoCache)
    {
        Note("release cache records");
        m_pInfoCache->SaveOmi();
    }
    if (m_pSoundManager) m_pSoundManager->Cleanup();
    DeleteObject(m_pSoundManager, "delete CSoundManager");
    DeleteDevice(m_pScene, "delete device objects of CScene");
    DeleteObject(m_pScene, "delete CScene");
    DeleteObject(m_pInfoCache, "delete CInfoCache");
    DeleteObject(m_pQuestManager, "delete CQuestManager");
    return S_OK;
}

void CClientApplication::CreateFadingOverlay(int kind, float seconds, int flag)
{
    DeleteFadingOverlay();
    m_pFadingOverlay = new CFadingImageOverlay(kind, seconds, flag);
    m_pFadingOverlay->InitDeviceObjects();
    m_pFadingOverlay->RestoreDeviceObjects();
}

void CClientApplication::DeleteFadingOverlay()
{
    if (m_pFadingOverlay == nullptr) return;
    Note("delete fading overlay");
    m_pFadingOverlay->InvalidateDeviceObjects();
    m_pFadingOverlay->DeleteDeviceObjects();
    delete m_pFadingOverlay;
    m_pFadingOverlay = nullptr;
}
