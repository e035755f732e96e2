// The field server's game-end notice: another pilot or a monster leaves, or the own pilot's game
// ends and the client returns to the select screen (or quits).
#include "app/ClientApplication.h"

#include "core/ByteReader.h"
#include "data/InfoDumper.h"
#include "data/QuestManager.h"
#include "engine/EffectManager.h"
#include "engine/ModelSet.h"
#include "handlers/ArenaManager.h"
#include "handlers/FieldUnits.h"
#include "platform/Messages.h"
#include "ui/Interface.h"
#include "ui/LoadingScreen.h"
#include "ui/MessageList.h"
#include "windows/hud/FadingImageOverlay.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
constexpr DWORD kShopEndColour = 0xFFF6;

// Lines leave the list the way every other node does: marked dead, then gone on its tick.
void EmptyList(CSceneNode* list)
{
    if (!list) return;
    for (CSceneNode* node = list->m_pChild; node; node = node->m_pNext) node->m_bAlive = 0;
    list->Tick();
}
} // namespace

void CClientApplication::FieldSocketCharacterGameendOK(UINT windowMessage, MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t index = reader.read<uint16_t>();
    const CHARACTER_INFO* ownRecord =
        windowMessage == WM_ARENA_FIELD_SOCKET_NOTIFY ? GetArenaCharacter() : GetMainServerCharacter();
    const uint16_t ownIndex = ownRecord ? ownRecord->ClientIndex : 0;

    if (index != ownIndex)
    {
        if (index >= field_units::FIRST_MONSTER_INDEX)
        {
            if (g_pScene) g_pScene->RemoveMonster(index);
            return;
        }
        if (g_pScene) g_pScene->RemovePendingByIndex(index);
        if (g_pMyGear)
            for (UNIT_LINK* target : {&g_pMyGear->m_PrimaryTarget, &g_pMyGear->m_SecondaryTarget})
                if (target->Index == index) target->Clear();
        if (g_pCityPilot && g_pCityPilot->m_nVisitedClientIndex == index && m_pInterface)
        {
            m_pInterface->OpenSpecialItemWindow(1);
            if (m_pMessageList)
                m_pMessageList->AddMessage("结束个人商店", kShopEndColour, MESSAGE_TYPE_SYSTEM);
        }
        if (g_pMyGear && g_pMyGear->m_nObservedIndex == index)
        {
            g_pMyGear->RestoreSavedStats();
            g_pMyGear->EndObserve();
        }
        if (g_pScene) g_pScene->RemoveOtherGear(index);
        return;
    }

    // The closing sequence and the server's shutdown quit after the game end as well.
    const bool quitting = m_bQuitAfterGameEnd || m_bClosingSequence || m_bEndAfterLanding;
    m_bRequestEnable = TRUE;
    m_bCityMode = FALSE;
    if (m_pQuestManager) m_pQuestManager->ClearCharacterQuests();
    if (m_pInterface)
    {
        if (g_pCharacterSelectWindow && g_pCharacterSelectWindow->m_pSelectScene)
            g_pCharacterSelectWindow->m_pSelectScene->ArrangeSlots(3);
        m_pInterface->InvalidateCityWindow();
        m_pInterface->DeleteCityWindow();
        m_pInterface->InvalidateGameWindows();
        m_pInterface->DeleteGameWindows(0);
        if (!quitting)
        {
            m_pInterface->RestoreSelectWindow();
            if (g_pCharacterSelectWindow) g_pCharacterSelectWindow->RequestCharacter();
        }
    }
    if (m_pd3dDevice) m_pd3dDevice->EvictManagedResources();
    RebuildWorld(!quitting);
    if (!quitting && m_pInterface && m_pInterface->GetLoadingScreen()) m_pInterface->GetLoadingScreen()->SetProgressFlag(0);
    SendVoiceQuit();
    m_nVoiceCallState = 0;
    ClearChatInput();
    m_bGuildLoaded = FALSE;
    m_bGameEntered = FALSE;
    if (quitting)
    {
        if (m_pFadingOverlay)
        {
            m_pFadingOverlay->m_bRunning = FALSE;
            m_pFadingOverlay->m_bDone = TRUE;
        }
        ChangeGameState(GAME_STATE_QUIT);
        return;
    }
    ChangeGameState(GAME_STATE_SELECT);
    AbortArenaConnect();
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
    if (g_pCharacterSelectWindow && g_pCharacterSelectWindow->m_pSelectScene)
        g_pCharacterSelectWindow->m_pSelectScene->m_bEffectsAttached = 0;
    if (!createOwnCraft) return;
    m_pMyGear = new CMyGear();
    m_pMyGear->InitDeviceObjects();
    m_pMyGear->RestoreDeviceObjects();
    if (m_pInfoDumper) m_pInfoDumper->SetOwnCharacter(&m_pMyGear->m_Character);
    m_pCityPilot = new CCityPilot();
    m_pCityPilot->InitDeviceObjects();
    m_pCityPilot->RestoreDeviceObjects();
}
