// The actions of the box types. Boxes whose action is one message built from the box's own values,
// or one call into a window, are rows of kMessageActions; the others have their own functions in
// kCustomActions. Windows are reached through their faces.
#include "interface/MessageBoxActions.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/SelectWindow.h"
#include "faces/HandlerServices.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/WorldRankManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "interface/MessageBoxActionsInternal.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "ui/MessageList.h"
#include "world/Scene.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/OtherGear.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace msgbox
{
// Appends a fixed-width text field: the body grows by size zero bytes and at most size - 1 bytes
// of the name are copied in, so the field's last byte stays zero. With size 17, a 20-byte name
// gives 16 bytes and a terminator, and a 3-byte name is followed by 14 zeros. size must be at
// least 1, because size - 1 would wrap round for 0.
void PutName(std::vector<uint8_t>& body, const std::string& name, size_t size)
{
    // The field's start is kept as an offset, since the resize may move the vector's storage and
    // leave an earlier pointer dangling.
    const size_t at = body.size();
    body.resize(at + size, 0);
    std::memcpy(body.data() + at, name.data(), std::min(name.size(), size - 1));
}

// The one place that turns a row's route into a socket manager and a way of sending. ROUTE_NONE
// drops the request.
void Deliver(ROUTE route, const CRequest& request)
{
    switch (route)
    {
    case ROUTE_NONE: break;
    case FIELD_SEND: FieldRequests::Send(g_pFieldSocketManager, request); break;
    case FIELD_WRITE: FieldRequests::Write(g_pFieldSocketManager, request); break;
    case FIELD_WRITE_CHECKED: FieldRequests::WriteChecked(g_pFieldSocketManager, request); break;
    case IM_SEND: IMRequests::Send(g_pIMSocketManager, request); break;
    }
}

// Without a message list the line is dropped silently, so callers need no check of their own.
void AddLine(const char* text, DWORD colour, int lineType)
{
    if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, colour, lineType);
}

// Null while there is no own craft, so callers test the result or fall back to zero values.
const CHARACTER_INFO* Own()
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

// strnlen stops at the field's size, because a name that fills the whole field has no terminator
// to find. Without an own craft the result is empty.
std::string OwnName()
{
    const CHARACTER_INFO* own = Own();
    return own ? std::string(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName))) : "";
}

// Compares byte by byte after a length check. The casts to unsigned char matter: tolower is
// undefined for negative values, which the high bytes of GBK text would be where char is signed.
bool SameNameIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The typed line without its cursor, cut to kNameSize - 1 bytes so that it fits a name field with
// its terminator.
std::string TypedName(const CMessageBox& box)
{
    return box.GetTypedText().substr(0, kNameSize - 1);
}

// Reads the raw line, cursor included: atoi stops at the first character that is not a digit, so
// "250_" gives 250 and a lone "_" gives 0. Negative input becomes 0.
int TypedNumber(const CMessageBox& box)
{
    return std::max(0, std::atoi(box.m_szInput));
}

// Joins the two extras into one 64-bit number, extra2 as the high half: extra2 = 1 with extra1 = 5
// gives 4294967301. The cast has to come before the shift, as shifting a 32-bit value by 32 is
// undefined.
uint64_t BoxUniqueNumber(const CMessageBox& box)
{
    return (static_cast<uint64_t>(box.m_dwExtra2) << 32) | box.m_dwExtra1;
}

// Looks the item up anew on each call instead of keeping a pointer in the box. Null without an
// item store, so callers must check the result.
CItem* BoxItem(const CMessageBox& box)
{
    return g_pItemStore ? g_pItemStore->FindItemByUID(BoxUniqueNumber(box)) : nullptr;
}

void EndTextInput()
{
    SetAppTextInputActive(false);
    AppSetImeMode(0, TRUE);
}

void SetRequestAllowed(bool allowed)
{
    SetAppRequestEnable(allowed);
}

// Builds the request even without an own craft, with 0 for both the index and the character
// number. Any nonzero returnFlag counts as true.
CRequest DeadGameStart(uint32_t returnFlag)
{
    const CHARACTER_INFO* own = Own();
    return FieldRequests::CharacterDeadGameStart(own ? own->ClientIndex : uint16_t{0},
                                                 own ? own->CharacterUniqueNumber : 0u, returnFlag != 0);
}

