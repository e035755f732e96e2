#include "windows/hud/GameMain.h"

#include "net/CharacterInfo.h"
#include "world/MyGear.h"

int ShowPrivilegedNotice(const char* text, DWORD, int, void*, void*)
{
    if (!g_pGameMain || !g_pMyGear || (g_pMyGear->m_Character.Race & RACE_PRIVILEGED) == 0) return 0;
    g_pGameMain->m_PrivilegedNotices.emplace_back(text);
    return 1;
}
