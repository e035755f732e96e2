// The application's world between games: a game end or a server change rebuilds it, and the
// marks of the targets and the select scene go with it.
#include "app/ClientApplication.h"

#include "data/InfoDumper.h"
#include "engine/EffectManager.h"
#include "engine/ModelSet.h"
#include "faces/SelectWindow.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
// Lines leave the list the way every other node does: marked dead, then gone on its tick.
void EmptyList(CSceneNode* list)
{
    if (!list) return;
    for (CSceneNode* node = list->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
    list->Tick();
}
} // namespace

void CClientApplication::ResetTargetMarks()
{
    for (CSceneNode* node = m_pWorldEffectNode ? m_pWorldEffectNode->m_pChild : nullptr; node;
         node = node->m_pNext)
        node->m_bAlive = 0;
}

void CClientApplication::RebuildWorld(bool createOwnCraft)
{
    std::lock_guard lock(m_Lock);
    if (m_pInfoDumper) m_pInfoDumper->SetOwnCharacter(nullptr);
    for (CSceneNode* node : {static_cast<CSceneNode*>(m_pMyGear), static_cast<CSceneNode*>(m_pCityPilot)})
    {
        if (!node) continue;
        node->InvalidateDeviceObjects();
        node->DeleteDeviceObjects();
    }
    delete m_pMyGear;
    m_pMyGear = nullptr;
    delete m_pCityPilot;
    m_pCityPilot = nullptr;
    EmptyList(m_pMessageList);
    if (m_pEffectManager) m_pEffectManager->ClearRenderList();
    if (m_pUnitModelSet)
    {
        m_pUnitModelSet->InvalidateDeviceObjects();
        m_pUnitModelSet->DeleteDeviceObjects();
        m_pUnitModelSet->InitDeviceObjects();
        m_pUnitModelSet->RestoreDeviceObjects();
    }
    if (g_pScene)
    {
        g_pScene->InvalidateForMapChange();
        g_pScene->DeleteAllUnits();
    }
    ResetTargetMarks();
    if (m_pWorldEffectNode) m_pWorldEffectNode->Tick();
    if (ISelectWindow* select = faces::SelectWindow()) select->ReattachSlotEffects();
    if (!createOwnCraft) return;
    m_pMyGear = new CMyGear();
    m_pMyGear->InitDeviceObjects();
    m_pMyGear->RestoreDeviceObjects();
    if (m_pInfoDumper) m_pInfoDumper->SetOwnCharacter(&m_pMyGear->Pilot().Record());
    m_pCityPilot = new CCityPilot();
    m_pCityPilot->InitDeviceObjects();
    m_pCityPilot->RestoreDeviceObjects();
}
