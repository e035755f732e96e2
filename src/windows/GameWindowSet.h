#pragma once
// The game's windows as the interface manager makes and unmakes them: the in-game main window with
// its HUD, each family's windows of the game screen (made after the game main's, registered at
// their places in the window list and deleted with them), the city window, the channel window,
// the personal-shop window and the arena overlay. Each family holder is owned here and bound for
// the lower folders while the set exists (the mission family, which the application owns, only
// makes its game-screen windows here); the in-game main window binds the HUD family while it
// exists.

#include "faces/WindowMaker.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>

class CAccountWindows;
class CCharacterWindows;
class CCityWindows;
class CGameData;
class CGameMain;
class CItemWindows;
class CServiceImages;
class CShopWindows;
class CSocialWindows;
class CTradeWindows;
class CWarWindows;
class IBazaarWindow;

class CGameWindowSet final : public IGameWindowSet
{
public:
    CGameWindowSet();
    ~CGameWindowSet() override;
    CGameWindowSet(const CGameWindowSet&) = delete;
    CGameWindowSet& operator=(const CGameWindowSet&) = delete;

    // Each create makes the windows and their device objects, each delete deletes them and the
    // windows; restore and invalidate pass on.
    void CreateGameWindows() override;
    void RestoreGameWindows() override;
    void InvalidateGameWindows() override;
    // keep 1 keeps the arena overlay across a server switch.
    void DeleteGameWindows(int keepOverlay) override;
    bool HasGameMain() const override { return m_pGameMain != nullptr; }
    // The in-game main window's archive, which its other windows take; null outside the game.
    CGameData* GetGameArchive() const override;
    // The world-ranking emblems as images; null outside the game.
    CServiceImages* GetServiceImages() const override { return m_pServiceImages.get(); }

    void CreateCityWindow() override;
    void RestoreCityWindow() override;
    void InvalidateCityWindow() override;
    void DeleteCityWindow() override;

    void CreateChannelWindow() override;
    void RestoreChannelWindow() override;
    void InvalidateChannelWindow() override;
    void DeleteChannelWindow() override;

    // The personal-shop window: the own shop's (mode 1 sells, 2 buys) or a visited one (type 1 a
    // sell shop, 2 a buy shop, of the craft with that client index).
    void OpenBazaarOwnerWindow(int mode) override;
    void OpenBazaarVisitorWindow(int type, uint16_t clientIndex) override;
    IBazaarWindow* GetBazaarWindow() const override;
    void RestoreBazaarWindow() override;
    void InvalidateBazaarWindow() override;
    void DeleteBazaarDeviceObjects() override;
    void DestroyBazaarWindow() override;

    void RestoreArenaOverlay() override;
    void InvalidateArenaOverlay() override;
    void DeleteArenaOverlayDeviceObjects() override;

private:
    std::unique_ptr<CAccountWindows> m_pAccountWindows;
    std::unique_ptr<CCityWindows> m_pCityWindows;
    std::unique_ptr<CItemWindows> m_pItemWindows;
    std::unique_ptr<CShopWindows> m_pShopWindows;
    std::unique_ptr<CSocialWindows> m_pSocialWindows;
    std::unique_ptr<CTradeWindows> m_pTradeWindows;
    std::unique_ptr<CCharacterWindows> m_pCharacterWindows;
    std::unique_ptr<CWarWindows> m_pWarWindows;
    std::unique_ptr<CGameMain> m_pGameMain;
    // The world-ranking emblems, whose device objects go with the in-game windows.
    std::unique_ptr<CServiceImages> m_pServiceImages;
};
