/*
 * Creates the social windows of the game main, adds their tick, draw and input steps to the window
 * list, and carries them through the device cycle. CreateGameWindows makes and registers the set,
 * RestoreGameWindows and InvalidateGameWindows follow the device, and DeleteGameWindows removes
 * the steps and the windows. Other code reaches a window through the accessors, which answer null
 * before it is made. The guild, friend, reject, mail, chat room, party and formation windows are
 * members of the community window and exist only with it. The voice state is kept by the game main
 * and only passed on here.
 */
#include "windows/social/SocialWindows.h"

#include "core/GlobalClaim.h"
#include "data/OptionRecords.h"
#include "data/WorldRankManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HandlerServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/GameMainFace.h"
#include "windows/WindowOrder.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/social/FormationWindow.h"
#include "windows/social/LoudspeakerTicker.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/RankingWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"

#include <cstring>
#include <functional>

namespace
{
using owned_window::Invalidate;
using owned_window::Restore;

// The set that faces::Bind accepted; Bound, SocialChatWindow and SocialFriendList read it.
CSocialWindows* g_pBoundSocialWindows = nullptr;

// The game main's windows that open on demand start hidden.
template <class Window>
std::unique_ptr<Window> MakeSocialWindow(CGameData* archive, BOOL shown = TRUE)
{
    auto window = std::make_unique<Window>();
    window->SetGameData(archive);
    window->InitDeviceObjects();
    window->SetShown(shown);
    return window;
}

template <class Window>
void RenderSocialWindowIfShown(const std::unique_ptr<Window>& window)
{
    if (window && window->IsShown()) window->Render();
}

// The chat window's stored size, kept for the screen it was stored at and scaled to this one; -1
// on both axes lets the chat window choose.
SIZE StoredChatSize()
{
    constexpr int kOptionKeepLayout = 7; // the game option that keeps the windows where the player left them
    if (!g_pGameOptionTable || !GetAppOption(kOptionKeepLayout)) return {-1, -1};
    OPTION_LAYOUT_BLOCK chat{}, screen{};
    std::memcpy(&chat, &g_pGameOptionTable[GAME_OPTION_LAYOUT_B], sizeof(chat));
    std::memcpy(&screen, &g_pGameOptionTable[GAME_OPTION_LAYOUT_A], sizeof(screen));
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    // A size stored without its screen has no ratio: it is taken as it is.
    const auto ratio = [](float current, float stored)
    {
        // A screen width of 1600 now and 800 stored gives 2, so a chat width of 300 becomes 600.
        const float value = stored > 0.0f ? current / stored : 1.0f;
        return value != 0.0f ? value : 1.0f;
    };
    if (screen.fScreenWidth == width && screen.fScreenHeight == height)
        return {static_cast<LONG>(chat.fValues[2]), static_cast<LONG>(chat.fValues[3])};
    return {static_cast<LONG>(chat.fValues[2] * ratio(width, screen.fScreenWidth)),
            static_cast<LONG>(chat.fValues[3] * ratio(height, screen.fScreenHeight))};
}

// In flight (the field and the shops) the chat and the formation frames are drawn.
bool SocialWindowsFlying()
{
    const int state = GetAppGameState();
    return state == GAME_STATE_FIELD || state == GAME_STATE_SHOP;
}
} // namespace

CSocialWindows::CSocialWindows()
{
    // The global is claimed only when the bind succeeds, so Bound does not point at a set that was
    // turned down.
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundSocialWindows, this, "g_pBoundSocialWindows");
}

CSocialWindows::~CSocialWindows()
{
    // The registered steps hold this object's pointer, so they leave the list before it goes. A
    // list still known here must be alive; DeleteGameWindows forgets it.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundSocialWindows, this);
    faces::Unbind(*this);
}

CSocialWindows* CSocialWindows::Bound()
{
    return g_pBoundSocialWindows;
}