void LeaveLandingAndStance()
{
    if (!g_pMyGear) return;
    g_pMyGear->Cinema().SetLandingCinema(0);
    // Only skill mode 2 is undone here, its condition effect first and then the mode itself; a
    // craft in another mode keeps it.
    if (g_pMyGear->Flight().GetSkillMode() == 2)
    {
        g_pMyGear->SetConditionEffect(0, kStanceCondition, 0);
        g_pMyGear->Flight().SetSkillMode(0);
    }
}

// The landing cinema and the stance are reset in any case, but the request goes out only while the
// craft's body condition has a kDownCondition bit. A call for a craft that is already up therefore
// sends nothing. Flag 0 revives on the spot, 1 is what ReviveToCity passes.
void Revive(uint32_t returnFlag)
{
    LeaveLandingAndStance();
    if (g_pMyGear && (g_pMyGear->GetBodyCondition() & kDownCondition))
        Deliver(FIELD_WRITE, DeadGameStart(returnFlag));
}

void ReviveWhereDown(CMessageBox&)
{
    Revive(0);
}
} // namespace msgbox

// Lets code without a box end the wait by the same path as cancelling box type 32, so both behave
// alike.
void EndReviveWait()
{
    msgbox::Revive(0);
}

namespace msgbox
{
namespace
{
// The request of a row, built from the box's own values.
using BOX_REQUEST = CRequest (*)(const CMessageBox&);

// One button's work: a message, a window call or both. The defaults make an empty step, so a row
// names only the parts it needs.
struct MESSAGE_STEP
{
    ROUTE route = ROUTE_NONE;
    BOX_REQUEST request = nullptr;
    void (*windowCall)() = nullptr; // the window's own step, after the message
};

// A row covers both buttons of its type. A type listed here is never looked up in the custom
// tables, even when one of its steps is empty.
struct MESSAGE_ACTION
{
    int boxType;
    MESSAGE_STEP confirm;
    MESSAGE_STEP cancel;
};

// This adapter and the ones below take the request builder as a template argument, so each
// instance is an ordinary function that fits BOX_REQUEST and a table row can name it directly.
template <CRequest (*Build)()>
CRequest Plain(const CMessageBox&)
{
    return Build();
}

// The cast keeps param1's bit pattern, so ids above the signed range, stored as negative values,
// come out whole.
template <CRequest (*Build)(uint32_t)>
CRequest WithParam1(const CMessageBox& box)
{
    return Build(static_cast<uint32_t>(box.m_nParam1));
}

// Param1 holds the other pilot's client index.
template <CRequest (*Build)(uint16_t)>
CRequest WithParam1Index(const CMessageBox& box)
{
    // Only the low 16 bits of param1 are sent: 65537 would go out as 1.
    return Build(static_cast<uint16_t>(box.m_nParam1));
}

template <CRequest (*Build)(uint32_t)>
CRequest WithExtra1(const CMessageBox& box)
{
    return Build(box.m_dwExtra1);
}

// The answer to a formation battle (kind 5) or guild war (kind 6) request of the pilot in param1.
template <CRequest (*Build)(uint16_t, uint8_t), uint8_t Kind>
CRequest RequestAnswer(const CMessageBox& box)
{
    return Build(static_cast<uint16_t>(box.m_nParam1), Kind);
}

// Used for both buttons of type 105. Unlike Revive, it neither checks the down condition nor
// resets the landing cinema and the stance.
CRequest StayWhereDown(const CMessageBox&)
{
    return DeadGameStart(0);
}

// The cursor ends the number for atoi, so "500_" pays back 500. A line without digits gives 0, and
// the request is still sent.
CRequest TypedPayback(const CMessageBox& box)
{
    return FieldRequests::InfoExpediencyFundPayback(static_cast<uint32_t>(std::atoi(box.m_szInput)));
}

CRequest OwnCandidacyDeleted(const CMessageBox&)
{
    return FieldRequests::CityPollDeleteLeaderCandidate(Own() ? Own()->CharacterUniqueNumber : 0u);
}

// The two extras travel as separate values here and are not joined into one number. After the
// message, row 114 also takes the first notice off the HUD.
CRequest NoticeDeleted(const CMessageBox& box)
{
    return FieldRequests::EventNotifyMsgDelete(box.m_dwExtra1, box.m_dwExtra2);
}

// Runs after both answers to a duel request (type 33), so that the user info window no longer
// holds the request as pending.
void ClearPendingDuel()
{
    if (IUserInfoWindow* info = faces::Window<&ISocialWindows::UserInfoWindow>()) info->ClearPendingDuel();
}

// The warp check is sent even when there is no own craft; only the cinema step depends on it.
void SetEventStep(CMessageBox&)
{
    if (g_pMyGear) g_pMyGear->Cinema().SetEventStep(2);
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CityCheckWarpState());
}

// A mission master's help: a pilot in a formation leaves it and waits to form the helper's.
void AcceptHelpInvitation(CMessageBox& box)
{
    CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
    // Role 0 is treated as not being in a formation, and then the invitation is answered at once
    // below.
    if (formation && formation->GetOwnRole() != 0)
    {
        // Nothing is sent to the helper yet: the formation window keeps both extras, so that the
        // request can be taken up once the pilot has left.
        formation->SendLeave();
        if (IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>())
        {
            create->SetFormationState(1);
            create->SetHelpRequest(box.m_dwExtra1, box.m_dwExtra2);
        }
        return;
    }
    Deliver(FIELD_SEND, FieldRequests::QuestMissionMasterHelpInvite(box.m_dwExtra1));
}

void RefuseHelpInvitation(CMessageBox& box)
{
    Deliver(FIELD_SEND, FieldRequests::QuestMissionMasterHelpReject(box.m_dwExtra1));
}

void EnterFreeCursorMode(CMessageBox&)
{
    if (g_pMyGear) g_pMyGear->Input().EnterFreeCursorMode();
}

// The message is delivered before the window call, so a window step that clears state cannot
// disturb the request, which is already built. The builder is not called for ROUTE_NONE.
void RunStep(const MESSAGE_STEP& step, const CMessageBox& box)
{
    if (step.route != ROUTE_NONE && step.request) Deliver(step.route, step.request(box));
    if (step.windowCall) step.windowCall();
}

constexpr MESSAGE_STEP kNothing{};

// The window steps of the rows below.
template <auto Accessor, auto Step, auto... Arguments>
void WindowStep()
{
    // Does nothing when the window is not there. The arguments are fixed at compile time, so a
    // step that needs values from the box cannot be written this way.
    if (auto* window = faces::Window<Accessor>()) (window->*Step)(Arguments...);
}

// Written by hand because the call goes to the HUD interface itself, not to one window that
// WindowStep could fetch.
void ShowHelpWindow()
{
    if (IHudWindows* main = faces::Hud()) main->ShowHelpWindow(1);
}

void AskUnlockSecondaryPassword()
{
    if (ICityWindows* city = faces::City()) city->AskUnlockSecondaryPassword();
}

void RemoveFirstNotice()
{
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->RemoveFirstNotice();
}

// Shared by types 94 and 95, which differ in the table only by number.
void ConfirmDeal()
{
    if (IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>()) shop->ConfirmDeal(1);
}

constexpr auto kLeaveFormation =
    WindowStep<&ISocialWindows::FormationWindow, &IFormationWindow::LeaveFormation>;
// Follows a refusal of type 37 as well as of type 45, so the formation window's request state is
// also reset after a refused guild war request.
constexpr auto kFormationRequestEnded =
    WindowStep<&ISocialWindows::FormationWindow, &IFormationWindow::SetRequestState, 1>;
constexpr auto kKickMember =
    WindowStep<&ISocialWindows::CommunityWindow, &ICommunityWindow::KickSelectedMember>;
constexpr auto kTransferLeader =
    WindowStep<&ISocialWindows::CommunityWindow, &ICommunityWindow::TransferLeaderToSelected>;
constexpr auto kCancelApplication =
    WindowStep<&ISocialWindows::CommunityWindow, &ICommunityWindow::CancelGuildApplication>;
constexpr auto kShowInfo = WindowStep<&ISocialWindows::CommunityWindow, &ICommunityWindow::SetInfoSecret, 0>;
constexpr auto kConfirmTrade = WindowStep<&IShopWindows::TradeWindow, &ITradeWindow::ConfirmTrade>;
constexpr auto kDeleteFriend =
    WindowStep<&ISocialWindows::FriendListWindow, &IFriendListWindow::DeleteSelected>;
constexpr auto kDeleteRejected =
    WindowStep<&ISocialWindows::RejectListWindow, &IRejectListWindow::DeleteSelected>;
constexpr auto kRemoveMusic =
    WindowStep<&ICityWindows::MusicPlayerWindow, &IMusicPlayerWindow::RemoveSelected>;
constexpr auto kSendApplication =
    WindowStep<&ISocialWindows::GuildRecruitPages, &IGuildRecruitPages::SendApplication>;

// Box type -> the message its confirmation and its cancellation deliver.
const MESSAGE_ACTION kMessageActions[] = {
    {2, {ROUTE_NONE, nullptr, kKickMember}, kNothing},
    {3, {ROUTE_NONE, nullptr, kLeaveFormation}, kNothing},
    {6, {ROUTE_NONE, nullptr, kTransferLeader}, kNothing},
    {12,
     {IM_SEND, WithParam1<IMRequests::GuildAcceptInvite>},
     {IM_SEND, WithParam1<IMRequests::GuildRejectInvite>}},
    {13, {IM_SEND, WithParam1<IMRequests::GuildBanMember>}, kNothing},
    {14, {IM_SEND, WithParam1<IMRequests::GuildLeave>}, kNothing},
    {15, {FIELD_SEND, WithParam1<FieldRequests::GuildDismember>}, kNothing},
    {16, {IM_SEND, WithParam1<IMRequests::GuildCancelDismember>}, kNothing},
    {19, {ROUTE_NONE, nullptr, kConfirmTrade}, kNothing},
    {25, {FIELD_SEND, WithParam1<FieldRequests::AuctionCancelRegister>}, kNothing},
    {35,
     {FIELD_WRITE, WithParam1Index<FieldRequests::BattleAcceptSurrenderP2PPK>},
     {FIELD_WRITE, WithParam1Index<FieldRequests::BattleRejectSurrenderP2PPK>}},
    {37,
     {FIELD_WRITE, RequestAnswer<FieldRequests::RequestAcceptRequest, 5>},
     {FIELD_WRITE, RequestAnswer<FieldRequests::RequestRejectRequest, 5>, kFormationRequestEnded}},
    {45,
     {FIELD_SEND, RequestAnswer<FieldRequests::RequestAcceptRequest, 6>},
     {FIELD_SEND, RequestAnswer<FieldRequests::RequestRejectRequest, 6>, kFormationRequestEnded}},
    {53, {ROUTE_NONE, nullptr, ShowHelpWindow}, kNothing},
    {59, {ROUTE_NONE, nullptr, kDeleteFriend}, kNothing},
    {61, {ROUTE_NONE, nullptr, kDeleteRejected}, kNothing},
    {70, {FIELD_SEND, Plain<FieldRequests::CityWarBringSumOfTex>}, kNothing},
    {79, {ROUTE_NONE, nullptr, kRemoveMusic}, kNothing},
    {91, {FIELD_WRITE, WithParam1<FieldRequests::EventCallWarpEventRequestAck>}, kNothing},
    {94, {ROUTE_NONE, nullptr, ConfirmDeal}, kNothing},
    {95, {ROUTE_NONE, nullptr, ConfirmDeal}, kNothing},
    {105, {FIELD_WRITE, StayWhereDown}, {FIELD_WRITE, StayWhereDown}},
    {108, {FIELD_WRITE, TypedPayback}, kNothing},
    {109, {ROUTE_NONE, nullptr, AskUnlockSecondaryPassword}, kNothing},
    {111, {FIELD_SEND, OwnCandidacyDeleted}, kNothing},
    {114, {FIELD_SEND, NoticeDeleted, RemoveFirstNotice}, kNothing},
    {118, {IM_SEND, WithParam1<IMRequests::GuildNewCommander>}, kNothing},
    {119, {ROUTE_NONE, nullptr, kSendApplication}, kNothing},
    {120, {ROUTE_NONE, nullptr, kCancelApplication}, kNothing},
    {123,
     {IM_SEND, WithExtra1<IMRequests::ChatRoomAcceptInvite>},
     {IM_SEND, WithExtra1<IMRequests::ChatRoomRejectInvite>}},
    {129, {ROUTE_NONE, nullptr, kShowInfo}, kNothing},
};

// The manager is dereferenced unchecked: actions that open or close other boxes need a box made
// with a real manager.
CMessageBoxManager& BoxManager(const CMessageBox& box)
{
    return *box.GetManager();
}

// Friends (58) and the reject list (60): never the own name, never empty.
void InsertIntoList(const CMessageBox& box, CRequest (*insert)(const char*), const char* ownNameLine,
                    const char* emptyLine, bool checkRejected)
{
    // The name is cut to field size before any test, so the text compared is the text sent. Each
    // refusal adds one line and sends nothing. checkRejected is set for friends only.
    const std::string name = TypedName(box);
    if (SameNameIgnoringCase(name, OwnName().c_str()))
        AddLine(ownNameLine, kHintColour);
    else if (name.empty())
        AddLine(emptyLine, kHintColour);
    else if (checkRejected && IsRejectedName(name))
        AddRejectedLine();
    else
        Deliver(IM_SEND, insert(name.c_str()));
}

// A new guild's name, by the box's own rule: the blanks round it go, then a single character is
// dropped; a name too long is refused before a banned word is named. The guild page's account of
// this box trims the trailing blanks after the one-character test and names banned words first;
// the box's rule holds.
void ProposeGuildName(CMessageBox& box)
{
    std::string name = box.GetTypedText();
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    // A line of blanks alone has no first character, and substr would throw for npos, so that case
    // becomes an empty name. For "  ab " first is 2 and last is 3, which leaves "ab".
    name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    size_t characters = 0;
    // Steps by whole GBK characters, so one two-byte character counts as 1. With none or one, the
    // action ends without a notice.
    for (size_t at = 0; at < name.size(); at += GbkCharSize(name, at)) ++characters;
    if (characters <= 1) return;
    // The filter gets a copy and only its verdict is used, so the name proposed stays as it was
    // typed.
    char filtered[MESSAGE_BOX_TEXT_SIZE];
    std::snprintf(filtered, sizeof(filtered), "%s", name.c_str());
    const bool banned = AppFilterChatText(filtered);
    // This limit counts bytes, unlike the count above: 29 bytes pass, while 15 two-byte characters
    // make 30 and are refused.
    if (name.size() >= 30)
    {
        BoxManager(box).AddMessageBox("飞行军团的名字太长", 39);
        return;
    }
    if (banned)
    {
        BoxManager(box).AddMessageBox("军团名称错误", 39);
        return;
    }
    char question[MESSAGE_BOX_TEXT_SIZE];
    std::snprintf(question, sizeof(question), "要创建名为[%s]军团吗", name.c_str());
    // The trimmed name goes along as the last argument, since the confirming box (135) creates the
    // guild from its own input line.
    BoxManager(box).AddMessageBox(question, 135, 0, 0, 0, 0, 0, name.c_str());
}

// Sends the input line as stored, without GetTypedText, so the line must hold the bare name with
// no cursor behind it.
void CreateGuild(CMessageBox& box)
{
    Deliver(IM_SEND, IMRequests::GuildCreate(box.m_szInput));
}

// Type 80 sends the chosen label's index, -1 without a choice; the last two labels ("回避",
// "护盾") stand in the other order than their attribute codes.
void ResetAttribute(CMessageBox& box)
{
    const int chosen = box.m_nSelectedChoice;
    // Choice 4 is sent as 5 and 5 as 4; 0 to 3 pass unchanged. Without a choice, -1 leaves as
    // 4294967295 after the cast to unsigned.
    const int code = chosen == 4 ? 5 : chosen == 5 ? 4 : chosen;
    const CHARACTER_INFO* own = Own();
    Deliver(FIELD_SEND, FieldRequests::ItemUseEnergy(own ? own->ClientIndex : uint16_t{0}, BoxUniqueNumber(box),
                                                     static_cast<uint32_t>(code)));
}

// Rates from 2 to 100 are accepted, both ends included; anything else adds a line and sends
// nothing.
void SetTaxRate(CMessageBox& box)
{
    const int rate = box.m_nNumber;
    if (rate > 100)
        AddLine("税率太高", kHintColour);
    else if (rate < 2)
        AddLine("最少税率是2%", kHintColour);
    else
    {
        // The rate goes out as a percentage, not a fraction: 5 is sent as 5.0.
        Deliver(FIELD_SEND, FieldRequests::CityWarSetTex(static_cast<float>(rate)));
    }
}

void SetBriefing(CMessageBox& box)
{
    Deliver(FIELD_SEND, FieldRequests::CityWarSetBriefing(box.GetTypedText()));
}

// Types 101 and 102 share this function and differ only in the post, 1 or 2. Without an own craft
// the influence is sent as 0.
void AppointDeputy(CMessageBox& box, uint8_t post)
{
    Deliver(FIELD_WRITE_CHECKED, FieldRequests::CharacterUpdateSubleader(
                                     Own() ? Own()->InfluenceType : uint8_t{0}, post, box.m_szInput));
}

// First of two steps: type 24 opens the price box (47) and hands param1 on, so that
// RegisterConsignment can name the same item.
void AskForConsignmentPrice(CMessageBox& box)
{
    BoxManager(box).AddMessageBox("请输入放到物品寄卖商店的价格[价格:(SPI)]", 47, box.m_nParam1);
}

void RegisterConsignment(CMessageBox& box)
{
    const int price = box.m_nNumber;
    // The smallest price is 1. An empty line leaves the number at 0 and is refused here.
    if (price < 1)
    {
        AddLine("请再次输入拍卖价格", kHintColour);
        return;
    }
    Deliver(FIELD_SEND, FieldRequests::AuctionRegisterItem(static_cast<uint32_t>(box.m_nParam1),
                                                           static_cast<uint32_t>(price)));
}

void AskForNickname(CMessageBox& box)
{
    BoxManager(box).AddMessageBox("昵称可以使用英文自己和数字组合，请输入昵称。", 137);
}

void ChangeNickname(CMessageBox& box)
{
    const std::string nickname = box.GetTypedText();
    // The length is counted in bytes, so 10 letters pass and 11 do not. It is tested before the
    // characters, so six two-byte characters get the line about length, not the one about letters.
    if (nickname.size() >= 11)
    {
        AddLine("\\y昵称不能超过10个字母。", kWarningColour);
        return;
    }
    // The empty test is needed because all_of is true for an empty range. The 0x80 test keeps the
    // rule to ASCII even in a locale where isalnum accepts high bytes.
    const bool valid = !nickname.empty() && std::all_of(nickname.begin(), nickname.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
    });
    if (!valid)
    {
        AddLine("\\y昵称只支持英文和数字组合。", kWarningColour);
        return;
    }
    // The value beside the name identifies the pilot: the own character number.
    if (CWorldRankManager* ranks = GetAppWorldRankManager())
        ranks->RequestChangeNickname(nickname.c_str(), Own() ? static_cast<int32_t>(Own()->CharacterUniqueNumber) : 0);
}

