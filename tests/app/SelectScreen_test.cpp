// The select screen against the test server's login flow, driven by window messages: a pilot is
// deleted through the name prompt, a new one created (after an empty, a banned and a taken name), and the
// new pilot, offered the tutorial, either flies it into the loading screen or skips it into the field.
#include "ClientServerFixture.h"

#include "data/OptionRecords.h"
#include "interface/MessageBox.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "testserver/LoginFlow.h"
#include "windows/select/CharacterSelectWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace
{
constexpr uint32_t kAsterCharacter = 1001;
constexpr uint32_t kCobaltNumber = 1003;
// Screen points of the 1024 x 768 window: the info panel's buttons, the creation window's, the
// tutorial panel's.
constexpr POINT kNewPilotButton{512 + 237 + 27, 768 - 90 + 11};
constexpr POINT kDeleteButton{512 + 291 + 27, 768 - 90 + 11};
constexpr POINT kStartButton{512 + 173 + 26, 768 - 86 + 18};
constexpr POINT kCreateButton{512 + 91 + 37 + 38, 768 - 81 + 18};
constexpr POINT kTutorialStart{512 - 81 + 31, 256 + 60 + 18};
constexpr POINT kTutorialSkip{512 + 18 + 31, 256 + 60 + 18};

LPARAM At(POINT point)
{
    return static_cast<LPARAM>((point.y << 16) | (point.x & 0xFFFF));
}

void Click(HWND window, POINT point)
{
    PostMessage(window, WM_MOUSEMOVE, 0, At(point));
    PostMessage(window, WM_LBUTTONDOWN, 0, At(point));
    PostMessage(window, WM_LBUTTONUP, 0, At(point));
}

void Type(HWND window, const char* text)
{
    for (const char* c = text; *c; ++c) PostMessage(window, WM_CHAR, static_cast<unsigned char>(*c), 0);
}

int SlotOf(const CCharacterSelectWindow& select, uint32_t characterNumber)
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (select.m_Summaries[i].CharacterUniqueNumber == characterNumber) return i;
    return -1;
}
} // namespace

class SelectScreen : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }

    // Deletes Cobalt, creates "Dawn", and takes the tutorial choice with the start or skip button.
    void RunNewPilot(bool skip)
    {
        int phase = 0;
        int tipAfterEmpty = -2, tipAfterBanned = -2;
        bool nameClearedAfterBanned = false;
        bool panelShown = false;
        Run(
            [&](CTestApplication& app)
            {
                CCharacterSelectWindow* select = g_pCharacterSelectWindow;
                const HWND window = app.GetWindow();
                if (!select) return;
                switch (phase)
                {
                case 0: // the list with Aster's record: turn right to Cobalt, whose record is fetched
                    if (app.GetGameState() != GAME_STATE_SELECT || select->m_Records[0].CharacterUniqueNumber == 0) return;
                    PostMessage(window, WM_KEYDOWN, VK_RIGHT, 0);
                    phase = 1;
                    return;
                case 1: // Cobalt in front: the delete button asks for the name; typed in other case
                    if (select->GetSelectedRecord().CharacterUniqueNumber != kCobaltNumber) return;
                    Click(window, kDeleteButton);
                    phase = 2;
                    return;
                case 2: // the name typed into the prompt in another case, then its OK button
                    if (!select->m_MessageBoxManager.HasBox(SELECT_BOX_DELETE_PROMPT)) return;
                    EXPECT_EQ(select->m_bDeleteRequest, 1) << "no double-click start under the prompt";
                    // The carousel turns back to the first pilot under the prompt: the deletion
                    // still names the pilot the prompt was opened for.
                    select->SelectCarouselSlot(SlotOf(*select, kAsterCharacter));
                    Type(window, "cOBALT");
                    phase = 21;
                    return;
                case 21:
                {
                    const CMessageBox* box = select->m_MessageBoxManager.FindBox(SELECT_BOX_DELETE_PROMPT);
                    if (!box || box->GetTypedText() != "cOBALT") return;
                    Click(window, POINT{box->m_nX + box->m_nWidth / 2 - 23, box->m_nY + box->m_nHeight - 27});
                    phase = 3;
                    return;
                }
                case 3: // two pilots left: the new-pilot button opens the creation screen
                    if (select->CountOccupiedSlots() != 2) return;
                    Click(window, kNewPilotButton);
                    phase = 4;
                    return;
                case 4: // an empty name, then a banned one, a taken one and a good one
                    if (app.GetGameState() != GAME_STATE_CREATE) return;
                    g_pGameOptionTable[12] = 1; // the chat filter checks names
                    Click(window, kCreateButton);
                    phase = 5;
                    return;
                case 5:
                    tipAfterEmpty = select->m_pCreateWindow->m_nTipIndex;
                    Type(window, "badword");
                    phase = 6;
                    return;
                case 6:
                    Click(window, kCreateButton);
                    phase = 7;
                    return;
                case 7:
                    tipAfterBanned = select->m_pCreateWindow->m_nTipIndex;
                    nameClearedAfterBanned = select->m_szCreateName[0] == '\0';
                    Type(window, "Aster");
                    phase = 71;
                    return;
                case 71:
                    Click(window, kCreateButton);
                    phase = 72;
                    return;
                case 72: // the server refuses the taken name
                    if (select->m_pCreateWindow->m_nTipIndex != CCharacterCreateWindow::TIP_NAME_TAKEN) return;
                    Type(window, "Dawn");
                    phase = 8;
                    return;
                case 8:
                    Click(window, kCreateButton);
                    phase = 9;
                    return;
                case 9: // created and fetched: turn to the new pilot and start it
                {
                    const int slot = SlotOf(*select, CLoginFlow::kFirstNewCharacterNumber);
                    if (app.GetGameState() != GAME_STATE_SELECT || slot < 0 ||
                        select->m_Records[slot].CharacterUniqueNumber == 0)
                        return;
                    select->SelectCarouselSlot(slot);
                    Click(window, kStartButton);
                    phase = 10;
                    return;
                }
                case 10: // a new pilot beside pilots elsewhere is offered the tutorial
                    if (!select->IsTutorialPanelShown()) return;
                    panelShown = true;
                    Click(window, skip ? kTutorialSkip : kTutorialStart);
                    phase = 11;
                    return;
                default:
                    // The tutorial's start is seen at the loading screen; a skip is seen through
                    // into the field of the map its answer names.
                    if (!skip && app.GetGameState() != GAME_STATE_LOADING) return;
                    if (skip && !(FieldSettled(app) && g_pMyGear->Pilot().MapIndex() == 3002)) return;
                    Close(app);
                }
            });
        ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
        EXPECT_EQ(tipAfterEmpty, CCharacterCreateWindow::TIP_EMPTY_NAME);
        EXPECT_EQ(tipAfterBanned, CCharacterCreateWindow::TIP_BAD_NAME);
        EXPECT_TRUE(nameClearedAfterBanned);
        EXPECT_TRUE(panelShown);
    }
};

