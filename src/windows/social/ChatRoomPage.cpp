/*
 * Runs the chat-room page: a paged list of rooms, the player's own room with its members and
 * settings, and two popups, one to create a room and one to look at another. WndProc offers input
 * to the shown popups first, then to the view in front, and button releases become requests sent
 * through the host. The methods taking a body of bytes decode what comes back into the room and
 * member records, which RenderPage and its helpers draw. A zero RoomNumber in m_OwnRoom means the
 * player is in no room; UpdateControls turns that and the master number into enabled buttons, so
 * it has to follow a change to either. InitDeviceObjects must come first, because drawing and
 * input return at once while m_pImages is null.
 */
#include "windows/social/ChatRoomPage.h"

#include "core/GbkText.h"
#include "faces/Faces.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/EditBox.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr DWORD kChatRoomTextColour = 0xFFFFFF;
constexpr DWORD kChatRoomLineColour = 0x00FFFF;
constexpr int kChatRoomRowHeight = 21;
constexpr int kChatRoomCreateWidth = 238;
constexpr int kChatRoomCreateHeight = 258;
constexpr int kChatRoomInfoWidth = 225;
constexpr int kChatRoomInfoHeight = 282;
// The most bytes taken from a name box; ChatRoomBoxText adds one for the terminator.
constexpr int kChatRoomNameBytes = 33;
// Text bytes in a room password. The record's field is longer, so readers pass this plus one to
// include the terminator.
constexpr int kChatRoomPasswordBytes = 4;

// A thumb the mouse never grabs, drawn at the scroll position along its track.
float ChatRoomThumbY(int trackY, float length, int position, int steps)
{
    // With no steps to scroll the thumb rests at the top, which also avoids dividing by zero. With
    // trackY 108, length 245, position 3 and 10 steps it lands at 108 + 73.5 = 181.5. The clamp
    // keeps the thumb on its track when the position lies outside 0 to steps.
    return static_cast<float>(trackY) +
           (steps > 0 ? length * static_cast<float>(std::clamp(position, 0, steps)) / static_cast<float>(steps) : 0.0f);
}

// A fixed field filled to its last byte has no terminator, so the length is bounded by the field's
// size instead of trusting a zero to be there.
std::string ChatRoomText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A wire text into a fixed field of the page's records, cut on a whole character and terminated.
template <size_t N>
void PutChatRoomText(char (&field)[N], std::string_view text, size_t keep = N)
{
    // The field is cleared first, so no bytes of a longer earlier text stay behind the new one.
    // The text must not be a view into this same field, or it would be wiped before it is copied.
    std::memset(field, 0, N);
    // A keep below N reserves the tail as zeros: a keep of 5 on the password leaves room for four
    // bytes and the terminator.
    CopyGbkText(field, std::min(keep, N), text);
}

// Reads a box into a string through a 64-byte buffer. The extra byte asked for is the terminator,
// so a limit of 33 passes 34. A missing box reads as empty text, which callers treat like a box
// with nothing typed.
std::string ChatRoomBoxText(const CEditBox* box, int bytes)
{
    if (!box) return {};
    char text[64] = {};
    box->GetText(text, std::min<int>(bytes + 1, sizeof(text)));
    return text;
}

// Decodes one member record from the start of a message. The name is terminated whatever the
// sender put there, so it can be printed as a C string. The member may be used only when this
// returns true, since a short body leaves it without real contents.
bool ReadChatRoomMember(std::span<const uint8_t> body, CHATROOM_MEMBER& member)
{
    orv::ByteReader reader(body);
    member = reader.read<CHATROOM_MEMBER>();
    member.Name[sizeof(member.Name) - 1] = '\0';
    return reader.ok();
}

// Either the social windows or the chat window may be absent; then nothing happens.
void EnableChatRoomTab(int on)
{
    if (ISocialWindows* social = faces::Social())
        if (IChatWindow* chat = social->ChatWindow()) chat->EnableChatRoomTab(on);
}
} // namespace

// The image names are listed in the order of the BUTTON values, because m_Buttons is indexed by
// them everywhere else. Inserting a button means changing both in step. A null host falls back to
// the client's own, so m_pHost is set either way.
CChatRoomWindow::CChatRoomWindow(IChatWindowHost* host)
    : m_pHost(host ? host : &GetClientChatWindowHost()),
      m_Buttons{{{"roominfo3", "roominfo1", "roominfo0", "roominfo2"}}, {{"createb3", "createb1", "createb0", "createb2"}},
                {{"rooment3", "rooment1", "rooment0", "rooment2"}},    {{"RlistUpd3", "RlistUpd1", "RlistUpd0", "RlistUpd2"}},
                {{"c_sbt33", "c_sbt31", "c_sbt30", "c_sbt32"}},        {{"p_bt03", "p_bt01", "p_bt00", "p_bt02"}},
                {{"p_bt23", "p_bt21", "p_bt20", "p_bt22"}},            {{"Rexit3", "Rexit1", "Rexit0", "Rexit2"}},
                {{"lr_ok3", "lr_ok1", "lr_ok0", "lr_ok2"}},            {{"lr_can3", "lr_can1", "lr_can0", "lr_can2"}},
                {{"createb3", "createb1", "createb0", "createb2"}},    {{"lr_can3", "lr_can1", "lr_can0", "lr_can2"}},
                {{"shnpc063", "shnpc061", "shnpc060", "shnpc062"}}}
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    // Both popups start centred on the back buffer. At 1024 by 768 the create popup gets (1024 -
    // 238) / 2 = 393 and (768 - 258) / 2 = 255. The info popup can be dragged from there later,
    // while the create popup keeps this place.
    m_nCreateX = (width - kChatRoomCreateWidth) / 2;
    m_nCreateY = (height - kChatRoomCreateHeight) / 2;
    m_nInfoX = (width - kChatRoomInfoWidth) / 2;
    m_nInfoY = (height - kChatRoomInfoHeight) / 2;
}

CChatRoomWindow::~CChatRoomWindow()
{
    DeleteDeviceObjects();
}

// Builds the images, edit boxes and size lists, then places them and sets the buttons for the
// current room state. Until this has run the control pointers are null, which is why the other
// methods test them before use.
void CChatRoomWindow::InitDeviceObjects(const CUIWindow& archiveOwner, int x, int y)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_nX = x;
    m_nY = y;
    m_pOwnNameBox = std::make_unique<CEditBox>();
    m_pOwnNameBox->Create(9, 0, 0, 120, 1, 15, 0, -1);
    m_pOwnNameBox->SetMaxLength(34);
    m_pCreateNameBox = std::make_unique<CEditBox>();
    m_pCreateNameBox->Create(9, 0, 0, 120, 1, 15, 0, -1);
    m_pCreateNameBox->SetMaxLength(34);
    m_pOwnPasswordBox = std::make_unique<CPasswordEditBox>();
    m_pOwnPasswordBox->Create(9, 0, 0, 60, 1, 15, 0, -1);
    m_pOwnPasswordBox->SetMaxChars(kChatRoomPasswordBytes);
    m_pCreatePasswordBox = std::make_unique<CPasswordEditBox>();
    m_pCreatePasswordBox->Create(9, 0, 0, 60, 1, 15, 0, -1);
    m_pCreatePasswordBox->SetMaxChars(kChatRoomPasswordBytes);
    // Both lists are filled from SIZES in order, so a list's selected row is also the index into
    // SIZES. FindSizeIndex and GetSizeChoice depend on that match.
    for (auto* list : {&m_pOwnSizeList, &m_pCreateSizeList})
    {
        *list = std::make_unique<CDropDownList>("s_combo", "cbopa");
        (*list)->InitDeviceObjects();
        char text[8];
        for (int size : SIZES)
        {
            std::snprintf(text, sizeof(text), "%d", size);
            (*list)->AddItem(text);
        }
        (*list)->SetSelected(0);
        (*list)->UpdateSelected();
    }
    // Has to follow the creation of the controls: PlaceControls skips those that are still null.
    PlaceControls();
    UpdateControls();
}

