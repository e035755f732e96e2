/*
 * Lets scene code read the own craft's map number and position null-safely.
 */
#include "engine/OwnCraft.h"

#include "world/MyGear.h"

uint16_t OwnCraftMapNumber()
{
    return g_pMyGear ? g_pMyGear->m_Character.MapIndex : 0;
}

D3DXVECTOR3 OwnCraftPosition()
{
    return g_pMyGear ? D3DXVECTOR3(g_pMyGear->m_vPos) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}
