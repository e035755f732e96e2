/*
 * Draws the voice-call panel and turns mouse input on it into call requests, hang-ups and volume
 * changes. WndProc is the way in: a press may begin a drag of the panel or its thumb, moves carry
 * it on, and the release goes to OnRelease, which finds the toggle or button that was hit. The
 * call steps check m_nVoiceMode and the chat host's flags first, then open a question box or reset
 * the call through the voice host. Calls are ended through SetVoiceMode(0), so toggles, mode and
 * the interface's copy change together.
 */
#include "windows/social/VoiceOptionsPanel.h"

#include "faces/UiServices.h"
#include "net/IMRequests.h"
#include "net/VoiceProtocol.h"
#include "platform/Messages.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kVoicePanelBackground = "voptBG";
constexpr const char* kVoicePanelModeMarks[] = {"radio_a", "radio_b"};
constexpr const char* kVoicePanelThumb = "scrl_b";
// The toggles' places by toggle, relative to the panel.
constexpr POINT kVoicePanelToggles[CVoiceOptionsPanel::TOGGLE_COUNT] = {{198, 46}, {198, 68}, {198, 90}, {198, 112}};
constexpr int kVoicePanelThumbLeft = 62;
constexpr int kVoicePanelThumbTop = 188;

constexpr DWORD kVoicePanelLineColour = voice::kVoiceLineColour;
constexpr DWORD kVoicePanelArenaColour = 0xFFF6;
constexpr int kVoicePanelLineKind = 10;
constexpr int kVoicePanelNoticeKind = 13;
constexpr int kVoicePanelArenaState = 5;
constexpr int kVoicePanelGroupBoxSeconds = 30;
// The formation leader's voice mode while he is in the formation call.
constexpr int kVoicePanelLeaderInCall = 203;

// Box texts of the running call by call kind 1 to 3.
constexpr const char* kVoicePanelRunningCall[] = {"正在进行1:1语音通话 ", "正在进行编队语音通话", "正在进行军团语音通话"};

// The toggle's picture: "onoff" with the pushed and the hovered digit.
std::string VoicePanelToggleImage(int pushed, bool hovered)
{
    return std::string("onoff") + (pushed ? '1' : '0') + (hovered ? '1' : '0');
}

// A size of 0 gives the fallback, so centring and clamping always have a usable screen: 0 with
// fallback 1024 gives 1024, while 1280 stays 1280.
int VoicePanelScreen(uint32_t size, int fallback)
{
    return size > 0 ? static_cast<int>(size) : fallback;
}
} // namespace

// Centres the panel across the screen at a fixed height: on a width of 1024 the left edge is (1024
// - 305) / 2 = 359. Layout runs in the body because it needs both coordinates.
CVoiceOptionsPanel::CVoiceOptionsPanel(const CUIWindow& owner, IChatWindowHost& chat, IVoiceCallHost& voice)
    : m_Chat(chat), m_Voice(voice),
      m_nX((VoicePanelScreen(GetAppBackBufferWidth(), 1024) - WIDTH) / 2), m_nY(320),
      m_pImages(std::make_unique<CSocialImages>(owner))
{
    Layout();
}

// The buttons hold screen coordinates, not panel offsets, so this must run again after each change
// of m_nX or m_nY, or drawing and hit tests would use the old place.
void CVoiceOptionsPanel::Layout()
{
    m_InviteButton.x = m_nX + 101;
    m_OkButton.x = m_nX + 209;
    m_CancelButton.x = m_nX + 250;
    for (SOCIAL_BUTTON* button : {&m_InviteButton, &m_OkButton, &m_CancelButton}) button->y = m_nY + 216;
}

CVoiceOptionsPanel::~CVoiceOptionsPanel() = default;

void CVoiceOptionsPanel::Restore()
{
    m_pImages->Get(kVoicePanelBackground);
    m_pImages->RestoreDeviceObjects();
}