// Types 89 and 90 use this for both buttons, so cancelling them also returns the pilot to the
// city; type 32 revives on the spot when cancelled.
void ReviveToCity(CMessageBox&)
{
    Revive(1);
}

// Runs for both buttons of type 84. Unlike Revive, it sends its message without looking at the
// down condition.
void FuelRanOut(CMessageBox&)
{
    LeaveLandingAndStance();
    FieldRequests::SendTypeOnly(g_pFieldSocketManager, FieldRequests::CharacterWarpByAGearLandingFuelAllIn());
}

void RejectDuel(CMessageBox& box)
{
    Deliver(FIELD_WRITE, FieldRequests::BattleRejectRequestP2PPK(static_cast<uint16_t>(box.m_nParam1)));
    // Cleared only after the refusal has been built from it; the other way round, the message
    // would name client 0.
    box.m_nParam1 = 0;
    ClearPendingDuel();
}

void AcceptDuel(CMessageBox& box)
{
    Deliver(FIELD_WRITE, FieldRequests::BattleAcceptRequestP2PPK(static_cast<uint16_t>(box.m_nParam1)));
    ClearPendingDuel();
}

void ChatRoomInvite(CMessageBox& box)
{
    // A name on the reject list is refused here, before any message reaches the server.
    if (IsRejectedName(TypedName(box)))
    {
        AddRejectedLine();
        return;
    }
    Deliver(IM_SEND, IMRequests::ChatRoomRequestInvite(static_cast<uint32_t>(box.m_nParam1), TypedName(box)));
}

