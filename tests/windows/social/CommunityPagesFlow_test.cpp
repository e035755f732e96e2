// The community pages in a running client against the test server's pilot: the letters fetched
// after the field entry, one read and one sent; a chat room listed, created and left, another
// joined and left; a recruiting guild searched and applied to through the confirmation box. The
// requests' bodies are read back from the server's log.
#include "app/ClientServerFixture.h"

#include "handlers/ServerHandlers.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "testserver/CommunityAnswers.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"
#include "windows/hud/GameMain.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/social/CommunityWindow.h"
#include "world/Scene.h"
#include "windows/social/SocialWindows.h"

namespace
{
// Plays a session of letters, chat rooms and a guild application in a running client, then
// compares the bodies the server logged with bodies built by hand. The callback given to Run is a
// state machine: each phase waits for the result of the one before, acts once and raises the
// counter. What the checks need from the windows is copied into the test's variables during the
// run. The comparisons cover whole lists, so a request sent twice or in another order fails as
// surely as a missing one.
class CommunityPagesFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    // The box's confirmation, as the player's OK button gives it.
    static void ConfirmBox(int type)
    {
        CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
        for (const auto& box : boxes.GetBoxes())
            if (box->m_nType == type)
            {
                // The loop ends right after the confirmation, so the list is not walked further
                // whatever OnConfirm did to it. If no box of the type is open nothing is
                // confirmed, and the run shows it later by a phase that never ends or a message
                // that is absent.
                box->OnConfirm(0);
                break;
            }
        boxes.CloseBox(type);
    }
};

std::vector<uint8_t> CommunityFlowBytes(const orv::ByteWriter& writer)
{
    return writer.bytes();
}
} // namespace

