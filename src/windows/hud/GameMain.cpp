#include "windows/hud/GameMain.h"

#include "net/CharacterInfo.h"
#include "world/MyGear.h"

int ShowPrivilegedNotice(const char* text, DWORD colour, int kind, void*, void*)
{
    if (!g_pGameMain || !g_pMyGear || (g_pMyGear->m_Character.Race & RACE_PRIVILEGED) == 0) return 0;
    g_pGameMain->ShowPrivilegedNotice(text, colour, kind);
    return 1;
}
