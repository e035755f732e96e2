// The state messages of the own craft that the servers confirm or act on: landing, landing done,
// take-off, collision damage and leaving formation flight. Positions go as whole parts, cut to
// 16 bits.

#include "world/MyGear.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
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

#pragma pack(push, 1)
struct GEAR_POSITION
{
    uint16_t Type;
    uint16_t ClientIndex;
    int16_t Position[3];
};
struct GEAR_LANDING_DONE
{
    uint16_t Type;
    int16_t Position[3];
};
struct GEAR_COLLISION
{
    uint16_t Type;
    uint16_t Detail;
    int16_t Speed;
    uint8_t Kind;
    uint8_t Unused;
};
#pragma pack(pop)
static_assert(sizeof(GEAR_POSITION) == 10 && sizeof(GEAR_LANDING_DONE) == 8);
static_assert(sizeof(GEAR_COLLISION) == 8);

void FillPosition(int16_t (&out)[3], const D3DXVECTOR3& position)
{
    out[0] = mygear::Whole16(position.x);
    out[1] = mygear::Whole16(position.y);
    out[2] = mygear::Whole16(position.z);
}
} // namespace

void CMyGear::SendGearMessage(int type, int value1, int)
{
    switch (type)
    {
    case T_FC_MOVE_LANDING: {
        GEAR_POSITION message{T_FC_MOVE_LANDING, m_Pilot.ClientIndex(), {}};
        FillPosition(message.Position, m_vPos);
        mygear::WriteField(&message, sizeof(message));
        break;
    }
    case T_FC_MOVE_LANDING_DONE: {
        GEAR_LANDING_DONE message{T_FC_MOVE_LANDING_DONE, {}};
        FillPosition(message.Position, m_vPos);
        mygear::WriteField(&message, sizeof(message));
        m_nSteeringMode = 0;
        ChangeBodyCondition(BODYCON_LANDED, 0);
        if (g_fBattleCooldown <= 5.0f) g_fBattleCooldown = 5.0f;
        mygear::StopSound(kLandingBeginSound);
        mygear::PlaySoundAt(kLandedSound, m_vPos);
        break;
    }
    case T_FC_MOVE_TAKEOFF: {
        m_bTaxiRunning = 0;
        GEAR_POSITION message{T_FC_MOVE_TAKEOFF, m_Pilot.ClientIndex(), {}};
        FillPosition(message.Position, m_vPos);
        mygear::WriteField(&message, sizeof(message));
        m_nSteeringMode = 1;
        if (IInterfaceManager* ui = faces::InterfaceManager(); GetAppGameState() == GAME_STATE_SHOP && ui)
            if (ICityWindow* city = ui->GetCityWindow()) city->CloseBuilding(kCloseBuildingForTakeoff);
        mygear::PlaySoundAt(kTakeoffSound, m_vPos);
        break;
    }
    case T_FC_CHARACTER_APPLY_COLLISION_DAMAGE: {
        const GEAR_COLLISION message{T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 0,
                                     mygear::Whole16(m_fSpeed - m_fPitchDrag), static_cast<uint8_t>(value1),
                                     0};
        mygear::WriteField(&message, sizeof(message));
        break;
    }
    case T_IC_PARTY_CANCEL_FLIGHT_POSITION: {
        IMRequests::Write(g_pIMSocketManager, IMRequests::PartyCancelFlightPosition(GetCharacterUniqueNumber()));
        break;
    }
    default:
        break;
    }
}