// Passes the restore on to the images, fonts and child controls, and then places the controls
// again. The casts give boxes and lists a common base type so that one loop can serve them all.
void CChatRoomWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_Fonts.Restore();
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOwnNameBox.get()), static_cast<CUIWindow*>(m_pCreateNameBox.get()),
                             static_cast<CUIWindow*>(m_pOwnPasswordBox.get()),
                             static_cast<CUIWindow*>(m_pCreatePasswordBox.get()),
                             static_cast<CUIWindow*>(m_pOwnSizeList.get()), static_cast<CUIWindow*>(m_pCreateSizeList.get())})
        if (child) child->RestoreDeviceObjects();
    PlaceControls();
}

// The counterpart of RestoreDeviceObjects: device resources are let go while the controls
// themselves, and so the text typed into them, stay alive.
void CChatRoomWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_Fonts.Invalidate();
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOwnNameBox.get()), static_cast<CUIWindow*>(m_pCreateNameBox.get()),
                             static_cast<CUIWindow*>(m_pOwnPasswordBox.get()),
                             static_cast<CUIWindow*>(m_pCreatePasswordBox.get()),
                             static_cast<CUIWindow*>(m_pOwnSizeList.get()), static_cast<CUIWindow*>(m_pCreateSizeList.get())})
        if (child) child->InvalidateDeviceObjects();
}

// Each child drops its device objects before it is destroyed, and the pointers end up null. A
// repeated call, such as the destructor's after an explicit one, therefore finds no children left
// to delete.
void CChatRoomWindow::DeleteDeviceObjects()
{
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOwnNameBox.get()), static_cast<CUIWindow*>(m_pCreateNameBox.get()),
                             static_cast<CUIWindow*>(m_pOwnPasswordBox.get()),
                             static_cast<CUIWindow*>(m_pCreatePasswordBox.get()),
                             static_cast<CUIWindow*>(m_pOwnSizeList.get()), static_cast<CUIWindow*>(m_pCreateSizeList.get())})
        if (child) child->DeleteDeviceObjects();
    m_pOwnNameBox.reset();
    m_pCreateNameBox.reset();
    m_pOwnPasswordBox.reset();
    m_pCreatePasswordBox.reset();
    m_pOwnSizeList.reset();
    m_pCreateSizeList.reset();
    m_Fonts.Delete();
    m_pImages.reset();
}

void CChatRoomWindow::UpdatePosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
    PlaceControls();
}

// Works out absolute screen positions from the corners of the page and of the two popups. Drawing
// and hit tests of the buttons use these stored values, so a moved corner has no effect on them
// until this runs again.
void CChatRoomWindow::PlaceControls()
{
    const int x = m_nX, y = m_nY;
    const int listButtons[] = {216, 283, 350, 417};
    // Counts on the four list buttons having consecutive BUTTON values starting at
    // BUTTON_ROOM_INFO. With the page at x = 100 they stand at 316, 383, 450 and 517.
    for (int i = 0; i < 4; ++i) m_Buttons[BUTTON_ROOM_INFO + i].x = x + listButtons[i], m_Buttons[BUTTON_ROOM_INFO + i].y = y + 363;
    const int roomButtons[] = {33, 90, 147, 204};
    // The same holds for the four room buttons from BUTTON_GIVE_MASTER on.
    for (int i = 0; i < 4; ++i) m_Buttons[BUTTON_GIVE_MASTER + i].x = x + roomButtons[i], m_Buttons[BUTTON_GIVE_MASTER + i].y = y + 342;
    m_Buttons[BUTTON_APPLY].x = x + 311, m_Buttons[BUTTON_APPLY].y = y + 329;
    m_Buttons[BUTTON_CANCEL].x = x + 378, m_Buttons[BUTTON_CANCEL].y = y + 329;
    m_Buttons[BUTTON_POPUP_CREATE].x = m_nCreateX + 53, m_Buttons[BUTTON_POPUP_CREATE].y = m_nCreateY + 232;
    m_Buttons[BUTTON_POPUP_CANCEL].x = m_nCreateX + 120, m_Buttons[BUTTON_POPUP_CANCEL].y = m_nCreateY + 232;
    m_Buttons[BUTTON_INFO_CLOSE].x = m_nInfoX + 80, m_Buttons[BUTTON_INFO_CLOSE].y = m_nInfoY + 257;
    if (m_pOwnNameBox) m_pOwnNameBox->SetPosition(x + 289, y + 131);
    if (m_pOwnPasswordBox) m_pOwnPasswordBox->SetPosition(x + 362, y + 159);
    if (m_pCreateNameBox) m_pCreateNameBox->SetPosition(m_nCreateX + 25, m_nCreateY + 57);
    if (m_pCreatePasswordBox) m_pCreatePasswordBox->SetPosition(m_nCreateX + 101, m_nCreateY + 79);
    if (m_pOwnSizeList)
    {
        m_pOwnSizeList->SetButtonRect(x + 358, y + 179, 50, 17);
        // The list opens directly under its button: the button starts at 179 and is 17 high,
        // giving 196. The create popup's list follows the same rule with 98 + 17 = 115.
        m_pOwnSizeList->SetListRect(x + 358, y + 196, 50, 15);
    }
    if (m_pCreateSizeList)
    {
        m_pCreateSizeList->SetButtonRect(m_nCreateX + 100, m_nCreateY + 98, 50, 17);
        m_pCreateSizeList->SetListRect(m_nCreateX + 100, m_nCreateY + 115, 50, 15);
    }
}

// The room number is tested as well because CreateRoom writes the player in as master before the
// room has a number. Without that test the player would count as master of a room that is not yet
// confirmed.
bool CChatRoomWindow::IsMaster() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    return own && m_OwnRoom.RoomNumber != 0 && m_OwnRoom.MasterNumber == own->CharacterUniqueNumber;
}

// Turns a member limit into its row in the size lists, or -1 when the limit is not one of the six
// offered. Callers pass that -1 on as the selection.
int CChatRoomWindow::FindSizeIndex(int size)
{
    for (int i = 0; i < 6; ++i)
        if (SIZES[i] == size) return i;
    return -1;
}

