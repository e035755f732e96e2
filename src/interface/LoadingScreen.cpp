/*
 * Shows the loading picture while a map loads and, once the load is done, steps the client through
 * login and into the map. InitDeviceObjects fills the picture and entry arrays from the archive,
 * Render scales the pictures to the back buffer, and Tick polls the host and acts on
 * m_byProgressFlag and m_bStarted. The host comes from two file-level pointers, an installed one
 * and the application's, and each method that needs it looks it up again. EnterMap ends a load by
 * dropping the pictures, so InitDeviceObjects has to run again before the next load can show them.
 */
#include "interface/LoadingScreen.h"

#include "data/ResourcePaths.h"
#include "faces/UiServices.h"
#include "faces/GameState.h"
#include "core/Sha256.h"
#include "data/GameData.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "interface/LoadingScreenHost.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr UINT kTextureFolder = 4;
constexpr UINT kMapFolder = 2;
constexpr int kMapFileError = 0;
constexpr float kReferenceWidth = 1024.0f;
constexpr float kReferenceHeight = 768.0f;
constexpr float kBarWidth = 962.0f;
constexpr const char* kFieldClosedWhileLoadingText =
    "与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)";

// The entry names of the fixed pictures, by LOADING_IMAGE (the background's name is built).
constexpr const char* kFixedEntries[LOADING_IMAGE_COUNT] = {
    nullptr, "loading", "loadbar00", "loadbar01", "copyrigh", "halvorki", "LOADingback",
};

struct WIDE_SCREEN
{
    int width, height;
};
// Sizes listed here scale by height. At 1280 x 800 the width rule gives 1280 / 1024 = 1.25, which
// would put the bar at 718 x 1.25 = 897, below the screen; 800 / 768 puts it at about 748.
constexpr WIDE_SCREEN kWideScreens[] = {{1280, 800},  {1280, 720},  {1440, 900}, {1600, 900},
                                        {1680, 1050}, {1920, 1080}, {1920, 1200}};

// The number of background pictures; text that is no positive number counts as one picture.
int ReadPictureCount(const CGameDataEntry* entry)
{
    // Keeps the result within 1 to 100 so that InitDeviceObjects can take a remainder by it: no
    // entry, no data, "abc", "0" and "101" give 1, while "12" gives 12.
    if (!entry || !entry->GetData()) return 1;
    const long count = std::strtol(entry->GetData(), nullptr, 10);
    return count > 0 && count <= 100 ? static_cast<int>(count) : 1;
}

// An installed host hides the application's, and setting this back to null uncovers it again. Both
// pointers are borrowed, so a host must stay alive while it is set here.
CLoadingScreenHost* g_pInstalledHost = nullptr;
CLoadingScreenHost* g_pAppLoadingHost = nullptr;
} // namespace

CLoadingScreenHost* GetAppLoadingScreenHost()
{
    return g_pAppLoadingHost;
}

void BindAppLoadingScreenHost(CLoadingScreenHost& host)
{
    g_pAppLoadingHost = &host;
}

CLoadingScreenHost* GetLoadingScreenHost()
{
    return g_pInstalledHost ? g_pInstalledHost : GetAppLoadingScreenHost();
}

CLoadingScreenHost* SetLoadingScreenHost(CLoadingScreenHost* host)
{
    CLoadingScreenHost* previous = g_pInstalledHost;
    g_pInstalledHost = host;
    return previous;
}

float GetLoadingScaleY(int screenWidth, int screenHeight)
{
    for (const WIDE_SCREEN& wide : kWideScreens)
        if (wide.width == screenWidth && wide.height == screenHeight)
            return static_cast<float>(screenHeight) / kReferenceHeight;
    return static_cast<float>(screenWidth) / kReferenceWidth;
}

CLoadingScreen::CLoadingScreen() = default;

// The pictures go before the entries they point into.
CLoadingScreen::~CLoadingScreen()
{
    // Members are destroyed before the base class, so without this call the entries would go while
    // their pictures were still children of the node.
    CLoadingScreen::DeleteDeviceObjects();
}

