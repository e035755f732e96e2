#pragma once
// What a player sees and reaches in the sample field: the monsters in view, the buttons of an open
// message box, and the pilot's own gun.

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "data/Item.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/RadarWindow.h"
#include "world/AttackManager.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>

namespace field_play
{
// A live monster the scene drew this frame whose screen point lies inside the window; null when
// none is in view.
inline CMonsterUnit* MonsterInView(int width, int height)
{
    if (!g_pScene) return nullptr;
    for (CUnit* unit : g_pScene->m_VisibleMonsters)
    {
        auto* monster = static_cast<CMonsterUnit*>(unit);
        if (!monster->m_bAlive || monster->IsDeadState() == 1) continue;
        if (monster->m_nScreenX >= 0 && monster->m_nScreenX < width && monster->m_nScreenY >= 0 &&
            monster->m_nScreenY < height)
            return monster;
    }
    return nullptr;
}

// A monster's gun shot in flight, as the scene draws it.
inline bool MonsterShotInFlight()
{
    if (!g_pScene || !g_pScene->m_pWeaponObjects) return false;
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_GUN_SHOT)
            if (const CUnit* owner = static_cast<CEffectNode*>(node)->GetOwner(); owner && owner->m_nType == UNIT_TYPE_MONSTER)
                return true;
    return false;
}

// The monsters and other craft the radar shows now: live units that moved, inside its disc.
inline int RadarContacts()
{
    const auto* radar = g_pGameMain ? dynamic_cast<const CRadarWindow*>(g_pGameMain->RadarWindow()) : nullptr;
    if (!radar || !g_pScene || !g_pMyGear) return 0;
    int shown = 0;
    CRadarWindow::CONTACT contact;
    for (const auto& [index, monster] : g_pScene->m_Monsters)
        shown += monster->IsDeadState() == 0 && radar->PlaceContact(g_pMyGear->GetPosition(), monster->m_vPos, radar->ShownRange(), contact);
    for (const auto& [index, craft] : g_pScene->m_OtherGears)
        shown += craft->m_bMoveReceived == 1 && radar->PlaceContact(g_pMyGear->GetPosition(), craft->m_vPos, radar->ShownRange(), contact);
    return shown;
}

// The OK (or cancel) button's middle of the open box of that type; {-1, -1} while none is open.
inline POINT BoxButton(int type, bool cancel = false)
{
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    POINT at{-1, -1};
    if (boxes && boxes->HasBox(type))
        boxes->ForEachBox(type,
                          [&](CMessageBox& box)
                          {
                              const int middle = box.m_nX + box.m_nWidth / 2;
                              const int offset = box.HasTwoButtons() ? (cancel ? 23 : -23) : 0;
                              at = {middle + offset, box.m_nY + box.m_nHeight - 27};
                          });
    return at;
}

// The rounds left in the pilot's gun, as its weapon gauge shows them; -1 without a gun.
inline int GunRounds()
{
    const CAttackManager* gun = g_pMyGear ? g_pMyGear->GetPrimaryAttack() : nullptr;
    return gun && gun->m_pItem ? gun->m_pItem->CurrentCount : -1;
}
} // namespace field_play
