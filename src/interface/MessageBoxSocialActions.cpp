// The actions of the formation, guild, friend-list and chat-room boxes that need more than one
// message built from the box's values.
#include "interface/MessageBoxActionsInternal.h"

#include "faces/WorldServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/SocialWindows.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstring>
#include <string>

namespace msgbox
{
// While the social windows do not exist, no name counts as rejected.
bool IsRejectedName(const std::string& name)
{
    const ISocialWindows* social = faces::Social();
    return social && social->IsRejectedName(name.c_str());
}

void AddRejectedLine()
{
    AddLine("\\y已添加到黑名单的角色。", kWarningColour);
}

// Walks all other gears and returns the first match, or null for an empty name, a missing scene or
// no match. The pointer is borrowed from the scene, so use it at once and do not keep it.
const COtherGear* FindOtherGearByName(const std::string& name)
{
    if (!g_pScene || name.empty()) return nullptr;
    for (const auto& entry : g_pScene->m_OtherGears)
    {
        const OTHER_GEAR_RECORD& record = entry.second->m_Record;
        // strnlen bounds the read to the field, so a name filling it without a terminator is still
        // copied correctly.
        const std::string other(record.CharacterName, strnlen(record.CharacterName, sizeof(record.CharacterName)));
        if (SameNameIgnoringCase(name, other.c_str())) return entry.second;
    }
    return nullptr;
}

bool IsPlainFileName(const std::string& name)
{
    // Separators and the colon are refused so that the name cannot lead to another folder or
    // drive: mark.bmp passes, a/mark.bmp and c:mark do not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

namespace
{
constexpr int kArenaServerState = 5;
constexpr DWORD kLeaderOnlyColour = 0xFF00FF;

void CloseOtherBoxesOfType(CMessageBox& box, int type)
{
    CMessageBoxManager& manager = *box.GetManager();
    // Counted first and closed afterwards, because CloseBox changes the list being walked. With
    // three boxes of the type open, this one among them, the count is 2, and CloseBox passes over
    // the box whose action is running.
    int others = 0;
    for (const auto& open : manager.GetBoxes())
        if (open.get() != &box && open->m_nType == type) ++others;
    while (others-- > 0) manager.CloseBox(type);
}

// An invitation still open is dropped unanswered: the pilot leads a formation of its own instead.
void CreateFormation(CMessageBox& box)
{
    CloseOtherBoxesOfType(box, 1);
    if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>()) formation->CreateFormation();
}

// Open boxes of type 0, which would create a formation, go before the join, and the remaining
// invitations after it. This box is left out of both sweeps, so its values stay readable
// throughout.
void JoinFormation(CMessageBox& box)
{
    CloseOtherBoxesOfType(box, 0);
    if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
        formation->JoinFormation(0, box.m_dwExtra1, box.m_dwExtra2);
    CloseOtherBoxesOfType(box, 1);
}

void InviteIntoFormation(CMessageBox& box)
{
    if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
        formation->SendInvite(TypedName(box));
}

// The typed password goes to the formation window, which joins the formation selected in its list.
void JoinListedFormation(CMessageBox& box)
{
    if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
        formation->JoinSelectedFree(TypedName(box).c_str());
}

void LeaveChatRoom(CMessageBox&)
{
    Deliver(IM_SEND,
            IMRequests::ChatRoomLeave(faces::Social() ? faces::Social()->GetCurrentChatRoom() : 0u, Own()));
}

// The opponent must be a gear in the current scene, since the request carries its client index and
// no name. The arena and option refusals are reported even when nobody matches; an unmatched name
// on its own ends silently.
void RequestFormationBattle(CMessageBox& box)
{
    const std::string name = TypedName(box);
    const COtherGear* match = FindOtherGearByName(name);
    if (GetAppArenaState() == kArenaServerState)
    {
        AddLine("无法在阿雷纳使用。", kWarningColour);
        return;
    }
    if (match && IsRejectedName(name))
    {
        AddRejectedLine();
        return;
    }
    if (!GetAppOption(1))
    {
        AddLine("编队战斗已屏蔽。", kWarningColour);
        return;
    }
    if (!match) return;
    Deliver(FIELD_WRITE, FieldRequests::RequestRequest(match->GetClientIndex(), {}, 5));
    if (ISocialWindows* social = faces::Social()) social->SetFormationRequestState(0);
}

// Unlike the formation request, this one sends the typed name with index 0, so the opponent need
// not be in the scene.
void RequestGuildBattle(CMessageBox& box)
{
    const std::string name = TypedName(box);
    if (GetAppArenaState() == kArenaServerState)
    {
        AddLine("无法在阿雷纳使用。", kWarningColour);
        return;
    }
    if (!GetAppOption(2))
    {
        AddLine("军团战斗已屏蔽。", kWarningColour);
        return;
    }
    const CHARACTER_INFO* own = Own();
    const IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
    const uint32_t leader = guild ? guild->GetLeaderNumber() : 0;
    // A leader number of 0 counts as unknown. Without own data, a guild or a known leader the
    // request is dropped silently, before the leader comparison could give a misleading line.
    if (!own || own->GuildUniqueNumber == 0 || leader == 0) return;
    if (leader != own->CharacterUniqueNumber)
    {
        AddLine("军团战只能军团团长申请", kLeaderOnlyColour);
        return;
    }
    if (IsRejectedName(name))
    {
        AddRejectedLine();
        return;
    }
    // Tested last, so an empty name still brings up the arena, option and leader lines first.
    if (name.empty()) return;
    Deliver(FIELD_SEND, FieldRequests::RequestRequest(0, name, 6));
}

void LoadGuildMark(CMessageBox& box)
{
    const std::string name = box.GetTypedText();
    if (!IsPlainFileName(name))
    {
        AddLine("文件名错误", kWarningColour);
        return;
    }
    if (IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>()) guild->LoadGuildMark(name);
}

void AddInserterAsFriend(CMessageBox&)
{
    IFriendListWindow* friends = faces::Window<&ISocialWindows::FriendListWindow>();
    // Held as a separate string, so the name outlives the clearing below.
    const std::string inserter = friends ? friends->GetInserterName() : std::string();
    // Cut to one character less than kNameSize, which leaves room for the terminator in a field of
    // that size.
    Deliver(IM_SEND, IMRequests::FriendListInsert(inserter.substr(0, kNameSize - 1).c_str()));
    if (friends) friends->ClearInserterName();
}

// Same row layout as the other action table: type, confirming action, refusing action. No type
// here acts on refusal. The sweeps in CreateFormation and JoinFormation rely on 0 and 1 being
// their own types, so these numbers must change together.
const CUSTOM_ACTION kSocialActions[] = {
    {0, CreateFormation, nullptr},
    {1, JoinFormation, nullptr},
    {7, InviteIntoFormation, nullptr},
    {10, LoadGuildMark, nullptr},
    {121, JoinListedFormation, nullptr},
    {124, LeaveChatRoom, nullptr},
    {126, RequestFormationBattle, nullptr},
    {127, RequestGuildBattle, nullptr},
    {132, AddInserterAsFriend, nullptr},
};
} // namespace

std::span<const CUSTOM_ACTION> SocialBoxActions()
{
    return kSocialActions;
}
} // namespace msgbox