// The reverse of FindSizeIndex. Zero stands for no choice, whether the list is missing or its
// selection is outside the table.
int CChatRoomWindow::GetSizeChoice(const CDropDownList* list) const
{
    const int index = list ? list->GetSelected() : -1;
    return index >= 0 && index < 6 ? SIZES[index] : 0;
}

// Sets the buttons that depend on the room state. Outside a room, create, enter, apply and cancel
// are enabled; an ordinary member has just leave; the master has leave, give master, invite, ban,
// apply and cancel. The remaining buttons are not touched here.
void CChatRoomWindow::UpdateControls()
{
    const bool inRoom = m_OwnRoom.RoomNumber != 0;
    const bool master = IsMaster();
    for (BUTTON button : {BUTTON_GIVE_MASTER, BUTTON_INVITE, BUTTON_BAN}) m_Buttons[button].enabled = master;
    m_Buttons[BUTTON_LEAVE].enabled = inRoom;
    m_Buttons[BUTTON_CREATE].enabled = !inRoom;
    m_Buttons[BUTTON_ENTER].enabled = !inRoom;
    m_Buttons[BUTTON_APPLY].enabled = !inRoom || master;
    m_Buttons[BUTTON_CANCEL].enabled = !inRoom || master;
}

// The selection is a row number shared by both views, so it is dropped on a switch; otherwise row
// 2 of the room list would become row 2 of the members. Rooms already loaded are kept, and a
// request goes out only when there are none.
void CChatRoomWindow::ShowPage(int view)
{
    m_nSelected = -1;
    m_nView = view;
    if (view == VIEW_LIST && m_Rooms.empty()) RequestRoomList(0);
}

void CChatRoomWindow::RequestRoomList(uint32_t start)
{
    // Requests wait until half a second after the page was made; the guard never starts again.
    if (m_fListGuard < LIST_GUARD_SECONDS) return;
    // With nothing loaded the list starts from 0 whatever the caller passed. Otherwise start is
    // the number of the last loaded room, and the answer is appended by SetRoomList.
    const uint32_t from = m_Rooms.empty() ? 0 : start;
    Host().SendIM(IMRequests::ChatRoomListInfo(from));
}

// Advances the start-up guard by the frame time and stops it exactly at its limit, after which
// RequestRoomList lets requests through.
void CChatRoomWindow::Tick()
{
    if (m_fListGuard < LIST_GUARD_SECONDS)
    {
        m_fListGuard += Host().FrameSeconds();
        if (m_fListGuard >= LIST_GUARD_SECONDS) m_fListGuard = LIST_GUARD_SECONDS;
    }
    if (m_pOwnNameBox) m_pOwnNameBox->Tick();
    if (m_pCreateNameBox) m_pCreateNameBox->Tick();
}

// Forgets the room and empties its controls. Zeroing the record also zeroes RoomNumber, which is
// what marks the player as being outside. The buttons are left alone, so the caller has to run
// UpdateControls afterwards.
void CChatRoomWindow::ClearRoom()
{
    m_OwnRoom = {};
    m_OwnMembers.clear();
    if (m_pOwnNameBox) m_pOwnNameBox->Clear();
    if (m_pOwnPasswordBox) m_pOwnPasswordBox->Clear();
    if (m_pOwnSizeList)
    {
        m_pOwnSizeList->SetSelected(0);
        m_pOwnSizeList->UpdateSelected();
    }
}

// Copies the stored settings into the controls, overwriting edits that were not applied.
// Afterwards ApplyRoomSettings compares the boxes with these same records to find what the player
// changed.
void CChatRoomWindow::ShowOwnRoomInBoxes()
{
    const std::string name = ChatRoomText(m_OwnRoom.Name, sizeof(m_OwnRoom.Name));
    const std::string password = ChatRoomText(m_OwnRoom.Password, kChatRoomPasswordBytes + 1);
    if (m_pOwnNameBox) m_pOwnNameBox->SetText(name.c_str(), static_cast<int>(name.size()));
    if (m_pOwnPasswordBox) m_pOwnPasswordBox->SetText(password.c_str(), static_cast<int>(password.size()));
    if (m_pOwnSizeList)
    {
        m_pOwnSizeList->SetSelected(FindSizeIndex(m_OwnRoom.MaxMember));
        m_pOwnSizeList->UpdateSelected();
    }
}

// The answer carries just the new room's number; name, password and limit were put in m_OwnRoom by
// CreateRoom when it sent the request. This completes the record and adds the player as a member,
// since the message brings no member list.
void CChatRoomWindow::OnRoomCreated(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint32_t room = reader.read<uint32_t>();
    if (!reader.ok()) return;
    m_OwnRoom.RoomNumber = room;
    if (const CHARACTER_INFO* own = Host().OwnCharacter())
    {
        CHATROOM_MEMBER self{};
        self.CharacterNumber = own->CharacterUniqueNumber;
        PutChatRoomText(self.Name, std::string_view(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName))));
        m_OwnMembers.push_back(self);
        m_OwnRoom.MasterNumber = own->CharacterUniqueNumber;
    }
    // CreateRoom reset the count to zero, so a new room starts with one member.
    ++m_OwnRoom.MemberCount;
    ShowOwnRoomInBoxes();
    UpdateControls();
}

// Adds one batch of rooms to those already loaded; clearing the old list is the refresh button's
// job. The total covers rooms that are not loaded yet as well, and it sets how far the list can
// scroll.
void CChatRoomWindow::SetRoomList(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint32_t total = reader.read<uint32_t>();
    const uint32_t count = reader.read<uint32_t>();
    // The count is checked against the bytes left before anything is stored, so a message that
    // claims too many rooms changes neither the total nor the list.
    if (!reader.needRecords(count, sizeof(CHATROOM_LIST_ENTRY))) return;
    // The wire value is unsigned and the field is a signed int: 3,000,000,000 is held at
    // 2,147,483,647 instead of turning negative.
    m_nTotalRooms = static_cast<int>(std::min<uint32_t>(total, INT32_MAX));
    for (uint32_t i = 0; i < count; ++i)
    {
        CHATROOM_LIST_ENTRY entry = reader.read<CHATROOM_LIST_ENTRY>();
        entry.Name[34] = entry.Name[35] = '\0';
        // The name is copied out before it is written back, because PutChatRoomText clears the
        // field first and would otherwise read its own zeros.
        const std::string master = ChatRoomText(entry.MasterName, sizeof(entry.MasterName));
        PutChatRoomText(entry.MasterName, master);
        m_Rooms.push_back(entry);
    }
}

// Appends the newcomer and raises the count together, so the figure drawn above the list keeps in
// step with the entries.
void CChatRoomWindow::OnJoined(std::span<const uint8_t> body)
{
    CHATROOM_MEMBER member;
    if (!ReadChatRoomMember(body, member)) return;
    m_OwnMembers.push_back(member);
    ++m_OwnRoom.MemberCount;
}

