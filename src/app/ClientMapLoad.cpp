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
    // Every one of the six starters enters the loading state, as the application's list of them
    // has it, not the warps alone as the loading job's own list says: the frame ticks no world
    // while loading, and a move into or out of the arena left in the field state would tick the
    // units into the grids the job is building.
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