// Takes the whole typed line, not TypedName, so the text is not cut to the size of a name field.
void ChatRoomJoin(CMessageBox& box)
{
    Deliver(IM_SEND,
            IMRequests::ChatRoomJoinLocked(static_cast<uint32_t>(box.m_nParam1), box.GetTypedText()));
}

void GuildInvite(CMessageBox& box)
{
    if (IsRejectedName(TypedName(box)))
    {
        AddRejectedLine();
        return;
    }
    Deliver(IM_SEND, IMRequests::GuildRequestInvite(TypedName(box).c_str()));
}

void AddFriend(CMessageBox& box)
{
    InsertIntoList(box, IMRequests::FriendListInsert, "我能添加自己的角色名为好友",
                   "请输入添加为好友的角色名字", true);
}

// Passes false for the reject list test, so a name that is already on the list is still sent.
void AddRejected(CMessageBox& box)
{
    InsertIntoList(box, IMRequests::RejectListInsert, "不能添加自己的角色名到黑名单",
                   "请输入添加到黑名单的角色名", false);
}

void RefreshBuildingButtons()
{
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->RefreshBuildingButtons();
}

void StartTutorial(CMessageBox& box)
{
    RefreshBuildingButtons();
    // Looks for a second box of type 106 and skips the running one, so CloseBox is called only
    // when there is another to close.
    for (const auto& other : BoxManager(box).GetBoxes())
        if (other.get() != &box && other->m_nType == 106)
        {
            // The loop must end right after this call, because closing a box may change the list
            // being walked.
            BoxManager(box).CloseBox(106);
            break;
        }
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TutorialWarp());
}

