// The nation building as a pilot works it against the scripted test server: a vote for a leader
// candidate from the election list, and the leader's war declaration from the schedule the server
// sends; every request read back from the server's log with the bodies the protocol gives.
#include "windows/account/AccountFixture.h"

#include "core/DateTime.h"
#include "faces/WarWindows.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "windows/war/WarDeclarationWindow.h"
#include "windows/war/nation/NationWindow.h"

namespace
{
CDateTime NationFlowDate(int year, int month, int day, int hour, int minute)
{
    CDateTime date;
    date.Set(year, month, day, hour, minute, 0);
    return date;
}

// The box's confirmation, as the player's OK button gives it.
void NationFlowConfirm(int type)
{
    CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
    for (const auto& box : boxes.GetBoxes())
        if (box->m_nType == type)
        {
            box->OnConfirm(0);
            break;
        }
    boxes.CloseBox(type);
}

bool NationFlowHasBox(int type)
{
    return faces::Hud()->MessageBoxes()->HasBox(type) != 0;
}
} // namespace

class NationFlow : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        orv::FreezeClock(true);
        gear.Pilot().Record().MapIndex = 1001;
        gear.Pilot().Record().InfluenceType = 2;
        city->EnterBuilding(BuildingBody(22, CITY_BUILDING_NATION, "国家"));
        nation = dynamic_cast<CNationWindow*>(city->GetNationWindow(CITY_BUILDING_NATION));
        ASSERT_NE(nation, nullptr);
        nation->RestoreDeviceObjects();
    }
    void TearDown() override
    {
        orv::FreezeClock(false);
        g_ServerDateTime = CDateTime();
        AccountTest::TearDown();
    }
    void Dispatch(uint16_t type, const Bytes& body = {})
    {
        const Bytes whole = Message(type, body);
        app.GetHandlers().Connection().DispatchFieldMessage(
            RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
    }
    // The requests of one type among those sent since the last look, once one has arrived.
    std::vector<Bytes> Sent(uint16_t type)
    {
        std::vector<Bytes> of;
        const auto collect = [&]
        {
            for (const Bytes& message : TakeSent(0))
                if (message.size() >= 2 && (message[0] | (message[1] << 8)) == type) of.push_back(message);
            return !of.empty();
        };
        window.PumpUntil(collect, kWait);
        return of;
    }
    template <class Window>
    void Click(Window& window, int x, int y, UINT down = WM_LBUTTONDOWN)
    {
        window.WndProc(down, 0, At(x, y));
        window.WndProc(WM_LBUTTONUP, 0, At(x, y));
    }

    CNationWindow* nation = nullptr;
    const int left = (1024 - 720) / 2, h = 768;
};

TEST_F(NationFlow, AVoteGoesToTheCandidateChosenFromTheList)
{
    orv::ByteWriter notice;
    notice.write(uint8_t{1}).pad(3).write(uint32_t{1001});
    EXPECT_EQ(Sent(T_FC_INFO_NOTICE_REQUEST), std::vector<Bytes>{Message(T_FC_INFO_NOTICE_REQUEST, notice.release())})
        << "the notice page opens first";

    // The election button asks for the list; the server's answer fills it.
    Click(*nation, left + 30 + 5, h - 330 + 5);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST)}));
    Dispatch(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK_HEADER, box_bytes::Le(uint32_t{0}));
    for (uint32_t number : {5u, 6u})
    {
        orv::ByteWriter candidate;
        candidate.write(number).pad(8).write(uint32_t{0}).writeFixedString(number == 5 ? "甲" : "乙", 20);
        candidate.writeFixedString("军团", 32);
        Dispatch(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK, candidate.release());
    }
    Dispatch(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK_DONE);
    ASSERT_EQ(nation->GetCandidates().size(), 2u);

    // A double click on the first row asks for that candidate's information.
    nation->WndProc(WM_LBUTTONDBLCLK, 0, At(left + 300, h - 347 + 5));
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO,
                                                        box_bytes::Le(uint32_t{5}))}));
    Bytes info(580, 0);
    info[0] = 5;
    info[12] = 0x99; // the vote key
    std::memcpy(info.data() + 16, "甲", 2);
    Dispatch(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO_OK, info);

    // The vote button asks; the confirmation votes with the candidate, the key and the voter.
    Click(*nation, left + 232 + 5, h - 244 + 5);
    ASSERT_TRUE(NationFlowHasBox(110));
    NationFlowConfirm(110);
    orv::ByteWriter vote;
    vote.write(uint32_t{5}).write(uint32_t{0x99}).write(kCharacter);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_CITY_POLL_VOTE, vote.release())}));
    Dispatch(T_FC_CITY_POLL_VOTE_OK);
    EXPECT_TRUE(HasLine("投票成功"));
}

