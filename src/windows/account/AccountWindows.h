#pragma once
// The account family's windows of the game screen: the music player and the secondary-password
// manager, made and unmade with the game main's windows and registered at their places in the
// window list. The city family offers them to the lower folders.

#include <memory>

class CGameData;
class CMusicPlayerWindow;
class CSecondaryPasswordManager;
class CWindowList;

class CAccountWindows
{
public:
    CAccountWindows();
    ~CAccountWindows();
    CAccountWindows(const CAccountWindows&) = delete;
    CAccountWindows& operator=(const CAccountWindows&) = delete;

    // The first holder made, while it exists; null before and after.
    static CAccountWindows* Bound();

    // Null outside the game; the manager also while the account uses no secondary password.
    CMusicPlayerWindow* GetMusicPlayerWindow() const { return m_pMusicPlayerWindow.get(); }
    CSecondaryPasswordManager* GetSecondaryPasswordManager() const { return m_pSecondaryPasswordManager.get(); }

    // Made once when the account uses the secondary password; every game starts locked when a
    // password is set.
    void CreateSecondaryPasswordManager(CGameData* archive);
    // What the city family's face passes on to the manager.
    void AskUnlockSecondaryPassword();
    void ApplySecondaryPasswordResult(int unlock, int success);
    void ApplySecondaryPasswordUpdate(int success, int firstSet);

    // The game screen's account windows, made after the game main's into the list given (none in
    // a test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CMusicPlayerWindow> m_pMusicPlayerWindow;
    std::unique_ptr<CSecondaryPasswordManager> m_pSecondaryPasswordManager;
    CWindowList* m_pWindowList = nullptr;
    // Invalidated once after a restore, as the game main's own windows.
    int m_bRestored = 0;
};