// The running box is itself of type 106, so this relies on the manager leaving a box to its caller
// while m_bInAction is set.
void SkipTutorial(CMessageBox& box)
{
    RefreshBuildingButtons();
    BoxManager(box).CloseBox(106);
}

void RejectCreation(CMessageBox&)
{
    if (ISelectWindow* select = faces::SelectWindow()) select->RejectCreation();
}

void LeaveToState12(CMessageBox&)
{
    ChangeAppGameState(12);
}

void StopQuitCountdown(CMessageBox&)
{
    if (IOptionWindow* options = faces::Window<&ICityWindows::OptionWindow>()) options->StopQuitCountdown();
}

// The typed text is copied into a local string so that this copy can be wiped after use. Without a
// select window the function returns before the text is read.
void DeleteCharacter(CMessageBox& box)
{
    ISelectWindow* select = faces::SelectWindow();
    if (!select) return;
    std::string typed = box.GetTypedText();
    // The prompt keeps the slot it was opened for: the carousel may have turned since.
    select->ConfirmDeletePrompt(typed.c_str(), box.m_nParam1);
    // A plain memset just before the string dies could be optimised away; explicit_bzero is not.
    // It must stay after the call above, which still reads the text.
    explicit_bzero(typed.data(), typed.size());
}

void KeepCharacter(CMessageBox&)
{
    if (ISelectWindow* select = faces::SelectWindow()) select->KeepCharacter();
}

