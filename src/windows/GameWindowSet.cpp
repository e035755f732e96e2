/*
 * Holds the game's window families and takes them through the device-object cycle together:
 * create, restore, invalidate, delete. The game main is built first because the families receive
 * its archive, and the character and mission families a pointer to it as well. The families made
 * here live as long as the set, while the game main and the service images last only from
 * CreateGameWindows to DeleteGameWindows. The mission family is not owned here; it is looked up
 * through Bound before each use and skipped when absent. The city, channel and bazaar windows also
 * have calls of their own, which forward to their family.
 */
#include "windows/GameWindowSet.h"

#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "interface/WindowList.h"
#include "ui/ServiceImages.h"
#include "windows/account/AccountWindows.h"
#include "windows/character/CharacterWindows.h"
#include "windows/city/CityWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindows.h"
#include "windows/missions/MissionWindows.h"
#include "windows/shops/ShopWindows.h"
#include "windows/social/SocialWindows.h"
#include "windows/trade/TradeWindows.h"
#include "windows/war/WarWindows.h"

// Only the families are made here; until CreateGameWindows runs there is no game main and
// GetGameArchive returns null.
CGameWindowSet::CGameWindowSet()
    : m_pAccountWindows(std::make_unique<CAccountWindows>()), m_pCityWindows(std::make_unique<CCityWindows>()), m_pItemWindows(std::make_unique<CItemWindows>()),
      m_pShopWindows(std::make_unique<CShopWindows>()), m_pSocialWindows(std::make_unique<CSocialWindows>()),
      m_pTradeWindows(std::make_unique<CTradeWindows>()), m_pCharacterWindows(std::make_unique<CCharacterWindows>()),
      m_pWarWindows(std::make_unique<CWarWindows>())
{
}

// The game main goes before the families that reach its windows; the mission family, which
// outlives the set, lets go of the game screen's windows and their places in the list first.
CGameWindowSet::~CGameWindowSet()
{
    // Without a game main, DeleteGameWindows has already run or this set never created its
    // windows, so the mission family is left alone.
    if (m_pGameMain)
        if (CMissionWindows* missions = CMissionWindows::Bound()) missions->DeleteGameWindows();
    m_pGameMain.reset();
}

void CGameWindowSet::CreateGameWindows()
{
    // A reconnect makes the windows again without deleting them first: the old set lets go of
    // its binding, and the kept arena overlay of the pictures of the old set's archive, first.
    if (m_pGameMain)
    {
        // Device objects are invalidated before they are deleted. The 1 travels on to
        // DeleteArenaOverlay and keeps the overlay.
        InvalidateGameWindows();
        DeleteGameWindows(1);
    }
    m_pGameMain = std::make_unique<CGameMain>();
    // This runs before the archive is read and before the families get the game main, so they are
    // handed one that is already initialised.
    m_pGameMain->InitDeviceObjects();
    // Without an interface the list is null, and the families are still created with it.
    CWindowList* list = g_pInterface ? &g_pInterface->GetWindowList() : nullptr;
    CGameData* archive = m_pGameMain->GetGameData();
    m_pAccountWindows->CreateGameWindows(archive, list);
    m_pCityWindows->CreateGameWindows(archive, list);
    m_pSocialWindows->CreateGameWindows(archive, list);
    m_pTradeWindows->CreateGameWindows(archive, list);
    m_pCharacterWindows->CreateGameWindows(archive, list, m_pGameMain.get());
    if (CMissionWindows* missions = CMissionWindows::Bound()) missions->CreateGameWindows(archive, list, m_pGameMain.get());
    m_pItemWindows->CreateGameWindows(archive, list);
    m_pWarWindows->CreateGameWindows(archive, list);
    m_pWarWindows->CreateArenaOverlay(m_pGameMain->GetGameData());
    // The service images need the rank manager; without one their pointer stays null, which is why
    // restore and invalidate test it.
    if (const CWorldRankManager* ranks = GetAppWorldRankManager())
    {
        m_pServiceImages = std::make_unique<CServiceImages>(*ranks);
        m_pServiceImages->CreateServiceImages();
    }
}

// The shop family is not called here, so an open bazaar window needs RestoreBazaarWindow as well.
void CGameWindowSet::RestoreGameWindows()
{
    if (m_pGameMain) m_pGameMain->RestoreDeviceObjects();
    m_pAccountWindows->RestoreGameWindows();
    m_pCityWindows->RestoreGameWindows();
    m_pSocialWindows->RestoreGameWindows();
    m_pTradeWindows->RestoreGameWindows();
    m_pCharacterWindows->RestoreGameWindows();
    if (CMissionWindows* missions = CMissionWindows::Bound()) missions->RestoreGameWindows();
    m_pItemWindows->RestoreGameWindows();
    m_pWarWindows->RestoreGameWindows();
    m_pWarWindows->RestoreArenaOverlay();
    if (m_pServiceImages) m_pServiceImages->RestoreServiceImages();
}