void CVoiceOptionsPanel::Invalidate()
{
    m_pImages->InvalidateDeviceObjects();
}

void CVoiceOptionsPanel::Delete()
{
    m_pImages->DeleteDeviceObjects();
}

// A toggle value of 0 marks the running call and 1 the rest, so kind 2 gives {0, 1, 1, 1} and kind
// 1 gives {1, 1, 1, 0}. Kinds 2 and 3 also raise the matching call flag. Moving to another kind
// does not lower that flag; the End methods do that themselves.
void CVoiceOptionsPanel::SetVoiceMode(int kind)
{
    m_nToggle.fill(1);
    switch (kind)
    {
    case 1:
        m_nToggle[TOGGLE_ONE_TO_ONE] = 0;
        break;
    case 2:
        m_nToggle[TOGGLE_FORMATION] = 0;
        m_Voice.SetFormationCall(true);
        break;
    case 3:
        m_nToggle[TOGGLE_GUILD] = 0;
        m_Voice.SetGuildCall(true);
        break;
    default:
        break;
    }
    if (kind == 0) m_Voice.SetVoiceChatActive(0);
    m_nVoiceMode = kind;
    m_Voice.SetInterfaceVoiceMode(kind);
}

void CVoiceOptionsPanel::ShowVoiceOptions(int open)
{
    m_bOpen = open != 0;
    if (!m_bOpen) return;
    UpdateVolumeThumb();
    m_Voice.BringToFront();
    // Setting the same mode again puts the toggles back in line with the call, since a click flips
    // them before it is known whether a call starts or ends.
    SetVoiceMode(m_nVoiceMode);
}

void CVoiceOptionsPanel::UpdateVolumeThumb()
{
    // Volume 50 gives 33.5, cut to 33, and volume 100 gives 67, held at 65. ThumbVolume is the way
    // back: 33 * 100 / 65 gives 50 and 65 gives 100.
    m_nThumb = std::clamp(static_cast<int>(static_cast<float>(m_Voice.VoiceVolume()) * 0.01f * 67.0f), 0, THUMB_RANGE);
}

// Keeps the newest value even when it is not sent. Sending needs more than VOLUME_INTERVAL seconds
// on the clock that Tick advances; the value skipped last during a slide is made good by the send
// on release in WndProc.
void CVoiceOptionsPanel::SetVoiceVolumeThrottled(int volume)
{
    m_nLastVolume = volume;
    if (m_fVolumeClock <= VOLUME_INTERVAL) return;
    m_fVolumeClock = 0.0f;
    m_Voice.SendVoiceVolume(volume);
}

void CVoiceOptionsPanel::ShowRunningCall(int kind)
{
    // The range check guards the table index; a kind outside 1 to 3 opens no box.
    if (kind >= 1 && kind <= 3) m_Voice.OpenCallBox(kVoicePanelRunningCall[kind - 1], 65, 0);
}

void CVoiceOptionsPanel::Refuse(const char* text, DWORD colour, int kind)
{
    m_Chat.AddSystemLine(text, colour, kind);
}

// Returns 1 after telling the player about a call of another kind. With no call, or one of the
// asked kind, it returns 0, so callers that go on know the mode is either 0 or their own kind.
int CVoiceOptionsPanel::CheckOtherCallActive(int kind)
{
    if (m_nVoiceMode == 0 || m_nVoiceMode == kind) return 0;
    ShowRunningCall(m_nVoiceMode);
    return 1;
}