TEST_F(CommunityPagesFlow, LettersRoomsAndAGuildApplicationReachTheServer)
{
    // These variables live outside the callback and are captured by reference, because its own
    // locals start afresh on each call.
    int phase = 0;
    bool listAsked = false;
    uint32_t own = 0;
    std::string ownName;
    size_t lettersAfterEntry = 0;
    std::string readText;
    const int result = Run(
        [&](CTestApplication& app)
        {
            const bool idle = app.GetHandlers().Requests().GetRequestLock().lockedType == 0;
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            // Phases 0 and 1 run whatever the lock holds; from phase 2 on a step waits until the
            // previous request has been answered and the lock is free.
            if (phase > 1 && !idle) return;
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                // The log is asked as well as the window: the field entry fetches the titles by
                // itself, and the letter count taken below is meant to show that fetch, before the
                // mail page asks again.
                if (!FieldSettled(app) || !community ||
                    Bodies(T_FC_CHAT_ALLLETTER_REQUEST_TITLE).empty())
                    return;
                own = g_pMyGear->Pilot().CharacterUniqueNumber();
                ownName = g_pMyGear->Pilot().Record().CharacterName;
                lettersAfterEntry = community->m_MailWindow.GetLetters().size();
                community->Show(1, CCommunityWindow::PAGE_MAIL);
                phase = 2;
                return;
            case 2:
                if (community->m_MailWindow.GetLetters().size() < 2) return;
                // Opening the reading view is what sends the read request. The arguments 0, 5 and
                // 6 are the letter's kind and its two keys, and the keys lead the expected body.
                community->m_MailWindow.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_READING, nullptr, 0, 5, 6);
                phase = 3;
                return;
            case 3:
            {
                CMailWindow& mail = community->m_MailWindow;
                // The idle check above has let the read request finish, so the box holds the
                // letter's text. It is copied before the next call switches the page to writing.
                readText = mail.ReadingTextBox()->GetTextBuffer();
                mail.SetTab(CMailWindow::TAB_WRITING, CMailWindow::VIEW_LIST, "Birch");
                mail.TitleBox()->SetText("Re", 2);
                mail.TextBox()->SetText("OK", 2, 0, 1);
                mail.SendLetter(0);
                phase = 4;
                return;
            }
            case 4:
                community->SelectTab(CCommunityWindow::PAGE_CHAT_ROOM);
                // Asked before ShowPage, so that it tells whether the call after it finds the
                // guard over. If it is, phase 5 must not ask again, as exactly one list request is
                // expected.
                listAsked = community->m_ChatRoomWindow.IsListGuardOver();
                community->m_ChatRoomWindow.ShowPage(CChatRoomWindow::VIEW_LIST);
                phase = 5;
                return;
            case 5:
            {
                CChatRoomWindow& room = community->m_ChatRoomWindow;
                // The list waits for the page's half-second guard, as the list tab does; asked once
                // the guard is over, whenever the server gets to log it.
                if (!listAsked)
                {
                    listAsked = room.IsListGuardOver();
                    room.ShowPage(CChatRoomWindow::VIEW_LIST);
                }
                // Rows appear only with the server's answer, so two rooms mean the list has
                // arrived and the create popup can follow.
                if (room.GetRooms().size() < 2) return;
                room.OpenCreatePopup();
                room.CreateNameBox()->SetText("Flow room", 9);
                room.CreateRoom();
                phase = 6;
                return;
            }
            case 6:
            {
                CChatRoomWindow& room = community->m_ChatRoomWindow;
                if (room.GetOwnRoom().RoomNumber != CCommunityAnswers::kCreatedRoom) return;
                // "Rexit" asks; the box's confirmation leaves the room the page holds.
                const POINT at = community->GetPosition();
                // The own-room view has to be showing before the click, since the point is a
                // button on that view. The 5 added to each coordinate puts the click inside the
                // button instead of on its corner.
                room.ShowPage(CChatRoomWindow::VIEW_OWN_ROOM);
                community->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x + 204 + 5, at.y + 342 + 5));
                community->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + 204 + 5, at.y + 342 + 5));
                ConfirmBox(124);
                phase = 7;
                return;
            }
            case 7:
            {
                CChatRoomWindow& room = community->m_ChatRoomWindow;
                // Room number 0 means the pilot is in no room. Waiting for it keeps the join from
                // overtaking the answer to the leave request.
                if (room.GetOwnRoom().RoomNumber != 0) return;
                room.ShowPage(CChatRoomWindow::VIEW_LIST);
                // Joining acts on the selected row; row 0 is the room numbered 11, as the join
                // body below shows.
                room.SetSelectedRow(0);
                room.JoinSelectedRoom();
                phase = 8;
                return;
            }
            case 8:
                // Two members in the own room show that the join was answered. LeaveForArena then
                // leaves without a box to confirm, unlike the button used in phase 6.
                if (community->m_ChatRoomWindow.GetOwnMembers().size() != 2) return;
                community->m_ChatRoomWindow.LeaveForArena();
                phase = 9;
                return;
            case 9:
                if (community->m_ChatRoomWindow.GetOwnRoom().RoomNumber != 0) return;
                community->ToggleGuildSearch();
                phase = 10;
                return;
            case 10:
            {
                CGuildSearchWindow& search = community->m_GuildSearchWindow;
                // Both results of opening the search are awaited: the guilds listed in the window,
                // and the question about the pilot's own application in the server's log.
                if (search.GetRecords().size() < 2 || ImBodies(T_IC_GUILD_GET_SELF_INTRODUCTION).empty()) return;
                // The order matters: the selected row decides which guild the application names,
                // the text must be in the box before AskJoin, and the message leaves only once the
                // box is confirmed.
                search.Select(0);
                community->ToggleJoinRequest();
                community->m_GuildJoinRequestWindow.TextBox()->SetText("Hello", 5, 0, 1);
                community->m_GuildJoinRequestWindow.AskJoin();
                ConfirmBox(119);
                phase = 11;
                return;
            }
            default:
                Close(app);
            }
        });
    std::string log;
    for (const auto& line : server->Log()) log += line + "\n";
    ASSERT_FALSE(timedOut) << "phase " << phase << "\n" << log;
    EXPECT_EQ(result, 0);

    // Letters: the entry's refresh found both kinds; opening the tab asked again; the private letter
    // was read with its keys and read flag, and the answer filled the reading view.
    EXPECT_EQ(lettersAfterEntry, 2u);
    EXPECT_EQ(Bodies(T_FC_CHAT_LETTER_REQUEST_TITLE).size(), 2u);
    EXPECT_EQ(Bodies(T_FC_CHAT_ALLLETTER_REQUEST_TITLE).size(), 2u);
    EXPECT_EQ(Bodies(T_FC_CHAT_LETTER_READ),
              std::vector<std::vector<uint8_t>>{CommunityFlowBytes(orv::ByteWriter().write(5u).write(6u).write(0u).write(0u))});
    EXPECT_EQ(readText, "明天在城里见。");
    // The sender's number and three fixed fields make 4 + 20 + 40 + 1000 = 1064 bytes, however
    // short the texts are.
    orv::ByteWriter letter;
    letter.write(own).writeFixedString("Birch", 20).writeFixedString("Re", 40).writeFixedString("OK", 1000);
    EXPECT_EQ(Bodies(T_FC_CHAT_LETTER_SEND), std::vector<std::vector<uint8_t>>{letter.bytes()});

    // Rooms: listed from 0, created, left through the box, joined and left again.
    EXPECT_EQ(ImBodies(T_IC_CHATROOM_LIST_INFO), std::vector<std::vector<uint8_t>>{CommunityFlowBytes(orv::ByteWriter().write(0u))});
    orv::ByteWriter created;
    // The 34-byte name and 2 bytes of padding put the 32-bit value at offset 36. Five more padding
    // bytes put the single byte 2 at offset 45, and the last two bring the body to 48.
    created.writeFixedString("Flow room", 34).pad(2).write(0u).pad(5).write(uint8_t{2}).pad(2);
    EXPECT_EQ(ImBodies(T_IC_CHATROOM_CREATE), std::vector<std::vector<uint8_t>>{created.bytes()});
    EXPECT_EQ(ImBodies(T_IC_CHATROOM_JOIN),
              std::vector<std::vector<uint8_t>>{CommunityFlowBytes(orv::ByteWriter().write(11u).write(0u).pad(8))});
    // The order is that of the run: the created room left through the box, then room 11. Each body
    // names the room and the pilot leaving it.
    EXPECT_EQ(ImBodies(T_IC_CHATROOM_LEAVE),
              (std::vector<std::vector<uint8_t>>{
                  CommunityFlowBytes(orv::ByteWriter().write(CCommunityAnswers::kCreatedRoom).writeFixedString(ownName, 20)),
                  CommunityFlowBytes(orv::ByteWriter().write(11u).writeFixedString(ownName, 20))}));

    // The guild: searched, the own application asked for, and the application sent after the box.
    EXPECT_EQ(ImBodies(T_IC_GUILD_SEARCH_INTRODUCTION), std::vector<std::vector<uint8_t>>{{}});
    EXPECT_EQ(ImBodies(T_IC_GUILD_GET_SELF_INTRODUCTION),
              std::vector<std::vector<uint8_t>>{CommunityFlowBytes(orv::ByteWriter().write(own))});
    orv::ByteWriter application;
    application.write(CCommunityAnswers::kRecruitingGuild).writeFixedString("Hello", 512);
    EXPECT_EQ(ImBodies(T_IC_GUILD_UPDATE_SELFINTRODUCTION), std::vector<std::vector<uint8_t>>{application.bytes()});
}
