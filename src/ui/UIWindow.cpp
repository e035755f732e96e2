/*
 * Gives windows their defaults: a borrowed archive, a name lookup that tolerates having none, and
 * messages left unconsumed.
 */
#include "ui/UIWindow.h"

#include "data/GameData.h"

CGameData* CUIWindow::SetGameData(CGameData* archive)
{
    m_pGameData = archive;
    return archive;
}

CGameDataEntry* CUIWindow::FindImage(std::string_view name) const
{
    return m_pGameData ? m_pGameData->Find(name) : nullptr;
}

int CUIWindow::WndProc(UINT, WPARAM, LPARAM)
{
    return UI_MESSAGE_NOT_CONSUMED;
}

int CUIWindow::PointInRect(int x, int y, int left, int top, int width, int height)
{
    // With left 10 and width 5, x from 11 to 14 is inside; 10 and 15 are not.
    return left < x && x < left + width && top < y && y < top + height ? 1 : 0;
}