void CVoiceOptionsPanel::OnFormationCallButton()
{
    if (m_Chat.ArenaState() == kVoicePanelArenaState)
        return Refuse("无法在阿雷纳使用。", kVoicePanelArenaColour, kVoicePanelLineKind);
    if (CheckOtherCallActive(2)) return;
    const int role = m_Chat.OwnFormationRole();
    const bool flagged = m_Chat.IsFormationCallFlagged();
    // A member may only join a call that the leader runs.
    if (role != 1 && !flagged && m_Voice.FormationLeaderVoiceMode() != kVoicePanelLeaderInCall) return;
    // With no call running, role 1 is asked to start one and the call state becomes requesting
    // with the pending flag set. Role 2 is only asked to join, which leaves the state alone, and
    // other roles get no box.
    if (m_nVoiceMode == 0)
    {
        if (role == 1)
        {
            m_Voice.OpenCallBox("要进行编队间的通话吗?", 51, 0);
            m_Voice.SetVoiceCall(1, 1);
        }
        else if (role == 2)
            m_Voice.OpenCallBox("参加编队间的通话吗?", 52, 0);
        return;
    }
    // The mode can only be 2 here, because CheckOtherCallActive stopped the other kinds. Ending is
    // offered to role 1 alone; everyone else is told that the call is running.
    if (m_Voice.VoiceCallState() != 0 && flagged && role == 1)
        m_Voice.OpenCallBox("要结束编队间的通话吗?", 64, 0);
    else
        ShowRunningCall(m_nVoiceMode);
}

void CVoiceOptionsPanel::OnGuildCallButton()
{
    if (m_Chat.ArenaState() == kVoicePanelArenaState)
        return Refuse("无法在阿雷纳使用。", kVoicePanelArenaColour, kVoicePanelLineKind);
    if (CheckOtherCallActive(3)) return;
    const bool commander = m_Chat.OwnGuildRank() == 1;
    const bool flagged = m_Chat.IsGuildCallFlagged();
    if (!commander && !flagged && !m_Voice.IsGuildCommanderInCall()) return;
    // A commander starts a call only while no group call is flagged and the call state is 0. In
    // other cases he falls through to the joining path below, like a member.
    if (m_Voice.VoiceCallState() == 0 && commander && !m_Chat.IsFormationCallFlagged() && !flagged)
    {
        m_Voice.OpenCallBox("要进行军团通话吗?", 54, kVoicePanelGroupBoxSeconds);
        m_Voice.SetVoiceCall(1, 1);
        return;
    }
    const int hasGuild = m_Voice.LastSeenHasGuild();
    // The mode is 0 or 3 here, so a mode other than 0 means the player is already in the guild
    // call. Without a guild the refusal speaks of the missing connection instead.
    if (m_nVoiceMode != 0 || hasGuild != 1)
        return Refuse(hasGuild == 1 ? "正在通话中" : "无法通信状态", kVoicePanelLineColour, kVoicePanelLineKind);
    m_Voice.OpenCallBox("参加军团通话吗?", 55, 0);
}

// Text already in the chat input makes this return without a box or a state change.
void CVoiceOptionsPanel::InviteOneToOneCall(const char* chatInput)
{
    if (m_nVoiceMode == 0)
    {
        if (chatInput && chatInput[0] != '\0') return;
        m_Voice.OpenCallBox("请输入要进行语音通信的对方ID", 31, 0);
        m_Voice.SetVoiceCallState(1);
        return;
    }
    ShowRunningCall(m_nVoiceMode);
}

void CVoiceOptionsPanel::EndOneToOneCall()
{
    // OnRelease calls this for both directions of the toggle, so this check is what keeps a click
    // without a one-to-one call from hanging anything up.
    if (m_nVoiceMode != 1) return;
    const uint32_t number = m_Voice.VoiceCallNumber();
    m_Chat.SendIM(IMRequests::VoiceHangUp(number));
    m_Voice.SendVoiceProgramCommand(voice::kCommandHangUp, 0);
    m_Voice.SetVoiceCall(0, 0);
    m_Voice.SetVoiceGroupKind(0);
    m_Voice.SetGuildCall(false);
    SetVoiceMode(0);
}

