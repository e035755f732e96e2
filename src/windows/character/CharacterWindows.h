#pragma once
// The character family's window of the game screen: the character information window, made and
// unmade with the game main's windows and registered at its place in the window list. Bound as
// the character family's face.

#include "faces/CharacterWindows.h"

#include <cstdint>
#include <memory>

class CCharacterInfoWindow;
class CGameData;
class CWindowList;
class IGameMainFace;

class CCharacterWindows : public ICharacterWindows
{
public:
    CCharacterWindows();
    ~CCharacterWindows() override;
    CCharacterWindows(const CCharacterWindows&) = delete;
    CCharacterWindows& operator=(const CCharacterWindows&) = delete;

    // The first holder made, while it exists; null before and after.
    static CCharacterWindows* Bound();

    // Null outside the game.
    CCharacterInfoWindow* GetCharacterInfoWindow() const { return m_pCharacterInfoWindow.get(); }

    ICharacterInfoWindow* CharacterInfoWindow() override;
    void RenderCharacterInfo() override;
    void OnItemUseTimer(int32_t skillNumber) override;

    // Made after the game main's windows, for the game main given, into the list given (none in a
    // test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list, IGameMainFace* gameMain);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CCharacterInfoWindow> m_pCharacterInfoWindow;
    CWindowList* m_pWindowList = nullptr;
    // The game main the windows were made for; it tells whether the right panel is sliding.
    IGameMainFace* m_pGameMain = nullptr;
    // Restored once until invalidated, as the game main's own windows.
    int m_bRestored = 0;
};
