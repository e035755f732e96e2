// The one-to-one duel between two pilots: the server drives every step, the client shows it and
// answers the boxes.
#include "handlers/DuelHandlers.h"

#include "faces/WorldServices.h"
#include "core/FormatText.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "interface/MessageBox.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
// Marks the boxes that ask about a duel request. The reject handler finds the open ones by this
// same number.
constexpr int kDuelRequestBox = 33;
constexpr int kSurrenderBox = 35;
constexpr uint32_t kRefusedColour = 0xFFB4FF;
constexpr uint32_t kDuelLineColour = 0x82FF85;
constexpr uint32_t kDuelColour = 0xA6B843;
constexpr int kDuelOption = 0;
constexpr float kDuelBattleCooldown = 20.0f;

// Reads the index that opens the duel messages. The index is written even when the body does not
// fit, so callers must test the result before using it.
bool ReadOpponent(MessageBody body, const char* type, uint16_t& index)
{
    orv::ByteReader reader(body);
    index = reader.read<uint16_t>();
    return field_units::BodyFits(reader, type);
}

void SendDuelRefusal(uint16_t requester)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::BattleRejectRequestP2PPK(requester));
}

// strnlen stops at the end of the array, so a name that fills the whole field without a terminator
// is still read within bounds. The result is a copy and does not depend on the gear staying alive.
std::string PilotNameOf(const COtherGear& gear)
{
    return std::string(gear.m_Record.CharacterName, strnlen(gear.m_Record.CharacterName, sizeof(gear.m_Record.CharacterName)));
}

// Whether the player takes duel requests: not from a rejected name, not with the option off, not
// after "/拒绝决斗".
bool TakesDuelFrom(const CHandlerGroup& group, const char* name)
{
    // A missing window never refuses: without a reject list no name is blocked, and without a chat
    // window the duel counts as accepted. Only the option can refuse on its own.
    if (const IRejectListWindow* rejects = faces::Window<&ISocialWindows::RejectListWindow>();
        rejects && rejects->Contains(name))
        return false;
    if (!group.App().GetOption(kDuelOption)) return false;
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    return !(chat && !chat->IsDuelAccepted());
}
} // namespace

void CDuelHandlers::FieldSocketBattleRequestP2pPkOK(MessageBody body)
{
    uint16_t requester;
    if (!ReadOpponent(body, "T_FC_BATTLE_REQUEST_P2P_PK_OK", requester)) return;
    COtherGear* gear = field_units::FindOtherGear(requester);
    if (!gear) return;
    const std::string name = PilotNameOf(*gear);
    if (!TakesDuelFrom(*this, name.c_str()))
    {
        // The requester gets the refusal at once and no box opens, so nothing is left for the
        // reject handler to answer later.
        SendDuelRefusal(requester);
        AddSystemLine(*this, orv::Format("\\y拒绝决斗状态 \\y%s的战斗已拒绝", name.c_str()).c_str(),
                      kRefusedColour);
        return;
    }
    const std::string text = "要和" + name + "决斗吗?";
    // The requester's index travels with the box; the reject handler takes it back from m_nParam1
    // to address its refusal.
    if (IMessageBoxes* boxes = handler_windows::GameBoxes())
        boxes->AddMessageBox(text.c_str(), kDuelRequestBox, requester, 0, 0, 0, 0, name.c_str());
    // Raises the cooldown to at least 20 and never shortens it: 5 becomes 20, while 35 stays 35.
    g_fBattleCooldown = std::max(g_fBattleCooldown, kDuelBattleCooldown);
    if (ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>())
        community->SendGetUserInfo(gear->m_Record.CharacterUniqueNumber);
}

void CDuelHandlers::FieldSocketBattleAcceptRequestP2pPkOK(MessageBody body)
{
    uint16_t opponent;
    if (!ReadOpponent(body, "T_FC_BATTLE_ACCEPT_REQUEST_P2P_PK_OK", opponent) || !g_pMyGear) return;
    COtherGear* gear = field_units::FindOtherGear(opponent);
    // Checked before any flag is set, so the own gear does not enter the duel state without an
    // opponent.
    if (!gear)
    {
        AddSystemLine(*this, "对方取消决斗", kDuelLineColour);
        return;
    }
    // Both gears carry the flag, and the opponent becomes lock-on and primary target.
    // FieldSocketBattleEndP2pPk undoes these four settings.
    gear->SetStateFlag(UNIT_FLAG_DUEL, 1);
    g_pMyGear->SetStateFlag(UNIT_FLAG_DUEL, 1);
    g_pMyGear->SetLockOnIndex(opponent);
    g_pMyGear->Targeting().GetPrimaryTarget().Set(gear);
    AddSystemLine(*this, "决斗已开始", kDuelLineColour);
}