TEST_F(NationFlow, TheLeaderDeclaresWarAtATimeInTheOfferedPeriod)
{
    gear.Pilot().Record().Race = 0x100; // the nation's leader
    g_ServerDateTime = NationFlowDate(2024, 5, 3, 12, 0);
    g_dwServerTimeTick = timeGetTime();
    auto* declaration = dynamic_cast<CWarDeclarationWindow*>(faces::Window<&IWarWindows::WarDeclarationWindow>());
    ASSERT_NE(declaration, nullptr);
    declaration->RestoreDeviceObjects();
    Sent(T_FC_INFO_NOTICE_REQUEST);
    declaration->Show();
    EXPECT_EQ(Sent(T_FC_INFO_DECLARATION_MSWAR_INFO), (std::vector<Bytes>{Message(T_FC_INFO_DECLARATION_MSWAR_INFO)}));

    // The schedule: the weekly slot on Mondays 20:00 to 22:00, the current period and the next,
    // in which the war is set for Monday 6 May at 14:30 with three changes left.
    orv::ByteWriter schedule;
    schedule.write(uint32_t{2}).write(uint32_t{1});
    schedule.write(NationFlowDate(0, 0, 0, 20, 0)).write(NationFlowDate(0, 0, 0, 22, 0));
    const auto period = [&](const CDateTime& start, const CDateTime& end, const CDateTime& war, uint8_t left) {
        schedule.write(uint8_t{2}).write(uint8_t{4}).pad(12).write(start).write(end).write(war).pad(8);
        schedule.write(left).pad(1).write(uint32_t{0}).pad(4);
    };
    period(NationFlowDate(2024, 5, 1, 0, 0), NationFlowDate(2024, 5, 4, 0, 0), NationFlowDate(2024, 5, 2, 20, 0), 0);
    period(NationFlowDate(2024, 5, 4, 0, 0), NationFlowDate(2024, 5, 12, 0, 0), NationFlowDate(2024, 5, 6, 14, 30), 3);
    Dispatch(T_FC_INFO_DECLARATION_MSWAR_INFO_OK, schedule.release());
    EXPECT_EQ(declaration->GetHourText(), "2");
    EXPECT_EQ(declaration->IsAfternoon(), 1);

    // The hour typed as 11 (in the afternoon: 23:30), then saved and confirmed; a frame places the
    // boxes first.
    declaration->Render();
    const int x = declaration->GetX(), y = declaration->GetY();
    Click(*declaration, x + 247 + 3, y + 287 + 3);
    for (LPARAM key : {LPARAM{0xE0001}, LPARAM{0x00020001}, LPARAM{0x00020001}})
        declaration->WndProc(WM_KEYDOWN, 0, key);
    EXPECT_EQ(declaration->GetHourText(), "11");
    Click(*declaration, x + 165 + 5, y + 383 + 5);
    ASSERT_TRUE(NationFlowHasBox(134));
    NationFlowConfirm(134);
    orv::ByteWriter declare;
    declare.write(uint8_t{4}).write(uint8_t{0}).write(NationFlowDate(2024, 5, 6, 23, 30)).write(uint16_t{0});
    declare.write(uint32_t{0});
    EXPECT_EQ(Sent(T_FC_INFO_DECLARATION_MSWAR_SET), (std::vector<Bytes>{Message(T_FC_INFO_DECLARATION_MSWAR_SET,
                                                                                    declare.release())}));
}

// A changed declaration is the coming war's: the own nation's next sortie shows it, the other's
// next sortie when the other nation changed. Only the nation building says that a period's last
// date can no longer be changed; the outpost building keeps the times.
TEST_F(NationFlow, ADeclarationChangeIsTheNextSortieAndOnlyTheNationLocksTheLastDate)
{
    const auto change = [&](uint8_t influence, const CDateTime& war)
    {
        orv::ByteWriter body;
        body.write(influence).pad(1).write(war).pad(2).write(uint32_t{0}).write(uint8_t{2}).pad(3);
        const Bytes whole = Message(T_IC_INFO_DECLARATION_MSWAR_SET_OK, body.release());
        app.GetHandlers().Connection().DispatchIMMessage(RECEIVED_MESSAGE{T_IC_INFO_DECLARATION_MSWAR_SET_OK, whole,
                                                                          std::span<const uint8_t>(whole).subspan(2),
                                                                          WM_IM_SOCKET_NOTIFY});
    };
    const std::array<std::string, 4> before = nation->GetSortieTimes();
    change(2, NationFlowDate(2024, 5, 6, 23, 30));
    change(4, NationFlowDate(2024, 5, 7, 21, 0));
    EXPECT_EQ(nation->GetSortieTimes(),
              (std::array<std::string, 4>{before[0], "2024年5月6日 23:30", before[2], "2024年5月7日 21:00"}));

    // One period of each nation, both current and each the last of its half.
    g_ServerDateTime = NationFlowDate(2024, 5, 3, 12, 0);
    g_dwServerTimeTick = timeGetTime();
    orv::ByteWriter schedule;
    schedule.write(uint32_t{2}).pad(20);
    for (uint8_t influence : {uint8_t{2}, uint8_t{4}})
    {
        schedule.write(influence).write(uint8_t{0}).pad(12).write(NationFlowDate(2024, 5, 1, 0, 0));
        schedule.write(NationFlowDate(2024, 5, 12, 0, 0)).write(NationFlowDate(2024, 5, 6, 20, influence)).pad(8);
        schedule.write(uint8_t{1}).pad(1).write(uint32_t{0}).pad(4);
    }
    const Bytes body = schedule.release();
    const std::string locked = "\\y无法修改日期。\\y";
    struct BUILDING
    {
        uint8_t kind;
        uint16_t map;
        bool locks;
    };
    for (const BUILDING& building :
         {BUILDING{CITY_BUILDING_OUTPOST, 2004, false}, BUILDING{CITY_BUILDING_NATION, 1001, true}})
    {
        SCOPED_TRACE(building.kind);
        city->LeaveBuilding();
        gear.Pilot().Record().MapIndex = building.map;
        city->EnterBuilding(BuildingBody(building.kind, building.kind, "国家"));
        CNationWindow* shown = dynamic_cast<CNationWindow*>(city->GetNationWindow(building.kind));
        ASSERT_NE(shown, nullptr);
        Dispatch(T_FC_INFO_DECLARATION_MSWAR_INFO_OK, body);
        const std::array<std::string, 4>& times = shown->GetSortieTimes();
        EXPECT_EQ(times[0], "2024年5月6日 20:02");
        EXPECT_EQ(times[1] == locked, building.locks) << times[1];
        EXPECT_EQ(times[3] == locked, building.locks) << times[3];
    }
}