// Shared by leaving and banning, which differ in the line shown. When the record names the player,
// the whole room is dropped; for another member one entry goes and the rest stays.
void CChatRoomWindow::RemoveMember(std::span<const uint8_t> body, bool banned)
{
    CHATROOM_MEMBER member;
    if (!ReadChatRoomMember(body, member)) return;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    if (own && member.CharacterNumber == own->CharacterUniqueNumber)
    {
        // The room is cleared before the buttons are updated, because UpdateControls reads the
        // room number. The chat window's room tab is switched off last.
        ClearRoom();
        UpdateControls();
        if (banned) Host().AddSystemLine("被逐出聊天室。", kChatRoomLineColour, 10);
        EnableChatRoomTab(0);
        return;
    }
    auto found = std::find_if(m_OwnMembers.begin(), m_OwnMembers.end(),
                              [&](const CHATROOM_MEMBER& m) { return m.CharacterNumber == member.CharacterNumber; });
    // Someone who is not in the list is ignored, so the count is not lowered for an entry that was
    // never there.
    if (found == m_OwnMembers.end()) return;
    char line[64];
    // For a ban the name comes from the message, for a leave from the stored entry. A line longer
    // than the buffer is cut by snprintf.
    std::snprintf(line, sizeof(line), banned ? "%s被逐出聊天室。" : "%s离开聊天室。", banned ? member.Name : found->Name);
    Host().AddSystemLine(line, kChatRoomLineColour, 10);
    // Erasing comes after the line is built, since found->Name lives in the entry being removed.
    m_OwnMembers.erase(found);
    --m_OwnRoom.MemberCount;
}

void CChatRoomWindow::OnMemberLeft(std::span<const uint8_t> body)
{
    RemoveMember(body, false);
}

void CChatRoomWindow::OnMemberBanned(std::span<const uint8_t> body)
{
    RemoveMember(body, true);
}

// Takes a changed name from the server. The box is refilled from the stored field and not from the
// message, so both show the same text even if the name was cut.
void CChatRoomWindow::SetRoomName(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const std::string name = reader.readFixedString(34);
    if (!reader.ok()) return;
    PutChatRoomText(m_OwnRoom.Name, name);
    const std::string kept = ChatRoomText(m_OwnRoom.Name, sizeof(m_OwnRoom.Name));
    if (m_pOwnNameBox) m_pOwnNameBox->SetText(kept.c_str(), static_cast<int>(kept.size()));
}

// Unlike the overload without arguments, this one handles a message: it stores the new master's
// number and then updates the buttons, so rights move to or away from the player at once.
void CChatRoomWindow::UpdateControls(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint32_t master = reader.read<uint32_t>();
    if (!reader.ok()) return;
    m_OwnRoom.MasterNumber = master;
    UpdateControls();
}

// The message brings only the lock flag, so the password is taken from the box as it stands when
// the answer arrives. ApplyRoomSettings then finds box and record equal and does not send it
// again.
void CChatRoomWindow::OnPasswordChanged(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint32_t locked = reader.read<uint32_t>();
    if (!reader.ok()) return;
    m_OwnRoom.Locked = static_cast<int32_t>(locked);
    PutChatRoomText(m_OwnRoom.Password, ChatRoomBoxText(m_pOwnPasswordBox.get(), kChatRoomPasswordBytes));
}

// Stores the confirmed limit and moves the size list to it, so a later apply compares against the
// new value.
void CChatRoomWindow::SetMaxMember(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const uint8_t maximum = reader.read<uint8_t>();
    if (!reader.ok()) return;
    m_OwnRoom.MaxMember = maximum;
    if (m_pOwnSizeList)
    {
        m_pOwnSizeList->SetSelected(FindSizeIndex(maximum));
        m_pOwnSizeList->UpdateSelected();
    }
}

namespace
{
// The room record and its members; a member count that does not fit drops the message.
bool ReadChatRoomInfo(std::span<const uint8_t> body, CHATROOM_INFO& info, std::vector<CHATROOM_MEMBER>& members)
{
    orv::ByteReader reader(body);
    info = reader.read<CHATROOM_INFO>();
    // A negative count is rejected before the cast to size_t, where -1 would become a huge number.
    // The order matters too: the count means nothing until the reader reports that the record was
    // read.
    if (!reader.ok() || info.MemberCount < 0 ||
        !reader.needRecords(static_cast<size_t>(info.MemberCount), sizeof(CHATROOM_MEMBER)))
        return false;
    info.Name[sizeof(info.Name) - 1] = '\0';
    // Everything behind the four password bytes is zeroed, so the field is terminated even if the
    // sender filled it.
    std::memset(info.Password + kChatRoomPasswordBytes, 0, sizeof(info.Password) - kChatRoomPasswordBytes);
    members.clear();
    for (int32_t i = 0; i < info.MemberCount; ++i)
    {
        CHATROOM_MEMBER member = reader.read<CHATROOM_MEMBER>();
        member.Name[sizeof(member.Name) - 1] = '\0';
        members.push_back(member);
    }
    return true;
}
} // namespace

// Takes the full state of the player's own room. Decoding goes into locals first, so a message
// that fails leaves the current room untouched. The record must be stored before the boxes and
// buttons are refreshed from it.
void CChatRoomWindow::SetMemberInfo(std::span<const uint8_t> body)
{
    CHATROOM_INFO info;
    std::vector<CHATROOM_MEMBER> members;
    if (!ReadChatRoomInfo(body, info, members)) return;
    // The scroll range comes from the room's maximum and not from the members present; a negative
    // maximum counts as zero.
    m_nMemberRange = std::max(0, info.MaxMember);
    m_nMemberScroll = 0;
    m_OwnRoom = info;
    m_OwnMembers = std::move(members);
    ShowOwnRoomInBoxes();
    UpdateControls();
    ShowPage(VIEW_OWN_ROOM);
}

// Fills the info popup's records and leaves the player's own room as it is. It does not open the
// popup; the info button has already done that.
void CChatRoomWindow::SetOtherMemberInfo(std::span<const uint8_t> body)
{
    CHATROOM_INFO info;
    std::vector<CHATROOM_MEMBER> members;
    if (!ReadChatRoomInfo(body, info, members)) return;
    m_OtherRoom = info;
    // The password is blanked in the copy that is kept; the popup draws only the name, the counts
    // and the members.
    std::memset(m_OtherRoom.Password, 0, sizeof(m_OtherRoom.Password));
    m_OtherMembers = std::move(members);
}

// Sends the leave request and changes nothing locally. The room is cleared when a leave message
// with the player's own number reaches RemoveMember.
void CChatRoomWindow::LeaveForArena()
{
    if (m_OwnRoom.RoomNumber == 0) return;
    Host().SendIM(IMRequests::ChatRoomLeave(m_OwnRoom.RoomNumber, Host().OwnCharacter()));
}

