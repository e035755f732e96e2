#pragma once
// The trade family's window of the game screen: the trade window, made and unmade with the game
// main's windows and registered at its place in the window list. The shop family offers it to the
// lower folders.

#include "platform/Types.h"

#include <memory>

class CGameData;
class CTradeWindow;
class CWindowList;

class CTradeWindows
{
public:
    CTradeWindows();
    ~CTradeWindows();
    CTradeWindows(const CTradeWindows&) = delete;
    CTradeWindows& operator=(const CTradeWindows&) = delete;

    // The first holder made, while it exists; null before and after.
    static CTradeWindows* Bound();

    // Null outside the game.
    CTradeWindow* GetTradeWindow() const { return m_pTradeWindow.get(); }

    // Hides the trade window (0) or shows it; its open state; a trade runs; the game main shows the
    // trade layout. Nothing outside the game.
    void CloseTradeWindow(int shown);
    int IsTradeWindowOpen() const;
    BOOL IsTradeInProgress() const;
    BOOL IsTradeLayout() const;

    // Made after the game main's windows into the list given (none in a test without an interface
    // manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CTradeWindow> m_pTradeWindow;
    CWindowList* m_pWindowList = nullptr;
    // Restored once until invalidated, as the game main's own windows.
    int m_bRestored = 0;
};