int CLoadingScreen::OpenArchive(const char* path)
{
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path, 0, nullptr, 0, 0);
    return 0;
}

std::unique_ptr<CGameDataEntry> CLoadingScreen::GetEntry(std::string_view name) const
{
    return m_pArchive ? m_pArchive->ReadEntry(name) : nullptr;
}

void CLoadingScreen::MakeImage(LOADING_IMAGE which, std::string_view entryName)
{
    std::unique_ptr<CGameDataEntry> entry = GetEntry(entryName);
    // A missing entry leaves the slot null; Render and DeleteDeviceObjects skip null slots.
    if (!entry) return;
    m_pImages[which] = AddNewChild<CUIImage>();
    m_pImages[which]->SetImageData(entry.get());
    // Moving the owner does not move the entry itself, so the pointer given to SetImageData stays
    // good.
    m_pEntries[which] = std::move(entry);
}

HRESULT CLoadingScreen::InitDeviceObjects()
{
    // The old pictures must go first: MakeImage overwrites the slots, and a picture still held in
    // one would stay a child with no pointer left to remove it by.
    InvalidateDeviceObjects();
    DeleteDeviceObjects();

    std::string path;
    GetResourcePath(path, kTextureFolder, "load.tex");
    OpenArchive(path.c_str());

    std::unique_ptr<CGameDataEntry> countEntry = GetEntry("loadcount");
    const int count = ReadPictureCount(countEntry.get());
    char name[16];
    // The remainder runs from 0 to count - 1: with 12 pictures and a random number of 29 it is 5,
    // which names "load05". A count of 1 gives "load00".
    std::snprintf(name, sizeof(name), "%s%02d", "load", std::rand() % count);
    MakeImage(LOADING_IMAGE_BACKGROUND, name);
    countEntry.reset();

    for (int which = LOADING_IMAGE_CAPTION; which < LOADING_IMAGE_STRIP; ++which)
        MakeImage(static_cast<LOADING_IMAGE>(which), kFixedEntries[which]);
    // Reopens the gate in Tick for this load. m_byProgressFlag is not reset here, so once a game
    // start has left it at 3 the next load goes straight to EnterMap.
    m_bStarted = 0;
    m_fProgress = 0.0f;
    MakeImage(LOADING_IMAGE_STRIP, kFixedEntries[LOADING_IMAGE_STRIP]);
    return S_OK;
}

HRESULT CLoadingScreen::DeleteDeviceObjects()
{
    for (CUIImage*& image : m_pImages)
    {
        if (image) RemoveChild(image);
        image = nullptr;
    }
    for (auto& entry : m_pEntries)
    {
        if (entry) entry->FreeData();
        entry.reset();
    }
    return S_OK;
}

void CLoadingScreen::Render()
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    const float sx = static_cast<float>(width) / kReferenceWidth;
    const float sy = GetLoadingScaleY(width, height);
    struct PLACEMENT
    {
        LOADING_IMAGE image;
        float scaleX, x, y; // x scale in reference pixels of sx; positions in reference pixels
    };
    // Drawn in this order, so later pictures cover earlier ones. Frame and fill share one position
    // and progress changes the fill's x scale alone: at 0.5 it is 481 against the frame's 962.
    const PLACEMENT placements[] = {
        {LOADING_IMAGE_BACKGROUND, 1.0f, 0.0f, 0.0f},  {LOADING_IMAGE_STRIP, 1.0f, 0.0f, 674.0f},
        {LOADING_IMAGE_CAPTION, 1.0f, 30.0f, 683.0f},  {LOADING_IMAGE_NOTICE, 1.0f, 30.0f, 744.0f},
        {LOADING_IMAGE_LOGO, 1.0f, 853.0f, 745.0f},    {LOADING_IMAGE_BAR_FRAME, kBarWidth, 28.0f, 718.0f},
        {LOADING_IMAGE_BAR_FILL, kBarWidth * m_fProgress, 28.0f, 718.0f},
    };
    for (const PLACEMENT& placement : placements)
    {
        CUIImage* image = m_pImages[placement.image];
        if (!image) continue;
        image->SetScale(placement.scaleX * sx, sy);
        image->Move(placement.x * sx, placement.y * sy);
        image->Render();
    }
}