// In the order the game main made them: later windows may look up earlier ones.
void CSocialWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    // A repeated call starts from nothing: old steps and windows go first, so no step is
    // registered twice.
    DeleteGameWindows();
    m_pCommunityWindow = MakeSocialWindow<CCommunityWindow>(archive, FALSE);
    m_pChatBalloonWindow = std::make_unique<CChatBalloonWindow>();
    m_pChatBalloonWindow->SetGameData(archive);
    m_pChatBalloonWindow->InitDeviceObjects();
    const SIZE chat = StoredChatSize();
    // The chat window takes its size as constructor arguments, which MakeSocialWindow cannot pass.
    m_pChatWindow = std::make_unique<CChatWindow>(nullptr, static_cast<int>(chat.cx), static_cast<int>(chat.cy));
    m_pChatWindow->SetGameData(archive);
    m_pChatWindow->InitDeviceObjects();
    m_pChatWindow->SetShown(TRUE);
    // Without an available rank manager no ranking window is made, so m_pRankingWindow can be null
    // while the other windows exist.
    if (const CWorldRankManager* ranks = GetAppWorldRankManager(); ranks && ranks->IsAvailable())
        m_pRankingWindow = MakeSocialWindow<CRankingWindow>(archive, FALSE);
    m_pSpeakerTickerWindow = MakeSocialWindow<CSpeakerTickerWindow>(archive);
    m_pUserInfoWindow = MakeSocialWindow<CUserInfoWindow>(archive, FALSE);
    m_pPlayerMenuWindow = std::make_unique<CPlayerMenuWindow>(GetClientPlayerMenuHost());
    m_pPlayerMenuWindow->SetGameData(archive);
    m_pPlayerMenuWindow->InitDeviceObjects();
    m_pVoiceChatMenuWindow = MakeSocialWindow<CVoiceChatMenuWindow>(archive, FALSE);
    // Kept so that the steps can be taken out again. A null list is allowed: the windows then
    // exist without registered steps.
    m_pWindowList = list;
    if (list) RegisterWindows(*list);
}

// Adds the steps with this object as their owner, so that RemoveOwner can take them out together.
// The steps capture this object, not the windows, and read the member pointers on each call, so
// they find the window that exists at that moment.
void CSocialWindows::RegisterWindows(CWindowList& list)
{
    using owned_window::RenderIf;
    using owned_window::TickIf;
    // Each of the three helpers fills a different slot of the list entry: a tick step takes no
    // argument, a draw step ignores the bool it is given, and an input step returns whether it
    // consumed the message.
    const auto tick = [&list, this](int place, std::function<void()> step)
    { list.Add({this, WINDOW_PASS_GAME_MAIN_TICK, place, nullptr, nullptr, std::move(step)}); };
    const auto draw = [&list, this](int place, std::function<void()> step)
    { list.Add({this, WINDOW_PASS_GAME_MAIN_DRAW, place, nullptr, [step](bool) { step(); }}); };
    const auto offer = [&list, this](int place, std::function<int(UINT, WPARAM, LPARAM)> take)
    { list.Add({this, WINDOW_PASS_GAME_MAIN_INPUT, place, std::move(take)}); };

    tick(TICK_CHAT, [this] { TickIf(m_pChatWindow); });
    tick(TICK_USER_INFO,
         [this]
         {
             if (m_pUserInfoWindow && m_pUserInfoWindow->IsShown()) m_pUserInfoWindow->Tick();
         });
    tick(TICK_VOICE_MENU,
         [this]
         {
             // The game main decides whether the voice menu is up; the window's own shown state is
             // not asked here.
             if (g_pGameMainFace && g_pGameMainFace->IsVoiceMenuShown()) TickIf(m_pVoiceChatMenuWindow);
         });
    tick(TICK_PLAYER_MENU, [this] { TickIf(m_pPlayerMenuWindow); });
    tick(TICK_COMMUNITY, [this] { TickIf(m_pCommunityWindow); });
    tick(TICK_SPEAKER_TICKER, [this] { TickIf(m_pSpeakerTickerWindow); });

    draw(DRAW_CHAT,
         [this]
         {
             if (SocialWindowsFlying()) RenderIf(m_pChatWindow);
         });
    draw(DRAW_FORMATION_FRAMES,
         [this]
         {
             // The frames belong to the community window's formation member but are drawn without
             // asking whether the community window is shown.
             if (SocialWindowsFlying() && m_pCommunityWindow) m_pCommunityWindow->m_FormationWindow.RenderMemberFrames();
         });
    draw(DRAW_USER_INFO, [this] { RenderSocialWindowIfShown(m_pUserInfoWindow); });
    draw(DRAW_SPEAKER_TICKER, [this] { RenderIf(m_pSpeakerTickerWindow); });

    constexpr int kNot = UI_MESSAGE_NOT_CONSUMED;
    offer(INPUT_USER_INFO,
          [this](UINT m, WPARAM w, LPARAM l)
          {
              if (!m_pUserInfoWindow || !m_pUserInfoWindow->IsShown()) return kNot;
              // During the game main's flight input walk the user info window is not offered the
              // message, even while it is shown.
              return g_pGameMainFace && g_pGameMainFace->IsFlightInputWalk() ? kNot : m_pUserInfoWindow->WndProc(m, w, l);
          });
    offer(INPUT_CHAT,
          [this](UINT m, WPARAM w, LPARAM l) { return m_pChatWindow ? m_pChatWindow->WndProc(m, w, l) : kNot; });
}

