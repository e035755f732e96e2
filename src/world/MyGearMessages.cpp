// The state messages of the own craft that the servers confirm or act on: landing, landing done,
// take-off, collision damage and leaving formation flight. Positions go as whole parts, cut to
// 16 bits.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "net/FieldRequests.h"
#include "net/FieldRequestsCraft.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "faces/InterfaceManager.h"
#include "faces/CityWindows.h"
#include "world/MyGearInternal.h"

#include <cstring>

namespace
{
constexpr int32_t kLandingBeginSound = 67;
constexpr int32_t kLandedSound = 96;
constexpr int32_t kTakeoffSound = 34;
constexpr int kCloseBuildingForTakeoff = 2;
} // namespace

// Sends one state message and makes the local change that belongs to it without waiting for an
// answer. value1 matters only for collision damage, and other types than these do nothing.
void CMyGear::SendGearMessage(int type, int value1, int)
{
    switch (type)
    {
    case T_FC_MOVE_LANDING: {
        mygear::WriteRequest(FieldRequests::MoveLanding(m_Pilot.ClientIndex(), m_vPos));
        break;
    }
    case T_FC_MOVE_LANDING_DONE: {
        // The cast keeps the low 16 bits, so a whole part of -5 travels as 65531.
        const uint16_t position[3] = {static_cast<uint16_t>(mygear::Whole16(m_vPos.x)),
                                      static_cast<uint16_t>(mygear::Whole16(m_vPos.y)),
                                      static_cast<uint16_t>(mygear::Whole16(m_vPos.z))};
        mygear::WriteRequest(FieldRequests::MoveLandingDone(position));
        // Written straight to the field, which leaves the take-off skills as they are;
        // SetSteeringMode would not.
        Landing().m_nSteeringMode = 0;
        ChangeBodyCondition(BODYCON_LANDED, 0);
        // Raises the cooldown to at least 5 and never shortens it: 2 becomes 5, 8 stays 8.
        if (g_fBattleCooldown <= 5.0f) g_fBattleCooldown = 5.0f;
        mygear::StopSound(kLandingBeginSound);
        mygear::PlaySoundAt(kLandedSound, m_vPos);
        break;
    }
    case T_FC_MOVE_TAKEOFF: {
        // Ends a taxi step still running, so that it does not go on once the craft flies.
        Landing().m_bTaxiRunning = 0;
        mygear::WriteRequest(FieldRequests::MoveTakeoff(m_Pilot.ClientIndex(), m_vPos));
        Landing().m_nSteeringMode = 1;
        if (IInterfaceManager* ui = faces::InterfaceManager(); GetAppGameState() == GAME_STATE_SHOP && ui)
            if (ICityWindow* city = ui->GetCityWindow()) city->CloseBuilding(kCloseBuildingForTakeoff);
        mygear::PlaySoundAt(kTakeoffSound, m_vPos);
        break;
    }
    case T_FC_CHARACTER_APPLY_COLLISION_DAMAGE: {
        // The speed sent is net of the pitch drag. value1 is cut to 8 bits, so it has to stay
        // within 0 to 255.
        mygear::WriteRequest(FieldRequests::CharacterApplyCollisionDamage(
            0, Flight().m_fSpeed - Flight().m_fPitchDrag, static_cast<uint8_t>(value1)));
        break;
    }
    case T_IC_PARTY_CANCEL_FLIGHT_POSITION: {
        // Goes out over the IM socket, not to the field server like the others.
        IMRequests::Write(g_pIMSocketManager, IMRequests::PartyCancelFlightPosition(GetCharacterUniqueNumber()));
        break;
    }
    default:
        break;
    }
}