// The game main and the service images stay allocated, so RestoreGameWindows can follow directly.
// As with the restore, the bazaar window has its own call.
void CGameWindowSet::InvalidateGameWindows()
{
    if (m_pGameMain) m_pGameMain->InvalidateDeviceObjects();
    m_pAccountWindows->InvalidateGameWindows();
    m_pCityWindows->InvalidateGameWindows();
    m_pSocialWindows->InvalidateGameWindows();
    m_pTradeWindows->InvalidateGameWindows();
    m_pCharacterWindows->InvalidateGameWindows();
    if (CMissionWindows* missions = CMissionWindows::Bound()) missions->InvalidateGameWindows();
    m_pItemWindows->InvalidateGameWindows();
    m_pWarWindows->InvalidateGameWindows();
    m_pWarWindows->InvalidateArenaOverlay();
    if (m_pServiceImages) m_pServiceImages->InvalidateServiceImages();
}

// The family objects themselves stay, so CreateGameWindows can be called again on the same set.
void CGameWindowSet::DeleteGameWindows(int keepOverlay)
{
    if (m_pGameMain) m_pGameMain->DeleteDeviceObjects();
    // The families' windows go while the game main they work with is still there.
    m_pAccountWindows->DeleteGameWindows();
    m_pCityWindows->DeleteGameWindows();
    m_pSocialWindows->DeleteGameWindows();
    m_pTradeWindows->DeleteGameWindows();
    m_pCharacterWindows->DeleteGameWindows();
    if (CMissionWindows* missions = CMissionWindows::Bound()) missions->DeleteGameWindows();
    m_pItemWindows->DeleteGameWindows();
    // Clearing this pointer also marks the set as empty: CreateGameWindows and the destructor both
    // test it, and GetGameArchive returns null from here on.
    m_pGameMain.reset();
    m_pWarWindows->DeleteGameWindows();
    m_pWarWindows->DeleteArenaOverlay(keepOverlay);
    // The bazaar window is opened on demand, outside CreateGameWindows, yet it ends here with the
    // others.
    m_pShopWindows->DestroyBazaarWindow();
    m_pServiceImages.reset(); // its destructor deletes the images
}

CGameData* CGameWindowSet::GetGameArchive() const
{
    return m_pGameMain ? m_pGameMain->GetGameData() : nullptr;
}

void CGameWindowSet::CreateCityWindow()
{
    // The archive is null while there is no game main, so CreateGameWindows has to come first for
    // the window to get one.
    m_pCityWindows->CreateCityWindow(GetGameArchive());
}
void CGameWindowSet::RestoreCityWindow()
{
    m_pCityWindows->RestoreCityWindow();
}
void CGameWindowSet::InvalidateCityWindow()
{
    m_pCityWindows->InvalidateCityWindow();
}
void CGameWindowSet::DeleteCityWindow()
{
    m_pCityWindows->DeleteCityWindow();
}

void CGameWindowSet::CreateChannelWindow()
{
    m_pItemWindows->CreateChannelWindow(GetGameArchive());
}
void CGameWindowSet::RestoreChannelWindow()
{
    m_pItemWindows->RestoreChannelWindow();
}
void CGameWindowSet::InvalidateChannelWindow()
{
    m_pItemWindows->InvalidateChannelWindow();
}
void CGameWindowSet::DeleteChannelWindow()
{
    m_pItemWindows->DeleteChannelWindow();
}

void CGameWindowSet::OpenBazaarOwnerWindow(int mode)
{
    // The archive is fetched at each opening, so after a reconnect the window gets the one of the
    // new game main.
    m_pShopWindows->OpenBazaarOwnerWindow(mode, GetGameArchive());
}

void CGameWindowSet::OpenBazaarVisitorWindow(int type, uint16_t clientIndex)
{
    m_pShopWindows->OpenBazaarVisitorWindow(type, clientIndex, GetGameArchive());
}

IBazaarWindow* CGameWindowSet::GetBazaarWindow() const
{
    return m_pShopWindows->BazaarWindow();
}
void CGameWindowSet::RestoreBazaarWindow()
{
    m_pShopWindows->RestoreBazaarWindow();
}
void CGameWindowSet::InvalidateBazaarWindow()
{
    m_pShopWindows->InvalidateBazaarWindow();
}
void CGameWindowSet::DeleteBazaarDeviceObjects()
{
    m_pShopWindows->DeleteBazaarDeviceObjects();
}
void CGameWindowSet::DestroyBazaarWindow()
{
    m_pShopWindows->DestroyBazaarWindow();
}

void CGameWindowSet::RestoreArenaOverlay()
{
    m_pWarWindows->RestoreArenaOverlay();
}
void CGameWindowSet::InvalidateArenaOverlay()
{
    m_pWarWindows->InvalidateArenaOverlay();
}
void CGameWindowSet::DeleteArenaOverlayDeviceObjects()
{
    // Passes the same 1 as the reconnect in CreateGameWindows, so the overlay is kept.
    m_pWarWindows->DeleteArenaOverlay(1);
}