void CSocialWindows::RestoreGameWindows()
{
    // The five windows in this block are restored once until m_bRestored is cleared, and only when
    // the chat window exists. The other three are restored on every call, and the ranking window
    // among them may be null.
    if (!m_bRestored && m_pChatWindow)
    {
        Restore(m_pCommunityWindow);
        Restore(m_pChatWindow);
        Restore(m_pChatBalloonWindow);
        Restore(m_pUserInfoWindow);
        Restore(m_pPlayerMenuWindow);
        m_bRestored = 1;
    }
    Restore(m_pRankingWindow);
    Restore(m_pSpeakerTickerWindow);
    Restore(m_pVoiceChatMenuWindow);
}

void CSocialWindows::InvalidateGameWindows()
{
    // Does nothing unless the guarded windows have been restored. Clearing the flag at the end
    // lets the next RestoreGameWindows restore them again.
    if (!m_bRestored) return;
    Invalidate(m_pCommunityWindow);
    Invalidate(m_pChatWindow);
    Invalidate(m_pChatBalloonWindow);
    Invalidate(m_pUserInfoWindow);
    Invalidate(m_pPlayerMenuWindow);
    Invalidate(m_pRankingWindow);
    Invalidate(m_pSpeakerTickerWindow);
    Invalidate(m_pVoiceChatMenuWindow);
    m_bRestored = 0;
}

void CSocialWindows::DeleteGameWindows()
{
    using owned_window::Delete;
    // The steps leave the list before the windows are deleted, so none can run on a half-deleted
    // set. Forgetting the list keeps the destructor from using it later.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    Delete(m_pCommunityWindow);
    Delete(m_pChatWindow);
    Delete(m_pChatBalloonWindow);
    Delete(m_pUserInfoWindow);
    Delete(m_pPlayerMenuWindow);
    Delete(m_pVoiceChatMenuWindow);
    Delete(m_pSpeakerTickerWindow);
    Delete(m_pRankingWindow);
    m_bRestored = 0;
}

// Like the other accessors, lends a pointer that this class still owns. CreateGameWindows replaces
// the windows, so callers should ask again rather than keep it.
IChatWindow* CSocialWindows::ChatWindow()
{
    return m_pChatWindow.get();
}

IChatBalloonWindow* CSocialWindows::ChatBalloonWindow()
{
    return m_pChatBalloonWindow.get();
}

ICommunityWindow* CSocialWindows::CommunityWindow()
{
    return m_pCommunityWindow.get();
}

IGuildWindow* CSocialWindows::GuildWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    // The guild window is a member of the community window, so the owner is tested before the
    // member's address is taken. The accessors below that reach into the community window do the
    // same.
    return community ? &community->m_GuildWindow : nullptr;
}

IGuildRecruitPages* CSocialWindows::GuildRecruitPages()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_GuildRecruitPages : nullptr;
}

IFriendListWindow* CSocialWindows::FriendListWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_FriendListWindow : nullptr;
}

IRejectListWindow* CSocialWindows::RejectListWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_RejectListWindow : nullptr;
}

IMailWindow* CSocialWindows::MailWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_MailWindow : nullptr;
}

IChatRoomWindow* CSocialWindows::ChatRoomWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_ChatRoomWindow : nullptr;
}

IPartyRecommendWindow* CSocialWindows::PartyRecommendWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_PartyRecommendWindow : nullptr;
}

uint32_t CSocialWindows::GetCurrentChatRoom() const
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? community->m_ChatRoomWindow.GetOwnRoom().RoomNumber : 0;
}