// Covers the boxes of the page and of the create popup alike, so a click in one cannot leave the
// caret active in the other. Mouse handlers call it before they give focus to the box that was
// hit.
void CChatRoomWindow::ReleaseEditFocus()
{
    for (CEditBox* box : {static_cast<CEditBox*>(m_pOwnNameBox.get()), static_cast<CEditBox*>(m_pCreateNameBox.get()),
                          static_cast<CEditBox*>(m_pOwnPasswordBox.get()), static_cast<CEditBox*>(m_pCreatePasswordBox.get())})
        if (box && box->IsActive()) box->SetFocus(0);
}

void CChatRoomWindow::ReportNoSelection()
{
    Host().AddSystemLine("没有选择相关角色。", kChatRoomLineColour, 10);
}

// Suggests one of three room names at random each time the popup opens, replacing whatever the
// name box held. Without an own character the first variant has an empty name in front.
void CChatRoomWindow::OpenCreatePopup()
{
    m_bCreateShown = true;
    if (!m_pCreateNameBox) return;
    char name[64];
    switch (std::rand() % 3)
    {
    case 0:
    {
        const CHARACTER_INFO* own = Host().OwnCharacter();
        const std::string ownName = own ? ChatRoomText(own->CharacterName, sizeof(own->CharacterName)) : std::string();
        std::snprintf(name, sizeof(name), "%s的聊天室", ownName.c_str());
        break;
    }
    case 1: std::snprintf(name, sizeof(name), "没有限制进入"); break;
    default: std::snprintf(name, sizeof(name), "对话目标"); break;
    }
    // The suggestion is cut to 34 bytes and a terminator on a whole GBK character, so a long
    // player name cannot leave half a character in the box.
    char kept[35];
    CopyGbkText(kept, sizeof(kept), name);
    m_pCreateNameBox->SetText(kept, static_cast<int>(std::strlen(kept)));
}

// Sends the request, then records the same settings locally, because the answer handled by
// OnRoomCreated does not repeat them. RoomNumber stays zero until then, so the rest of the page
// still treats the player as outside a room.
void CChatRoomWindow::CreateRoom()
{
    const std::string name = ChatRoomBoxText(m_pCreateNameBox.get(), kChatRoomNameBytes);
    const std::string password = ChatRoomBoxText(m_pCreatePasswordBox.get(), kChatRoomPasswordBytes);
    // A room counts as locked exactly when a password was typed.
    const uint32_t locked = password.empty() ? 0 : 1;
    const int size = GetSizeChoice(m_pCreateSizeList.get());
    Host().SendIM(IMRequests::ChatRoomCreate(name, password, static_cast<uint8_t>(size)));
    m_OwnRoom = {};
    m_OwnRoom.Locked = static_cast<int32_t>(locked);
    m_OwnRoom.MaxMember = size;
    PutChatRoomText(m_OwnRoom.Password, password, kChatRoomPasswordBytes + 1);
    if (const CHARACTER_INFO* own = Host().OwnCharacter()) m_OwnRoom.MasterNumber = own->CharacterUniqueNumber;
    PutChatRoomText(m_OwnRoom.Name, name);
    CloseCreatePopup();
}

void CChatRoomWindow::CloseCreatePopup()
{
    // Closing leaves the boxes as they are: a typed password shows again when the popup reopens.
    m_bCreateShown = false;
}

// The selection is a row on screen, so the scroll position is added: scrolled by 5 with row 2
// selected means room 7. Rows below the last room can be selected as well, hence the bounds check.
void CChatRoomWindow::JoinSelectedRoom()
{
    if (m_nSelected < 0) return;
    const size_t index = static_cast<size_t>(m_nListScroll + m_nSelected);
    if (index >= m_Rooms.size()) return;
    const CHATROOM_LIST_ENTRY& room = m_Rooms[index];
    if (room.Locked)
    {
        // For a locked room no join is sent here. The box asks for the password and is given the
        // room number along with its id.
        Host().OpenMessageBox("请输入密码", 125, nullptr, static_cast<int32_t>(room.RoomNumber));
        return;
    }
    Host().SendIM(IMRequests::ChatRoomJoin(room.RoomNumber));
}

// Compares each control with the stored record and sends one request per difference, so changing
// just the password sends one message and changing nothing sends none. The records stay as they
// are; SetRoomName, SetMaxMember and OnPasswordChanged update them when answers come in.
void CChatRoomWindow::ApplyRoomSettings()
{
    if (m_OwnRoom.RoomNumber == 0) return;
    const std::string name = ChatRoomBoxText(m_pOwnNameBox.get(), kChatRoomNameBytes);
    if (name != ChatRoomText(m_OwnRoom.Name, sizeof(m_OwnRoom.Name)))
    {
        Host().SendIM(IMRequests::ChatRoomChangeName(m_OwnRoom.RoomNumber, name));
    }
    const int size = GetSizeChoice(m_pOwnSizeList.get());
    if (size != m_OwnRoom.MaxMember)
    {
        Host().SendIM(IMRequests::ChatRoomChangeMaxMember(m_OwnRoom.RoomNumber, static_cast<uint8_t>(size)));
    }
    const std::string password = ChatRoomBoxText(m_pOwnPasswordBox.get(), kChatRoomPasswordBytes);
    if (password != ChatRoomText(m_OwnRoom.Password, kChatRoomPasswordBytes + 1))
    {
        Host().SendIM(IMRequests::ChatRoomChangeLockPassword(m_OwnRoom.RoomNumber, password));
    }
}

// Draws from back to front: background, current view, then the popups, so they cover the page. The
// info popup comes last and lies over the create popup where the two overlap.
void CChatRoomWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    m_nX = x;
    m_nY = y;
    m_pImages->Draw("commubk3", static_cast<float>(x), static_cast<float>(y));
    if (m_nView == VIEW_LIST) RenderList();
    else RenderOwnRoom();
    if (m_bCreateShown) RenderCreatePopup();
    if (m_bInfoShown) RenderInfoPopup();
}

void CChatRoomWindow::RenderList()
{
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("RlistBG", static_cast<float>(x + 21), static_cast<float>(y + 50));
    // The mark belongs to a screen row and stays in place while the list scrolls beneath it. Row 3
    // is drawn at y + 103 + 63 = y + 166.
    if (m_nSelected >= 0 && m_nSelected < LIST_ROWS)
        m_pImages->Draw("c_ps", static_cast<float>(x + 30), static_cast<float>(y + 103 + kChatRoomRowHeight * m_nSelected));
    char text[64];
    for (int r = 0; r < LIST_ROWS && static_cast<size_t>(m_nListScroll + r) < m_Rooms.size(); ++r)
    {
        const CHATROOM_LIST_ENTRY& room = m_Rooms[static_cast<size_t>(m_nListScroll + r)];
        const int rowY = y + 106 + kChatRoomRowHeight * r;
        std::snprintf(text, sizeof(text), "%u", room.RoomNumber);
        // Each row uses four text slots in m_Fonts, one per column, so row 2 takes slots 8 to 11.
        // Sharing a slot between columns would mix up their texts.
        m_Fonts.DrawCentred(static_cast<size_t>(r * 4), x + 53, rowY, kChatRoomTextColour, text);
        m_pImages->Draw(room.Locked ? "lock1" : "lock0", static_cast<float>(x + 86), static_cast<float>(rowY));
        m_Fonts.DrawCentred(static_cast<size_t>(r * 4 + 1), x + 210, rowY, kChatRoomTextColour, room.Name);
        m_Fonts.DrawCentred(static_cast<size_t>(r * 4 + 2), x + 350, rowY, kChatRoomTextColour, room.MasterName);
        std::snprintf(text, sizeof(text), "%d/%d", room.MemberCount, room.MaxMember);
        m_Fonts.DrawCentred(static_cast<size_t>(r * 4 + 3), x + 460, rowY, kChatRoomTextColour, text);
    }
    // The thumb is measured against all rooms and not just the loaded ones, so it does not jump
    // when another batch arrives.
    m_pImages->Draw("c_scrlb", static_cast<float>(x + 486),
                    ChatRoomThumbY(y + 108, 245.0f, m_nListScroll, m_nTotalRooms - LIST_ROWS));
    for (BUTTON button : {BUTTON_ROOM_INFO, BUTTON_CREATE, BUTTON_ENTER, BUTTON_REFRESH}) m_Buttons[button].Draw(*m_pImages);
}