// The index read here only proves that the body fits. The boxes are handled whoever sent them.
void CDuelHandlers::FieldSocketBattleRejectRequestP2pPkOK(MessageBody body)
{
    uint16_t opponent;
    if (!ReadOpponent(body, "T_FC_BATTLE_REJECT_REQUEST_P2P_PK_OK", opponent)) return;
    AddSystemLine(*this, "对方取消决斗", kDuelColour);
    IMessageBoxes* open = handler_windows::GameBoxes();
    if (!open) return;
    // Every open request box answers as refused, then goes.
    IMessageBoxes& boxes = *open;
    // The refusals go out before any box closes, because the requester's index is held in the box
    // itself. Boxes from pilots 12 and 40 send two refusals.
    boxes.ForEachBox(kDuelRequestBox,
                     [](CMessageBox& box)
                     {
                         SendDuelRefusal(static_cast<uint16_t>(box.m_nParam1));
                         box.m_nParam1 = 0;
                     });
    // HasBox alone would loop forever on a box that does not close, so a pass that leaves the
    // total unchanged ends the loop.
    while (boxes.HasBox(kDuelRequestBox))
    {
        const size_t before = boxes.CountBoxes();
        boxes.CloseBox(kDuelRequestBox);
        if (boxes.CountBoxes() == before) break; // a box busy with its own action stays
    }
}

void CDuelHandlers::FieldSocketBattleSurrenderP2pPkOK(MessageBody body)
{
    uint16_t opponent;
    if (!ReadOpponent(body, "T_FC_BATTLE_SURRENDER_P2P_PK_OK", opponent)) return;
    AddSystemLine(*this, "对方申请投降", kDuelColour);
    COtherGear* gear = field_units::FindOtherGear(opponent);
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    // The line above appears even for an unknown opponent; the box needs the gear for the pilot's
    // name.
    if (!gear || !boxes) return;
    const std::string name = PilotNameOf(*gear);
    boxes->AddMessageBox(orv::Format("要接受%s的投降吗", name.c_str()).c_str(), kSurrenderBox, opponent, 0, 0, 0,
                         0, name.c_str());
}

// Only reports the refusal. The duel flags and the target stay as they are until the end message
// arrives.
void CDuelHandlers::FieldSocketBattleRejectSurrenderP2pPkOK(MessageBody body)
{
    uint16_t opponent;
    if (ReadOpponent(body, "T_FC_BATTLE_REJECT_SURRENDER_P2P_PK_OK", opponent))
        AddSystemLine(*this, "对方已拒绝投降", kDuelColour);
}

void CDuelHandlers::FieldSocketBattleEndP2pPk(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto opponent = reader.read<uint16_t>();
    const auto result = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_END_P2P_PK") || !g_pMyGear) return;
    static constexpr const char* kResults[] = {"[胜利]", "[失败]", "[无胜负]", "[决斗结束]"};
    // The result indexes the texts: 0 is the win, 1 the loss. A value of 4 or more prints nothing,
    // yet the duel is still cleared below.
    if (result < std::size(kResults)) AddSystemLine(*this, kResults[result], kDuelColour);
    // The own state is cleared before the opponent is looked up, so the duel ends here even when
    // that gear is already gone.
    g_pMyGear->SetStateFlag(UNIT_FLAG_DUEL, 0);
    g_pMyGear->SetLockOnIndex(0);
    COtherGear* gear = field_units::FindOtherGear(opponent);
    if (!gear) return;
    gear->SetStateFlag(UNIT_FLAG_DUEL, 0);
    // The player may have picked another target meanwhile; only a target that is still the
    // opponent is cleared.
    if (g_pMyGear->Targeting().GetPrimaryTarget().Is(gear)) g_pMyGear->Targeting().GetPrimaryTarget().Clear();
}
