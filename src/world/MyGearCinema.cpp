// Cinema flights of the own craft.
// Least form until the cinema flights are built: paths are made and placed, a running path is
// advanced until it ends; no event cinema is skipped and no quest map asked for. The game end's
// landing and an image sequence's object event are only recorded.

#include "world/MyGear.h"

#include "engine/CinemaPath.h"
#include "engine/Scene.h"
#include "world/MyGearInternal.h"

#include <cstdio>

using namespace mygear;

namespace
{
CCinemaPath* MakePath(int number, const D3DXVECTOR3& origin, const D3DXVECTOR3& forward, const D3DXVECTOR3& up)
{
    if (!g_pScene) return nullptr;
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    CCinemaPath* path = g_pScene->CreateCinemaPath(name, 1);
    if (!path) return nullptr;
    CINEMA_POINT placement{origin, Unit(forward), up, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 100.0f, 1.0f};
    path->Transform(placement, 1);
    return path;
}
} // namespace

int CMyGear::StartWarpCinema(int number, int useOwnUp)
{
    const D3DXVECTOR3 origin(m_matWorld._41, m_matWorld._42, m_matWorld._43);
    const D3DXVECTOR3 forward(-m_matWorld._31, -m_matWorld._32, -m_matWorld._33);
    const D3DXVECTOR3 up = useOwnUp == 1 ? D3DXVECTOR3(m_matWorld._21, m_matWorld._22, m_matWorld._23)
                                         : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    m_pWarpCinema.reset(MakePath(number, origin, forward, up));
    return m_pWarpCinema ? 1 : 0;
}

int CMyGear::StartLandingCinema(int number)
{
    const D3DXVECTOR3 h = Unit(D3DXVECTOR3(m_vForward.x, 0.0f, m_vForward.z));
    const D3DXVECTOR3 origin(m_vPos.x - 100.0f * h.x, m_vPos.y + 100.0f, m_vPos.z - 100.0f * h.z);
    m_pLandingCinema.reset(MakePath(number, origin, h, D3DXVECTOR3(0.0f, 1.0f, 0.0f)));
    m_bLandingCinema = m_pLandingCinema ? 1 : 0;
    return m_bLandingCinema;
}

int CMyGear::StartSkillCinema(int number)
{
    m_bSkillCinema = 1;
    const int started = StartWarpCinema(number, 1);
    m_nEventCinema = started ? number : 0;
    m_bCinema = started;
    return started;
}

void CMyGear::UpdateCinemaMove(float elapsed)
{
    if (m_pWarpCinema && m_pWarpCinema->Tick(elapsed)) StopCinema();
}

void CMyGear::StopCinema()
{
    if (m_bLandingCinema && m_nUnitState == UNIT_STATE_DYING) return;
    m_nEventCinema = 0;
    m_fBankAngle = 0.0f;
    CenterCursor();
    m_bCinema = 0;
    m_pWarpCinema.reset();
    m_pLandingCinema.reset();
    m_bSkillCinema = 0;
    m_bLandingCinema = 0;
}

int CMyGear::SkipEventCinema()
{
    return 0;
}

int CMyGear::SendQuestMapMove()
{
    return 0;
}

int CMyGear::StartLandingCinema()
{
    ++m_nLandingCinemaTries;
    return m_bLandingCinemaStarts;
}

void CMyGear::SendObjectEventRequest(int32_t eventNumber)
{
    m_nObjectEventSent = eventNumber;
}