void CLoadingScreen::AdvanceBar()
{
    // The bar counts ticks, not loaded data: from 0, ten ticks fill it and it then stays at 1.
    m_fProgress = std::min(m_fProgress + 0.1f, 1.0f);
}

void CLoadingScreen::Tick()
{
    AdvanceBar();
    CLoadingScreenHost* host = GetLoadingScreenHost();
    if (!host) return;
    // No login step is taken until the terrain is there, the map job is idle and the field server
    // is connected; a tick that finds one of them lacking leaves it to the next.
    if (m_bStarted == 0 && host->HasTerrain() && !host->IsMapLoadRunning() && host->IsFieldConnected())
    {
        switch (m_byProgressFlag)
        {
        case 0:
            host->SendIMLogin();
            m_byProgressFlag = 1;
            break;
        case 2:
            host->SendGameStart();
            // Closes the gate for the rest of this load. The flag set to 3 takes effect after
            // InitDeviceObjects has cleared m_bStarted again.
            m_bStarted = 1;
            m_byProgressFlag = 3;
            break;
        case 3:
        {
            // A pending warp or an arena state of 3, 4 or 6 puts the entry off. The flag stays at
            // 3, so the next tick tries again.
            const int arena = host->GetArenaState();
            if (!host->IsWarpPending() && arena != 3 && arena != 4 && arena != 6) EnterMap();
            break;
        }
        default: // the IM login reply moves it on
            break;
        }
    }
    // While a warp connects to another field server the connection is down on purpose; a connect
    // that fails is reported by the connect handler.
    if (host->HasMapLoadJob() && !host->IsMapLoadRunning() && !host->IsFieldConnected() && !host->IsWarpPending())
        host->FatalExit(kFieldClosedWhileLoadingText);
}

// Tick has already checked the host, so it is used unchecked here. Setting m_bStarted keeps the
// next tick from entering a second time. The branches differ in order: the city changes the game
// state before its window is rebuilt, the field after.
void CLoadingScreen::EnterMap()
{
    CLoadingScreenHost* host = GetLoadingScreenHost();
    host->WriteField(FieldRequests::EventWarpSameFieldServerDone());
    SendMapDigest();
    host->ClearMoveReportTimer();
    m_bStarted = 1;
    host->RadarPassThrough();
    // A pilot sent on foot into a city enters it as the city's own entry does.
    if (g_pScene && (g_pScene->m_nMapKind == 1 || g_pScene->m_bCityMap == 1))
    {
        host->ChangeGameState(GAME_STATE_CITY);
        host->RecreateCityWindow();
        host->ClearStatusIcons();
        host->SendCityGetBuildingList(g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0);
        host->ResetForNewMap();
        host->PlaceAtCityEntry();
    }
    else
    {
        host->RecreateCityWindow();
        host->ChangeGameState(GAME_STATE_FIELD);
        host->ResetForNewMap();
        host->ReleaseFromCinema();
    }
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    m_bMapNameBanner = host->IsTutorialRunning() ? 0 : 1;
}

void CLoadingScreen::SendMapDigest()
{
    CLoadingScreenHost* host = GetLoadingScreenHost();
    if (!host || !g_pMyGear) return;
    const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    char name[16];
    // Map index 12 gives "0012.dat". Size and digest are taken from the local file, and nothing is
    // sent if its path or its hash cannot be had.
    std::snprintf(name, sizeof(name), "%04d.dat", own.MapIndex);
    std::string path;
    uint8_t digest[32] = {};
    uint32_t size = 0;
    if (!GetResourcePath(path, kMapFolder, name) || !GetFileSha256(digest, &size, path.c_str()))
    {
        // Without its map file the client cannot play the map; say so instead of vanishing.
        host->ReportResourceError(kMapFileError);
        return;
    }
    host->WriteFieldChecked(
        FieldRequests::InfoGetCurrentMapInfo(own.MapIndex, own.ChannelIndex, size, digest));
}