TEST_F(SelectScreen, DeleteCreateAndSkipTheTutorialSendTheirBodiesAndReachTheField)
{
    RunNewPilot(true);

    orv::ByteWriter getCobalt;
    getCobalt.write(CLoginFlow::kAccountNumber).write(kCobaltNumber);
    const auto gets = Bodies(T_FC_CHARACTER_GET_CHARACTER);
    EXPECT_EQ(gets.size(), 4u) << "Aster, Cobalt on the turn, Aster on the turn back, Dawn after creation";
    EXPECT_EQ(std::count(gets.begin(), gets.end(), getCobalt.release()), 1);

    orv::ByteWriter deletion;
    deletion.write(CLoginFlow::kAccountNumber).write(kCobaltNumber).pad(36);
    EXPECT_EQ(Bodies(T_FC_CHARACTER_DELETE), std::vector<std::vector<uint8_t>>{deletion.release()})
        << "the name prompt sends an all-zero digest";

    const auto creations = Bodies(T_FC_CHARACTER_CREATE);
    ASSERT_EQ(creations.size(), 2u) << "the empty and the banned name send nothing; the taken one is refused";
    CHARACTER_CREATE_RECORD record{};
    ASSERT_EQ(creations[0].size(), sizeof(record));
    std::memcpy(&record, creations[0].data(), sizeof(record));
    EXPECT_STREQ(record.CharacterName, "Aster");
    std::memcpy(&record, creations[1].data(), sizeof(record));
    EXPECT_EQ(record.AccountUniqueNumber, CLoginFlow::kAccountNumber);
    EXPECT_STREQ(record.CharacterName, "Dawn");
    EXPECT_EQ(record.UnitKind, 1) << "the carousel faces the B gear";
    EXPECT_EQ(record.Race, 2);
    EXPECT_EQ(record.PilotFace, 101);
    EXPECT_EQ(record.HighFace, 1);

    orv::ByteWriter skip;
    skip.write(CLoginFlow::kFirstNewCharacterNumber);
    EXPECT_EQ(Bodies(T_FC_CHARACTER_TUTORIAL_SKIP), std::vector<std::vector<uint8_t>>{skip.release()});
}

TEST_F(SelectScreen, TheTutorialStartGoesToTheLoadingScreenWithoutTheSkip)
{
    RunNewPilot(false);
    EXPECT_TRUE(Bodies(T_FC_CHARACTER_TUTORIAL_SKIP).empty());
    EXPECT_STREQ(g_pMyGear ? g_pMyGear->Pilot().Record().CharacterName : "Dawn", "Dawn");
}

// Given run.sh's start and the moment it started the client, the running client says once, when it
// first draws the select screen with its pilot, how soon that was and where the time went: run.sh's
// share up to that moment, as run.sh's own line has it.
TEST_F(SelectScreen, GivenRunShsStartTheClientSaysHowSoonItDrewTheSelectScreen)
{
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_EQ(setenv("ORV_RUN_STARTED", std::to_string(now - 1.5).c_str(), 1), 0);
    ASSERT_EQ(setenv("ORV_RUN_LAUNCHED", std::to_string(now - 0.25).c_str(), 1), 0);
    testing::internal::CaptureStderr();
    int shown = 0;
    EXPECT_EQ(Run(
                  [&](CTestApplication& app)
                  {
                      if (SelectScreenShowsPilot(app) && ++shown == 3) PostMessage(app.GetWindow(), WM_CLOSE, 0, 0);
                  }),
              0);
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("ORV_RUN_STARTED");
    unsetenv("ORV_RUN_LAUNCHED");
    EXPECT_FALSE(timedOut);
    const std::regex line("orvclient: select screen drawn [0-9]+\\.[0-9]{2} s after run\\.sh began: run\\.sh "
                          "1\\.25 s, the client's window [0-9]+\\.[0-9]{2} s, its first frames "
                          "[0-9]+\\.[0-9]{2} s\n");
    const auto lines = std::distance(std::sregex_iterator(said.begin(), said.end(), line), std::sregex_iterator());
    EXPECT_EQ(lines, 1) << said;
}
