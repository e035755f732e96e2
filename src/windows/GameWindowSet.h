#pragma once
// The game's windows as the interface manager makes and unmakes them: the in-game main window with
// its windows, the city window, the channel window, the personal-shop window and the arena
// overlay. Each family of them is bound for the lower folders while the set exists; the in-game
// main window binds the HUD family while it exists.

#include "platform/Types.h"

#include <cstdint>
#include <memory>

class CCityWindows;
class CGameData;
class CGameMain;
class CItemWindows;
class CServiceImages;
class CShopWindows;
class CSocialWindows;
class CWarWindows;
class IBazaarWindow;

class CGameWindowSet
{
public:
    CGameWindowSet();
    ~CGameWindowSet();
    CGameWindowSet(const CGameWindowSet&) = delete;
    CGameWindowSet& operator=(const CGameWindowSet&) = delete;

    // Each create makes the windows and their device objects, each delete deletes them and the
    // windows; restore and invalidate pass on.
    void CreateGameWindows();
    void RestoreGameWindows();
    void InvalidateGameWindows();
    // keep 1 keeps the arena overlay across a server switch.
    void DeleteGameWindows(int keepOverlay);
    bool HasGameMain() const { return m_pGameMain != nullptr; }
    // The in-game main window's archive, which its other windows take; null outside the game.
    CGameData* GetGameArchive() const;
    // The world-ranking emblems as images; null outside the game.
    CServiceImages* GetServiceImages() const { return m_pServiceImages.get(); }

    void CreateCityWindow();
    void RestoreCityWindow();
    void InvalidateCityWindow();
    void DeleteCityWindow();

    void CreateChannelWindow();
    void RestoreChannelWindow();
    void InvalidateChannelWindow();
    void DeleteChannelWindow();

    // The personal-shop window: the own shop's (mode 1 sells, 2 buys) or a visited one (type 1 a
    // sell shop, 2 a buy shop, of the craft with that client index).
    void OpenBazaarOwnerWindow(int mode);
    void OpenBazaarVisitorWindow(int type, uint16_t clientIndex);
    IBazaarWindow* GetBazaarWindow() const;
    void RestoreBazaarWindow();
    void InvalidateBazaarWindow();
    void DeleteBazaarDeviceObjects();
    void DestroyBazaarWindow();

    void RestoreArenaOverlay();
    void InvalidateArenaOverlay();
    void DeleteArenaOverlayDeviceObjects();

private:
    std::unique_ptr<CCityWindows> m_pCityWindows;
    std::unique_ptr<CItemWindows> m_pItemWindows;
    std::unique_ptr<CShopWindows> m_pShopWindows;
    std::unique_ptr<CSocialWindows> m_pSocialWindows;
    std::unique_ptr<CWarWindows> m_pWarWindows;
    std::unique_ptr<CGameMain> m_pGameMain;
    // The world-ranking emblems, whose device objects go with the in-game windows.
    std::unique_ptr<CServiceImages> m_pServiceImages;
};