void CChatRoomWindow::RenderOwnRoom()
{
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("RMinfoBG", static_cast<float>(x + 21), static_cast<float>(y + 50));
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_OwnRoom.MemberCount, m_OwnRoom.MaxMember);
    m_Fonts.Draw(0, x + 130, y + 101, kChatRoomTextColour, text);
    for (int r = 0; r < MEMBER_ROWS && static_cast<size_t>(m_nMemberScroll + r) < m_OwnMembers.size(); ++r)
    {
        const CHATROOM_MEMBER& member = m_OwnMembers[static_cast<size_t>(m_nMemberScroll + r)];
        const int rowY = y + 142 + kChatRoomRowHeight * r;
        // The chief mark is found by comparing numbers while drawing, so a change of master shows
        // without touching the member list.
        if (member.CharacterNumber == m_OwnRoom.MasterNumber)
            m_pImages->Draw("roomchief", static_cast<float>(x + 44), static_cast<float>(rowY));
        // Slot 0 holds the member count, so the names start at slot 1.
        m_Fonts.Draw(static_cast<size_t>(1 + r), x + 75, rowY + 2, kChatRoomTextColour, member.Name);
    }
    if (m_nSelected >= 0 && m_nSelected < MEMBER_ROWS)
        m_pImages->Draw("sel_CU", static_cast<float>(x + 43), static_cast<float>(y + 142 + kChatRoomRowHeight * m_nSelected));
    m_pImages->Draw("c_scrlb", static_cast<float>(x + 247),
                    ChatRoomThumbY(y + 145, 180.0f, m_nMemberScroll, m_nMemberRange - MEMBER_ROWS));
    if (m_pOwnNameBox) m_pOwnNameBox->Render();
    if (m_pOwnPasswordBox) m_pOwnPasswordBox->Render();
    m_pImages->Draw("radio_17b", static_cast<float>(x + 294), static_cast<float>(y + 235));
    m_pImages->Draw("radio_a", static_cast<float>(x + 296), static_cast<float>(y + 257));
    m_pImages->Draw("radio_b", static_cast<float>(x + 296), static_cast<float>(y + 275));
    m_pImages->Draw("scrl_b", static_cast<float>(x + 316), static_cast<float>(y + 296));
    // Runs over consecutive BUTTON values, so a button inserted between these two would be drawn
    // here as well.
    for (int button = BUTTON_GIVE_MASTER; button <= BUTTON_CANCEL; ++button) m_Buttons[button].Draw(*m_pImages);
    // The size list is drawn after the other controls so that its open part covers them.
    if (m_pOwnSizeList) m_pOwnSizeList->Render();
}

void CChatRoomWindow::RenderCreatePopup()
{
    m_pImages->Draw("Rcreate", static_cast<float>(m_nCreateX), static_cast<float>(m_nCreateY));
    m_Buttons[BUTTON_POPUP_CREATE].Draw(*m_pImages);
    m_Buttons[BUTTON_POPUP_CANCEL].Draw(*m_pImages);
    if (m_pCreateNameBox) m_pCreateNameBox->Render();
    if (m_pCreatePasswordBox) m_pCreatePasswordBox->Render();
    m_pImages->Draw(m_bCreateChecked ? "radio_17a" : "radio_17b", static_cast<float>(m_nCreateX + 36),
                    static_cast<float>(m_nCreateY + 142));
    if (m_pCreateSizeList) m_pCreateSizeList->Render();
}

// Until the answer arrives the records are the ones cleared by the info button, so the popup shows
// 0/0 and no names. Members beyond INFO_ROWS are not drawn.
void CChatRoomWindow::RenderInfoPopup()
{
    const int x = m_nInfoX, y = m_nInfoY;
    m_pImages->Draw("RinfoBG", static_cast<float>(x), static_cast<float>(y));
    m_Buttons[BUTTON_INFO_CLOSE].Draw(*m_pImages);
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_OtherRoom.MemberCount, m_OtherRoom.MaxMember);
    // Slots 40 and 41 hold the count and the room name; member names follow from 42.
    constexpr size_t kInfoFonts = 40;
    m_Fonts.Draw(kInfoFonts, x + 172, y + 36, kChatRoomTextColour, text);
    m_Fonts.Draw(kInfoFonts + 1, x + 10, y + 54, kChatRoomTextColour, m_OtherRoom.Name);
    for (int r = 0; r < INFO_ROWS && static_cast<size_t>(r) < m_OtherMembers.size(); ++r)
    {
        const CHATROOM_MEMBER& member = m_OtherMembers[static_cast<size_t>(r)];
        const int rowY = y + 97 + kChatRoomRowHeight * r;
        if (member.CharacterNumber == m_OtherRoom.MasterNumber)
            m_pImages->Draw("roomchief", static_cast<float>(x + 12), static_cast<float>(rowY));
        m_Fonts.Draw(kInfoFonts + 2 + static_cast<size_t>(r), x + 39, rowY + 2, kChatRoomTextColour, member.Name);
    }
    // The popup shows its rows from the top: its thumb stays at its track's start.
    m_pImages->Draw("c_scrlb", static_cast<float>(x + 211), static_cast<float>(y + 103));
}

int CChatRoomWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // Wheel messages carry screen coordinates in lParam, unlike button messages, so the cursor is
    // asked for instead. Key and text messages hold no point at all, and the handlers do not act
    // on px and py for them.
    const POINT at = msg == WM_MOUSEWHEEL || msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    // What a popup does not consume goes on to the next handler, so page buttons still follow the
    // mouse while a popup is open.
    if (m_bCreateShown && CreatePopupProc(msg, wParam, lParam, px, py) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_bInfoShown && InfoPopupProc(msg, px, py) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    return m_nView == VIEW_LIST ? ListProc(msg, wParam, px, py) : OwnRoomProc(msg, wParam, lParam, px, py);
}