// A null entry means that the button does nothing beyond ending the box. No type here also stands
// in kMessageActions, whose row would win.
const CUSTOM_ACTION kCustomActions[] = {
    {43, SetEventStep, nullptr},
    {83, EnterFreeCursorMode, nullptr},
    {130, AcceptHelpInvitation, RefuseHelpInvitation},
    {9, ProposeGuildName, nullptr},
    {11, GuildInvite, nullptr},
    {24, AskForConsignmentPrice, nullptr},
    {32, ReviveToCity, ReviveWhereDown},
    {33, AcceptDuel, RejectDuel},
    {38, DeleteCharacter, KeepCharacter},
    {40, RejectCreation, RejectCreation},
    {41, LeaveToState12, LeaveToState12},
    {47, RegisterConsignment, nullptr},
    {58, AddFriend, nullptr},
    {60, AddRejected, nullptr},
    {66, SetTaxRate, nullptr},
    {69, SetBriefing, nullptr},
    {80, ResetAttribute, nullptr},
    {81, StopQuitCountdown, StopQuitCountdown},
    {84, FuelRanOut, FuelRanOut},
    {89, ReviveToCity, ReviveToCity},
    {90, ReviveToCity, ReviveToCity},
    {101, [](CMessageBox& box) { AppointDeputy(box, 1); }, nullptr},
    {102, [](CMessageBox& box) { AppointDeputy(box, 2); }, nullptr},
    {106, StartTutorial, SkipTutorial},
    {122, ChatRoomInvite, nullptr},
    {125, ChatRoomJoin, nullptr},
    {135, CreateGuild, nullptr},
    {136, AskForNickname, nullptr},
    {137, ChangeNickname, nullptr},
};
} // namespace
} // namespace msgbox