// Goes by the formation flag, not by m_nVoiceMode, and returns 0 untouched when the flag is down.
// SetVoiceMode(0) comes last and resets toggles, mode and the voice-active flag in one go.
int CVoiceOptionsPanel::EndFormationCall()
{
    if (!m_Chat.IsFormationCallFlagged()) return 0;
    m_Voice.ClearFormationVoiceMarks();
    m_Voice.SendVoiceProgramCommand(voice::kCommandHangUp, voice::kGroup);
    m_Voice.SetVoiceCall(0, 0);
    m_Voice.SetVoiceGroupKind(0);
    Refuse("结束编队通话", kVoicePanelLineColour, kVoicePanelLineKind);
    // The ended call's own flag goes too, or the next call would be refused as running.
    m_Voice.SetFormationCall(false);
    m_Voice.SetGuildCall(false);
    SetVoiceMode(0);
    return 1;
}

int CVoiceOptionsPanel::EndGuildCall()
{
    if (!m_Chat.IsGuildCallFlagged()) return 0;
    m_Voice.ClearGuildVoiceMarks();
    m_Voice.SendVoiceProgramCommand(voice::kCommandHangUp, voice::kGroup);
    m_Voice.SetVoiceCall(0, 0);
    m_Voice.SetVoiceGroupKind(0);
    Refuse("结束军团通话", kVoicePanelLineColour, kVoicePanelLineKind);
    m_Voice.SetGuildCall(false);
    SetVoiceMode(0);
    return 1;
}

bool CVoiceOptionsPanel::Inside(int px, int py) const
{
    const int width = m_pImages->Width(kVoicePanelBackground), height = m_pImages->Height(kVoicePanelBackground);
    // The right and bottom edges are exclusive, so a background with zero width or height contains
    // no point and the panel takes no press.
    return px >= m_nX && px < m_nX + width && py >= m_nY && py < m_nY + height;
}

bool CVoiceOptionsPanel::OnToggle(int toggle, int px, int py) const
{
    // The hit area is measured on one fixed picture, so it does not change with the toggle's
    // state. With the panel at 359, 320 the guild toggle starts at 557, 388.
    const std::string image = VoicePanelToggleImage(0, false);
    const int left = m_nX + kVoicePanelToggles[toggle].x, top = m_nY + kVoicePanelToggles[toggle].y;
    return px >= left && px <= left + m_pImages->Width(image) && py >= top && py <= top + m_pImages->Height(image);
}

bool CVoiceOptionsPanel::OnThumb(int px, int py) const
{
    const int left = m_nX + kVoicePanelThumbLeft + m_nThumb, top = m_nY + kVoicePanelThumbTop;
    return px >= left && px <= left + m_pImages->Width(kVoicePanelThumb) && py >= top &&
           py <= top + m_pImages->Height(kVoicePanelThumb);
}

void CVoiceOptionsPanel::Render()
{
    if (!m_bOpen) return;
    const auto x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    m_pImages->Draw(kVoicePanelBackground, x, y);
    for (int toggle = 0; toggle < TOGGLE_COUNT; ++toggle)
        m_pImages->Draw(VoicePanelToggleImage(m_nToggle[toggle], m_bToggleHovered[toggle]),
                        x + static_cast<float>(kVoicePanelToggles[toggle].x),
                        y + static_cast<float>(kVoicePanelToggles[toggle].y));
    m_pImages->Draw(kVoicePanelModeMarks[0], x, y + 150);
    m_pImages->Draw(kVoicePanelModeMarks[1], x, y + 168);
    m_pImages->Draw(kVoicePanelThumb, x + static_cast<float>(kVoicePanelThumbLeft + m_nThumb), y + kVoicePanelThumbTop);
    for (const SOCIAL_BUTTON* button : {&m_InviteButton, &m_OkButton, &m_CancelButton}) button->Draw(*m_pImages);
}