IFormationWindow* CSocialWindows::FormationWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_FormationWindow : nullptr;
}

IFormationCreateWindow* CSocialWindows::FormationCreateWindow()
{
    CCommunityWindow* community = m_pCommunityWindow.get();
    return community ? &community->m_FormationCreateWindow : nullptr;
}

IVoiceChatMenuWindow* CSocialWindows::VoiceChatMenuWindow()
{
    return m_pVoiceChatMenuWindow.get();
}

IWindow* CSocialWindows::PlayerMenuWindow()
{
    return m_pPlayerMenuWindow.get();
}

IUserInfoWindow* CSocialWindows::UserInfoWindow()
{
    return m_pUserInfoWindow.get();
}

IWindow* CSocialWindows::SpeakerTickerWindow()
{
    return m_pSpeakerTickerWindow.get();
}

IWindow* CSocialWindows::RankingWindow()
{
    return m_pRankingWindow.get();
}

// Before the community window exists no name counts as rejected. The reject list itself ignores
// case and answers false for a null name.
bool CSocialWindows::IsRejectedName(const char* name) const
{
    return m_pCommunityWindow && m_pCommunityWindow->m_RejectListWindow.Contains(name);
}

void CSocialWindows::AddSpeakerMessage(const char* text, int kind, int flag)
{
    // Messages that come while there is no ticker are dropped, not queued.
    if (m_pSpeakerTickerWindow) m_pSpeakerTickerWindow->AddMessage(text, kind, flag);
}

// The voice call's state is the game main's, whose HUD shows it.
int CSocialWindows::GetVoiceMode() const
{
    return g_pGameMainFace ? g_pGameMainFace->GetVoiceMode() : 0;
}

// The push-to-talk key starts talking, or stops while the own talk right is held.
void CSocialWindows::OnChatHotKey()
{
    constexpr uint8_t kVoiceTalkStart = 0xA4;
    constexpr uint8_t kVoiceTalkStop = 0xA5;
    constexpr uint8_t kVoiceTalkSubCode = 0x02;
    if (!g_pGameMainFace) return;
    IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
    if (!voice) return;
    // Only the value 1 sends the stop code 0xA5; anything else sends the start code 0xA4. The talk
    // state is not changed here; in this class SetVoiceChatActive does that.
    voice->SendVoiceCommand(IsVoiceChatActive() == 1 ? kVoiceTalkStop : kVoiceTalkStart, kVoiceTalkSubCode, 0,
                            nullptr, 0);
}

void CSocialWindows::SetVoiceChatActive(int on)
{
    if (g_pGameMainFace) g_pGameMainFace->SetVoiceChatActive(on);
}

int CSocialWindows::IsVoiceChatActive() const
{
    return g_pGameMainFace ? g_pGameMainFace->IsVoiceChatActive() : 0;
}

// The voice program reports its own volume: kept and shown, not sent back to it.
void CSocialWindows::SetVoiceVolume(int volume)
{
    if (!g_pGameMainFace) return;
    // UpdateVolumeThumb is given no value, so the new volume is stored before it is called.
    g_pGameMainFace->SetVoiceVolume(volume);
    if (m_pChatWindow) m_pChatWindow->UpdateVolumeThumb();
}

BOOL CSocialWindows::IsVoiceMenuShown() const
{
    return g_pGameMainFace ? g_pGameMainFace->IsVoiceMenuShown() : FALSE;
}

// Not among the steps of RegisterWindows, so the caller chooses when to draw it; no shown test is
// made here. RenderRankingWindow works alike.
void CSocialWindows::RenderCommunityWindow()
{
    if (m_pCommunityWindow) m_pCommunityWindow->Render();
}

void CSocialWindows::RenderRankingWindow()
{
    if (m_pRankingWindow) m_pRankingWindow->Render();
}

// Null both while no set is bound and while the bound set has no chat window.
CChatWindow* SocialChatWindow()
{
    const CSocialWindows* social = CSocialWindows::Bound();
    return social ? social->GetChatWindow() : nullptr;
}

CFriendListWindow* SocialFriendList()
{
    const CSocialWindows* social = CSocialWindows::Bound();
    CCommunityWindow* community = social ? social->GetCommunityWindow() : nullptr;
    return community ? &community->m_FriendListWindow : nullptr;
}