// The first matching row decides, with kMessageActions searched before the custom tables, so a
// second row for the same type further on would never run. A type found in no table does nothing.
void RunMessageBoxAction(CMessageBox& box, int cancel)
{
    for (const msgbox::MESSAGE_ACTION& action : msgbox::kMessageActions)
        if (action.boxType == box.m_nType)
        {
            // The search ends here even for an empty step, so a row with kNothing does not fall
            // through to the custom tables.
            msgbox::RunStep(cancel ? action.cancel : action.confirm, box);
            return;
        }
    // Spans let one loop walk tables of different lengths from several sources. Their order here
    // is the order of precedence.
    for (std::span<const msgbox::CUSTOM_ACTION> table :
         {std::span<const msgbox::CUSTOM_ACTION>(msgbox::kCustomActions), msgbox::ItemBoxActions(),
          msgbox::SocialBoxActions(), msgbox::VoiceBoxActions(), msgbox::OtherBoxActions()})
        for (const msgbox::CUSTOM_ACTION& action : table)
            if (action.boxType == box.m_nType)
            {
                if (msgbox::ACTION_FUNCTION run = cancel ? action.cancel : action.confirm) run(box);
                return;
            }
}

namespace
{
// In screen units, measured from the click to the craft's projected position.
constexpr int kNamePickRadius = 50;
// The boxes that ask for a pilot's name: the formation's and the guild's invitation, the trade.
constexpr int kInviteNameBox = 7;
constexpr int kGuildInviteNameBox = 11;
constexpr int kTradeNameBox = 17;

// The own craft drawn in front of the camera within the pick radius of the click.
bool IsPickedAt(const CUnit& unit, int x, int y)
{
    // A craft that is not in front of the camera can still have screen coordinates near the click,
    // so depth is tested first.
    if (unit.m_nScreenZ <= 0) return false;
    const int dx = unit.m_nScreenX - x, dy = unit.m_nScreenY - y;
    // Comparing squares avoids a square root. The limit itself is outside: an offset of 30 and 40
    // gives 2500, which is not below 2500.
    return dx * dx + dy * dy < kNamePickRadius * kNamePickRadius;
}

// A name as a name box takes it: cut to the name field's bytes on a whole character, and the
// box's cursor.
std::string NameBoxInput(std::string_view name)
{
    char cut[msgbox::kNameSize];
    CopyGbkText(cut, sizeof(cut), name);
    // The cursor comes after the cut, so it takes none of the name's bytes, and GetTypedText can
    // remove it again.
    return std::string(cut) + "_";
}
} // namespace

