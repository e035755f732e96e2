// The memory report of a running client: where the process's memory goes, owner by owner, so that
// a local run's figures in the field can be read and compared.
#include "app/ClientFrame.h"

#include "data/GameData.h"
#include "platform/Clock.h"
#include "platform/D3D9Control.h"
#include "platform/DirectSound.h"
#include "platform/MemoryReport.h"

#include <cstdio>
#include <cstdlib>

void CClientFrame::ReportMemoryWhenAsked()
{
    static const double seconds = []
    {
        const char* value = std::getenv("ORV_MEMORY_REPORT");
        return value ? std::atof(value) : 0.0;
    }();
    // The loading thread makes resources and archives while it runs; they are counted after it.
    if (seconds <= 0 || m_App.IsMapLoadRunning()) return;
    const DWORD now = timeGetTime();
    if (m_dwLastMemoryReport && now - m_dwLastMemoryReport < DWORD(seconds * 1000)) return;
    m_dwLastMemoryReport = now;

    orv::MemoryOwners owners;
    orv::CountDeviceMemory(Device(), owners);
    CGameData::CountMemory(owners);
    CountSoundMemory(owners);
    orv::CountProcessMemory(owners);
    std::fprintf(stderr, "game state %d, %s", m_App.GetGameState(), orv::FormatMemoryReport(owners).c_str());
    std::fflush(stderr);
}
