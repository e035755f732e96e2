#pragma once
// The game's windows as the interface manager makes them without naming their classes: the set of
// the in-game, city, channel and personal-shop windows with the arena overlay, and the pilot
// select screen. The windows' maker is bound for the application's lifetime (and for every test
// program); while none is bound the interface manager has no windows to make.

#include <cstdint>
#include <memory>

class CGameData;
class CServiceImages;
class CUIWindow;
class IBazaarWindow;
class ISelectWindow;

class IGameWindowSet
{
public:
    virtual ~IGameWindowSet() = default;

    // Each create makes the windows and their device objects, each delete deletes them and the
    // windows; restore and invalidate pass on.
    virtual void CreateGameWindows() = 0;
    virtual void RestoreGameWindows() = 0;
    virtual void InvalidateGameWindows() = 0;
    // keep 1 keeps the arena overlay across a server switch.
    virtual void DeleteGameWindows(int keepOverlay) = 0;
    virtual bool HasGameMain() const = 0;
    // The in-game main window's archive, which its other windows take; null outside the game.
    virtual CGameData* GetGameArchive() const = 0;
    // The world-ranking emblems as images; null outside the game.
    virtual CServiceImages* GetServiceImages() const = 0;

    virtual void CreateCityWindow() = 0;
    virtual void RestoreCityWindow() = 0;
    virtual void InvalidateCityWindow() = 0;
    virtual void DeleteCityWindow() = 0;

    virtual void CreateChannelWindow() = 0;
    virtual void RestoreChannelWindow() = 0;
    virtual void InvalidateChannelWindow() = 0;
    virtual void DeleteChannelWindow() = 0;

    // The personal-shop window: the own shop's (mode 1 sells, 2 buys) or a visited one (type 1 a
    // sell shop, 2 a buy shop, of the craft with that client index).
    virtual void OpenBazaarOwnerWindow(int mode) = 0;
    virtual void OpenBazaarVisitorWindow(int type, uint16_t clientIndex) = 0;
    virtual IBazaarWindow* GetBazaarWindow() const = 0;
    virtual void RestoreBazaarWindow() = 0;
    virtual void InvalidateBazaarWindow() = 0;
    virtual void DeleteBazaarDeviceObjects() = 0;
    virtual void DestroyBazaarWindow() = 0;

    virtual void RestoreArenaOverlay() = 0;
    virtual void InvalidateArenaOverlay() = 0;
    virtual void DeleteArenaOverlayDeviceObjects() = 0;
};

// The select screen as a window of the interface manager's passes, and as its face.
struct SELECT_SCREEN
{
    std::unique_ptr<CUIWindow> window;
    ISelectWindow* face = nullptr;
};

class IWindowMaker
{
public:
    // Binds the window families for the set's lifetime.
    virtual std::unique_ptr<IGameWindowSet> MakeGameWindowSet() = 0;
    virtual SELECT_SCREEN MakeSelectScreen() = 0;

protected:
    ~IWindowMaker() = default;
};

namespace faces
{
// Null while no maker is bound.
IWindowMaker* WindowMaker();
// False, leaving the bound maker in place, while another is bound.
bool Bind(IWindowMaker& maker);
void Unbind(IWindowMaker& maker);
} // namespace faces