// input is written only on success, so after a miss the caller still has its former text.
bool PickOtherPilotName(int x, int y, std::string& input)
{
    const COtherGear* picked = g_pScene ? g_pScene->FindNearestOtherGear({x, y}, true) : nullptr;
    if (!picked) return false;
    input = NameBoxInput(FixedFieldText(picked->m_Record.CharacterName));
    return true;
}

bool PickNameForBox(CMessageBox& box, int mx, int my)
{
    // The formation's invitation (7), the guild's invitation (11) and the trade (17) take the
    // name from their windows and let the release go on.
    std::string picked;
    // A miss leaves the typed line as it was: the text is replaced only when the window reports a
    // pilot. The result is false either way.
    if (box.m_nType == kInviteNameBox)
    {
        IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>();
        if (formation && formation->PickNearestPilotName(mx, my, picked)) box.SetInputText(picked.c_str());
        return false;
    }
    if (box.m_nType == kGuildInviteNameBox || box.m_nType == kTradeNameBox)
    {
        IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
        if (guild && guild->PickPilotNameAt(mx, my, picked)) box.SetInputText(picked.c_str());
        return false;
    }
    // The remaining name boxes are 31, 42 and 74; for any other type the click has nothing to do
    // with names.
    if (box.m_nType != 31 && box.m_nType != 42 && box.m_nType != 74) return false;
    // The restore card (74) may be meant for the pilot's own craft.
    if (box.m_nType == 74 && g_pMyGear && IsPickedAt(*g_pMyGear, mx, my))
        picked = NameBoxInput(msgbox::OwnName());
    else if (!PickOtherPilotName(mx, my, picked))
        return false;
    box.SetInputText(picked.c_str());
    // True tells the caller that the click was used to fill in a name, unlike the window-fed types
    // above, which return false even after a hit.
    return true;
}
