// The application's map-loading job: started by the map changes of the server handlers, waited
// for by the field dispatcher and the device release.
#include "app/ClientApplication.h"

#include "engine/EffectManager.h"
#include "engine/MapLoadThread.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"

bool CClientApplication::IsMapLoadRunning() const
{
    return m_pMapLoadThread && m_pMapLoadThread->IsRunning();
}

void CClientApplication::StartMapLoad()
{
    ChangeGameState(GAME_STATE_LOADING);
    // Effect pieces collected from the world left behind must not be drawn into the next.
    if (m_pEffectManager) m_pEffectManager->ClearRenderList();
    // A job still running is waited for: the dispatcher holds the next map change back until the
    // last one has ended, so in practice the old job has finished.
    delete m_pMapLoadThread;
    m_pMapLoadThread = new CMapLoadThread();
    // The job only loads; the field dispatcher enters the map on the main thread when it ends,
    // as the world, the windows and the game state are changed only on that thread.
    m_pHandlers->Connection().ExpectMapLoaded();
    m_pMapLoadThread->Start();
}