void CVoiceOptionsPanel::OnRelease(int px, int py)
{
    for (int toggle = 0; toggle < TOGGLE_COUNT; ++toggle)
    {
        if (!OnToggle(toggle, px, py)) continue;
        // Any value other than 0 counts as 1 before the flip, so the result is 0 or 1 even if
        // SetToggle stored something else.
        m_nToggle[toggle] = 1 - (m_nToggle[toggle] != 0 ? 1 : 0);
        const bool on = m_nToggle[toggle] == 1;
        if (toggle == TOGGLE_FORMATION) on ? OnFormationCallButton() : static_cast<void>(EndFormationCall());
        if (toggle == TOGGLE_GUILD) on ? OnGuildCallButton() : static_cast<void>(EndGuildCall());
        if (toggle == TOGGLE_ONE_TO_ONE) EndOneToOneCall();
    }
    if (m_InviteButton.Release(*m_pImages, px, py)) InviteOneToOneCall(m_pChatInput);
    // The result is kept first so that both buttons see the release; joining the calls directly
    // with || could skip the second.
    const bool ok = m_OkButton.Release(*m_pImages, px, py);
    if (m_CancelButton.Release(*m_pImages, px, py) || ok) m_bOpen = false;
}

int CVoiceOptionsPanel::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bOpen || (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP))
        return UI_MESSAGE_NOT_CONSUMED;
    const POINT at = UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        for (int toggle = 0; toggle < TOGGLE_COUNT; ++toggle) m_bToggleHovered[toggle] = OnToggle(toggle, px, py);
        for (SOCIAL_BUTTON* button : {&m_InviteButton, &m_OkButton, &m_CancelButton}) button->Hover(*m_pImages, px, py);
        const int dx = px - m_nLastX, dy = py - m_nLastY;
        m_nLastX = px;
        m_nLastY = py;
        if (m_bDragging)
        {
            const int screenWidth = VoicePanelScreen(GetAppBackBufferWidth(), 1024);
            const int screenHeight = VoicePanelScreen(GetAppBackBufferHeight(), 768);
            // The whole width stays on screen, but downwards only the drag strip has to: 1024 by
            // 768 allows x up to 719 and y up to 725. The inner max keeps the upper bound from
            // falling below 0, which std::clamp does not allow.
            m_nX = std::clamp(m_nX + dx, 0, std::max(0, screenWidth - WIDTH));
            m_nY = std::clamp(m_nY + dy, 0, std::max(0, screenHeight - DRAG_HEIGHT));
            Layout();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_bSliding)
        {
            m_nThumb = std::clamp(m_nThumb + dx, 0, THUMB_RANGE);
            SetVoiceVolumeThrottled(ThumbVolume());
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
        if (!Inside(px, py)) return UI_MESSAGE_NOT_CONSUMED;
        for (SOCIAL_BUTTON* button : {&m_InviteButton, &m_OkButton, &m_CancelButton}) button->Press(*m_pImages, px, py);
        // The position of the press is the base for the first move's difference; without it the
        // panel or thumb could jump.
        m_nLastX = px;
        m_nLastY = py;
        if (py < m_nY + DRAG_HEIGHT && px < m_nX + WIDTH) m_bDragging = true;
        // The volume belongs to a running call.
        if (OnThumb(px, py) && m_nVoiceMode != 0) m_bSliding = true;
        m_Voice.BringToFront();
        return UI_MESSAGE_CONSUMED;
    default:
    {
        const bool ended = m_bDragging || m_bSliding;
        m_bDragging = false;
        if (m_bSliding)
        {
            m_bSliding = false;
            // The final volume goes out past the throttle, so the voice program ends on the value
            // the thumb shows.
            m_nLastVolume = ThumbVolume();
            m_Voice.SendVoiceVolume(m_nLastVolume);
        }
        // A release outside still counts as consumed when it ended a drag, but it never reaches
        // the toggles and buttons.
        if (!Inside(px, py)) return ended ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        OnRelease(px, py);
        return UI_MESSAGE_CONSUMED;
    }
    }
}