namespace
{
// Groups the messages that belong to text entry, including those of an input method. WM_KEYDOWN is
// left out because the password boxes need it first.
bool IsChatRoomTextMessage(UINT msg)
{
    return msg == WM_CHAR || msg == WM_IME_COMPOSITION || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_INPUTLANGCHANGE || msg == WM_IME_NOTIFY;
}
} // namespace

// Handles the list view. The page's outer edges count as outside, and clicks there go back to the
// caller unconsumed.
int CChatRoomWindow::ListProc(UINT msg, WPARAM wParam, int px, int py)
{
    const int x = m_nX, y = m_nY;
    const bool inPage = x < px && px < x + 519 && y < py && py < y + 404;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (BUTTON button : {BUTTON_ROOM_INFO, BUTTON_CREATE, BUTTON_ENTER, BUTTON_REFRESH}) m_Buttons[button].Hover(*m_pImages, px, py);
        return inPage ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        // The area of the own-room tab, tested before the buttons and rows so that a switch ends
        // the click.
        if (x + 148 < px && px < x + 272 && y + 49 < py && py < y + 72)
        {
            ShowPage(VIEW_OWN_ROOM);
            return UI_MESSAGE_CONSUMED;
        }
        {
            // Press stands on the left of the or, so it runs for each button even after one has
            // reported a hit; the other way round the later ones would be skipped.
            bool pressed = false;
            for (BUTTON button : {BUTTON_ROOM_INFO, BUTTON_CREATE, BUTTON_ENTER, BUTTON_REFRESH})
                pressed = m_Buttons[button].Press(*m_pImages, px, py) || pressed;
            if (pressed) return UI_MESSAGE_CONSUMED;
        }
        // Integer division picks the row: a click at y + 150 gives 47 / 21 = 2. It is not checked
        // here whether a room lies there; the users of m_nSelected do that.
        if (x + 30 < px && px < x + 482 && y + 103 < py && py < y + 356) m_nSelected = (py - y - 103) / kChatRoomRowHeight;
        return inPage ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_Buttons[BUTTON_ROOM_INFO].Release(*m_pImages, px, py))
        {
            m_bInfoShown = true;
            if (m_nSelected >= 0)
            {
                // The old contents are cleared before the request so that the popup does not show
                // the previous room while waiting. With no row selected nothing is asked for and
                // the popup keeps what it last held.
                m_OtherRoom = {};
                m_OtherMembers.clear();
                const size_t index = static_cast<size_t>(m_nListScroll + m_nSelected);
                if (index < m_Rooms.size())
                    Host().SendIM(IMRequests::ChatRoomOtherMemberInfo(m_Rooms[index].RoomNumber));
            }
        }
        else if (m_Buttons[BUTTON_CREATE].Release(*m_pImages, px, py)) OpenCreatePopup();
        else if (m_Buttons[BUTTON_ENTER].Release(*m_pImages, px, py)) JoinSelectedRoom();
        else if (m_Buttons[BUTTON_REFRESH].Release(*m_pImages, px, py))
        {
            // Clearing the list is what makes ShowPage ask for it again, starting from 0.
            m_Rooms.clear();
            m_nListScroll = 0;
            ShowPage(VIEW_LIST);
        }
        return inPage ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        if (px < x + 30 || px > x + 505 || py < y + 100 || py > y + 355) return UI_MESSAGE_NOT_CONSUMED;
        // The range is based on the total, so the wheel can move past the rooms loaded so far. It
        // is zero when everything fits on one page.
        const int steps = std::max(0, m_nTotalRooms - LIST_ROWS);
        // HIWORD is unsigned, so a downward turn of -120 arrives as 65416 and needs the cast to
        // show its sign. One message moves the list by one row, whatever the size of the turn.
        m_nListScroll = std::clamp(m_nListScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1), 0, steps);
        // More rooms are asked for as the end of the loaded ones comes into view.
        if (static_cast<int>(m_Rooms.size()) < m_nTotalRooms && m_nListScroll + LIST_ROWS >= static_cast<int>(m_Rooms.size()))
            RequestRoomList(m_Rooms.empty() ? 0 : m_Rooms.back().RoomNumber);
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CChatRoomWindow::OwnRoomProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py)
{
    const int x = m_nX, y = m_nY;
    const bool inPage = x < px && px < x + 519 && y < py && py < y + 404;
    // The password box gets key presses first; what it does not take goes to the name box,
    // provided that one has the focus.
    if (msg == WM_KEYDOWN && m_pOwnPasswordBox && m_pOwnPasswordBox->WndProc(msg, wParam, lParam)) return UI_MESSAGE_CONSUMED;
    if (msg == WM_KEYDOWN || IsChatRoomTextMessage(msg))
    {
        int lines = 0;
        return m_pOwnNameBox && m_pOwnNameBox->IsActive() && m_pOwnNameBox->OnKey(msg, wParam, lParam, &lines, 0)
                   ? UI_MESSAGE_CONSUMED
                   : UI_MESSAGE_NOT_CONSUMED;
    }
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (int button = BUTTON_GIVE_MASTER; button <= BUTTON_CANCEL; ++button) m_Buttons[button].Hover(*m_pImages, px, py);
        if (m_pOwnSizeList) m_pOwnSizeList->OnMouseMove(px, py);
        return inPage ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Focus is dropped before the bounds test, so a click outside the page also ends editing.
        ReleaseEditFocus();
        if (!inPage) return UI_MESSAGE_NOT_CONSUMED;
        bool pressed = false;
        for (int button = BUTTON_GIVE_MASTER; button <= BUTTON_CANCEL; ++button)
            pressed = m_Buttons[button].Press(*m_pImages, px, py) || pressed;
        if (pressed) return UI_MESSAGE_CONSUMED;
        // Only the master can open the size list or put the caret in the boxes; for others the
        // controls are display only.
        if (IsMaster())
        {
            if (m_pOwnSizeList && m_pOwnSizeList->OnClick(px, py) > 0) return UI_MESSAGE_CONSUMED;
            if (m_pOwnPasswordBox && m_pOwnPasswordBox->HitTest(px, py))
            {
                m_pOwnPasswordBox->SetFocus(1);
                return UI_MESSAGE_CONSUMED;
            }
            if (m_pOwnNameBox && m_pOwnNameBox->HitTest(px, py)) m_pOwnNameBox->SetFocus(1);
        }
        if (x + 43 < px && px < x + 245 && y + 142 < py && py < y + 322) m_nSelected = (py - y - 142) / kChatRoomRowHeight;
        // The room-list tab. ShowPage also resets the selection, so it comes after the row test.
        if (x + 21 < px && px < x + 145 && y + 49 < py && py < y + 72) ShowPage(VIEW_LIST);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const int index = m_nMemberScroll + m_nSelected;
        // The index alone is not enough: scrolled by 3 with nothing selected it would be 2, a real
        // member nobody picked. The upper bound covers empty places below the last member.
        const bool named = m_nSelected >= 0 && index < static_cast<int>(m_OwnMembers.size());
        if (m_Buttons[BUTTON_GIVE_MASTER].Release(*m_pImages, px, py))
        {
            if (!named) ReportNoSelection();
            else if (IsMaster())
            {
                // The master is not changed locally; the new number comes with the message handled
                // by UpdateControls.
                Host().SendIM(IMRequests::ChatRoomChangeMaster(m_OwnRoom.RoomNumber,
                                                               m_OwnMembers[static_cast<size_t>(index)].CharacterNumber));
            }
        }
        else if (m_Buttons[BUTTON_INVITE].Release(*m_pImages, px, py))
            Host().OpenMessageBox("请输入需要邀请的战机", 122, nullptr, static_cast<int32_t>(m_OwnRoom.RoomNumber));
        else if (m_Buttons[BUTTON_BAN].Release(*m_pImages, px, py))
        {
            if (!named) ReportNoSelection();
            else
            {
                const CHATROOM_MEMBER& member = m_OwnMembers[static_cast<size_t>(index)];
                Host().SendIM(IMRequests::ChatRoomBan(m_OwnRoom.RoomNumber, member.CharacterNumber, member.Name));
            }
        }
        else if (m_Buttons[BUTTON_LEAVE].Release(*m_pImages, px, py))
            Host().OpenMessageBox("确定从聊天室退出吗?", 124, nullptr);
        else if (m_Buttons[BUTTON_CANCEL].Release(*m_pImages, px, py))
        {
        }
        else if (m_Buttons[BUTTON_APPLY].Release(*m_pImages, px, py))
            ApplyRoomSettings();
        return inPage ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_MOUSEWHEEL:
    {
        if (px < x + 43 || px > x + 260 || py < y + 142 || py > y + 330) return UI_MESSAGE_NOT_CONSUMED;
        // The range follows the room's maximum, so the list scrolls into the empty places too.
        const int steps = std::max(0, m_nMemberRange - MEMBER_ROWS);
        m_nMemberScroll = std::clamp(m_nMemberScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1), 0, steps);
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Handles input for the create popup while it is shown. Text messages go to the name box and key
// presses to the password box, and what they leave is passed on to the page below.
int CChatRoomWindow::CreatePopupProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py)
{
    const int x = m_nCreateX, y = m_nCreateY;
    const bool inPopup = x < px && px < x + kChatRoomCreateWidth && y < py && py < y + 256;
    if (IsChatRoomTextMessage(msg))
    {
        int lines = 0;
        return m_pCreateNameBox && m_pCreateNameBox->IsActive() && m_pCreateNameBox->OnKey(msg, wParam, lParam, &lines, 0)
                   ? UI_MESSAGE_CONSUMED
                   : UI_MESSAGE_NOT_CONSUMED;
    }
    if (msg == WM_KEYDOWN)
        return m_pCreatePasswordBox && m_pCreatePasswordBox->WndProc(msg, wParam, lParam) ? UI_MESSAGE_CONSUMED
                                                                                         : UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_Buttons[BUTTON_POPUP_CREATE].Hover(*m_pImages, px, py);
        m_Buttons[BUTTON_POPUP_CANCEL].Hover(*m_pImages, px, py);
        if (m_pCreateSizeList) m_pCreateSizeList->OnMouseMove(px, py);
        // Not consumed on purpose: the info popup and the page need the move for their own hover
        // states.
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        ReleaseEditFocus();
        if (!inPopup) return UI_MESSAGE_NOT_CONSUMED;
        // Both results are stored before they are tested, so each button sees the click.
        const bool create = m_Buttons[BUTTON_POPUP_CREATE].Press(*m_pImages, px, py);
        const bool cancel = m_Buttons[BUTTON_POPUP_CANCEL].Press(*m_pImages, px, py);
        if (create || cancel) return UI_MESSAGE_CONSUMED;
        // The list is asked before the boxes, since its open part may lie over other things in the
        // popup.
        if (m_pCreateSizeList && m_pCreateSizeList->OnClick(px, py) > 0) return UI_MESSAGE_CONSUMED;
        if (m_pCreateNameBox && m_pCreateNameBox->HitTest(px, py)) m_pCreateNameBox->SetFocus(1);
        else if (m_pCreatePasswordBox && m_pCreatePasswordBox->HitTest(px, py)) m_pCreatePasswordBox->SetFocus(1);
        else
        {
            // The check box is as large as its image, with at least one pixel each way if the
            // image reports no size.
            const int boxWidth = std::max(1, m_pImages->Width("radio_17b"));
            const int boxHeight = std::max(1, m_pImages->Height("radio_17b"));
            if (px >= x + 36 && px <= x + 36 + boxWidth && py >= y + 142 && py <= y + 142 + boxHeight)
                m_bCreateChecked = !m_bCreateChecked;
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_Buttons[BUTTON_POPUP_CREATE].Release(*m_pImages, px, py))
        {
            CreateRoom();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_Buttons[BUTTON_POPUP_CANCEL].Release(*m_pImages, px, py))
        {
            CloseCreatePopup();
            return UI_MESSAGE_CONSUMED;
        }
        return inPopup ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Handles the info popup, which has one button and can be dragged by its top strip. Here the left
// and top edges count as inside, and the right and bottom ones do not.
int CChatRoomWindow::InfoPopupProc(UINT msg, int px, int py)
{
    const bool inPopup = m_nInfoX <= px && px < m_nInfoX + kChatRoomInfoWidth && m_nInfoY <= py && py < m_nInfoY + kChatRoomInfoHeight;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_Buttons[BUTTON_INFO_CLOSE].Hover(*m_pImages, px, py);
        if (!m_bInfoDragging) return UI_MESSAGE_NOT_CONSUMED;
        // The popup moves by the distance since the last move: at 399, with the mouse going from
        // 450 to 460, it goes to 409. On a 1024-wide buffer it stays within 0 to 799. The inner
        // max keeps the upper limit from falling below zero on a narrower buffer, which std::clamp
        // does not allow.
        m_nInfoX = std::clamp(m_nInfoX + px - m_nLastMouseX, 0,
                              std::max(0, static_cast<int>(GetAppBackBufferWidth()) - kChatRoomInfoWidth));
        m_nInfoY = std::clamp(m_nInfoY + py - m_nLastMouseY, 0,
                              std::max(0, static_cast<int>(GetAppBackBufferHeight()) - kChatRoomInfoHeight));
        m_nLastMouseX = px;
        m_nLastMouseY = py;
        // Needed so that the close button travels with the popup.
        PlaceControls();
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
        if (!inPopup) return UI_MESSAGE_NOT_CONSUMED;
        // A drag starts in the top 27 pixels, unless the close button took the press.
        if (!m_Buttons[BUTTON_INFO_CLOSE].Press(*m_pImages, px, py) && py < m_nInfoY + 27)
        {
            m_bInfoDragging = true;
            m_nLastMouseX = px;
            m_nLastMouseY = py;
        }
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONUP:
        // The drag ends wherever the button is released, before the close button is tested. Other
        // releases go on to the page so that its buttons can let go too.
        m_bInfoDragging = false;
        if (m_Buttons[BUTTON_INFO_CLOSE].Release(*m_pImages, px, py))
        {
            m_bInfoShown = false;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
