// The peripheral services wired into the running client: F12 screenshots, the record-dump key,
// the item shop around a lost device, the window held still during play and the item store's host.
#include "ClientServerFixture.h"

#include "app/ClientItemStoreHost.h"
#include "app/ItemShop.h"
#include "app/Screenshot.h"
#include "data/InfoDumper.h"
#include "data/ItemStore.h"
#include "data/ResourceStrings.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/VoiceProtocol.h"
#include "platform/D3D9Control.h"
#include "platform/InputTranslate.h"
#include "platform/UrlOpener.h"
#include "platform/VoiceChild.h"
#include "support/VoiceFrames.h"
#include "ui/MessageList.h"

#include <filesystem>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace
{

using orv::KeyAction;

// Looks in the ScreenShot folder of the client's own directory. The number is padded to five
// digits, so 1 becomes VRX00001.bmp.
bool ScreenshotExists(const ClientEnvironment& environment, int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "VRX%05d.bmp", number);
    return std::filesystem::exists(std::filesystem::path(environment.Dir()) / "ScreenShot" / name);
}

// Presses F12 on the frames listed (released on the frame after), 100 ms of clock per frame.
void PressF12OnFrames(CTestApplication& app, int frame, int state, const std::vector<int>& pressFrames)
{
    if (frame == 0)
    {
        // From here only the injected time counts, however long a frame takes on a busy machine.
        orv::FreezeClock(true);
        orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    }
    // The state is set again on every frame, so the client is put back into the state under test
    // even if it moved on meanwhile.
    app.ChangeGameState(state);
    for (int press : pressFrames)
    {
        // The key goes down once and comes up one frame later, so presses {0, 2, 9} give three
        // separate taps: down on 0, 2 and 9, up on 1, 3 and 10.
        if (frame == press) orv::InjectKey("F12", KeyAction::Down);
        if (frame == press + 1) orv::InjectKey("F12", KeyAction::Up);
    }
    // Time moves only here, so a distance in frames is a distance in time: seven frames are 0.7 s.
    orv::AdvanceClock(100);
}

} // namespace

TEST_F(ClientAgainstServer, F12TakesOneScreenshotPerHalfSecondInAllowedStates)
{
    // The tests look for file number 1, so the numbering has to start over whatever ran before.
    ResetScreenshotCounter();
    int frame = 0;
    bool secondTooEarly = false;
    Run(
        [&](CTestApplication& app)
        {
            // The shot of frame 1 starts the cooldown; the press 0.2 s later is refused, the one
            // 0.9 s later is not.
            PressF12OnFrames(app, frame, GAME_STATE_SELECT, {0, 2, 9});
            // Frame 5 lies after the press on frame 2 and before the one on frame 9. A second file
            // at this point could only come from the press that should be refused; looking after
            // the run could not tell the two apart.
            if (frame == 5) secondTooEarly = ScreenshotExists(environment, 2);
            if (++frame > 12) Close(app);
        });
    // Leaves F12 up for later tests, also when the run ends before the release frame.
    orv::InjectKey("F12", KeyAction::Up);
    EXPECT_TRUE(ScreenshotExists(environment, 1));
    EXPECT_FALSE(secondTooEarly);
    EXPECT_TRUE(ScreenshotExists(environment, 2));
    // Three presses make two files, so the refused press is dropped and not carried out later.
    EXPECT_FALSE(ScreenshotExists(environment, 3));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, F12DoesNothingInOtherStates)
{
    for (int state : {GAME_STATE_IMAGE_SEQUENCE, GAME_STATE_CINEMA})
    {
        // Each state gets a new server and a new client. The directory is the same for both, so a
        // shot taken in the first state would show up in the second check too.
        StartServer();
        connected = false;
        ResetScreenshotCounter();
        int frame = 0;
        Run(
            [&](CTestApplication& app)
            {
                // One tap on frame 0, then the client runs on to frame 4, which gives a wrongly
                // accepted press time to leave its file.
                PressF12OnFrames(app, frame, state, {0});
                if (++frame > 4) Close(app);
            });
        orv::FreezeClock(false); // the next client connects on real time
        orv::InjectKey("F12", KeyAction::Up);
        EXPECT_FALSE(ScreenshotExists(environment, 1)) << state;
    }
}

TEST_F(ClientAgainstServer, CtrlRDumpsTheRecordsOfPrivilegedPilotsOnly)
{
    struct Case
    {
        uint8_t accountType;
        bool ctrl;
        bool dumps;
    };
    // Both conditions are needed: account type 0x80 dumps with Ctrl and not without it, while 0x00
    // and 0x10 are refused even with Ctrl held.
    const Case cases[] = {{0x80, true, true}, {0x80, false, false}, {0x00, true, false}, {0x10, true, false}};
    for (const Case& c : cases)
    {
        StartServer();
        connected = false;
        int frame = 0;
        bool taken = false;
        Run(
            [&](CTestApplication& app)
            {
                // The records and the Ctrl press go in one frame ahead of R, so the injected press
                // can be taken in before the dump key asks for it.
                if (frame == 0)
                {
                    app.ChangeGameState(GAME_STATE_FIELD);
                    g_pMyGear->Pilot().Record().Race = c.accountType;
                    // The fill bytes carry no meaning; the checks below look only at which files
                    // exist and at the size of one of them.
                    const std::vector<uint8_t> record(sizeof(CHARACTER_INFO), 0x41);
                    app.GetInfoDumper()->AddCharacterRecord(record);
                    app.GetInfoDumper()->SetLoginRecord(std::vector<uint8_t>(SIZE_LOGIN_RECORD, 0x42));
                    app.GetInfoDumper()->SetGameStartRecord(
                        std::vector<uint8_t>(SIZE_GAMESTART_RECORD, 0x43));
                    if (c.ctrl) orv::InjectKey("Left Ctrl", KeyAction::Down);
                }
                if (frame == 1)
                {
                    // In the key message's lParam the low word is the repeat count, here 1, and
                    // bits 16 to 23 are the scan code 0x13. The second call adds bit 30, which
                    // says that the key was already down.
                    taken = app.HandleDumpKey(WM_KEYDOWN, 'R', 0x130001);
                    // An auto-repeated R is not the dump key.
                    EXPECT_FALSE(app.HandleDumpKey(WM_KEYDOWN, 'R', 0x40130001));
                    // Released in every case, pressed or not. The second case expects no dump
                    // without Ctrl, and a Ctrl still held from the first would spoil it.
                    orv::InjectKey("Left Ctrl", KeyAction::Up);
                    Close(app);
                }
                ++frame;
                orv::AdvanceClock(100);
            });
        const std::filesystem::path dir = environment.Dir();
        EXPECT_EQ(taken, c.dumps) << int(c.accountType);
        EXPECT_EQ(std::filesystem::exists(dir / "characterinfo[0].Inf"), c.dumps) << int(c.accountType);
        EXPECT_EQ(std::filesystem::exists(dir / "characterinfo.Inf"), c.dumps);
        EXPECT_EQ(std::filesystem::exists(dir / "gamestartinfo.Inf"), c.dumps);
        if (c.dumps)
        {
            EXPECT_EQ(std::filesystem::file_size(dir / "characterinfo[0].Inf"), sizeof(CHARACTER_INFO));
            // The cases share one directory, so files left by the first would fail the second,
            // which expects none.
            for (const char* name : {"characterinfo[0].Inf", "characterinfo.Inf", "gamestartinfo.Inf"})
                std::filesystem::remove(dir / name);
        }
    }
}

TEST_F(ClientAgainstServer, ItemShopHidesWhileTheDeviceIsLostAndShowsAgain)
{
    std::vector<std::string> opened;
    // The hook takes the place of a real browser and reports success, while the addresses are kept
    // for the checks at the end.
    orv::SetUrlOpenHook(
        [&](std::string_view url)
        {
            opened.emplace_back(url);
            return true;
        });
    std::vector<int> modes;
    int frame = 0;
    Run(
        [&](CTestApplication& app)
        {
            // Read at the start of each frame, so an entry shows what the previous frame led to.
            // Frame 0 adds a second entry right after showing the shop, which makes modes[2] the
            // first one after the loss.
            modes.push_back(app.GetItemShopMode());
            switch (frame++)
            {
            case 0:
                app.OpenItemShop();
                app.OpenItemShop(); // one shop
                app.ShowItemShop();
                modes.push_back(app.GetItemShopMode());
                orv::LoseDevice(app.GetDevice());
                break;
            case 1:
                EXPECT_TRUE(app.IsDeviceLost());
                // The device is allowed back only after a frame has seen it lost; otherwise the
                // hidden mode might never be recorded.
                orv::AllowDeviceReset(app.GetDevice());
                break;
            default:
                // The reset may take more than one frame, so the client closes only once the
                // device is back. The number of modes is therefore open, at least four, and the
                // last one is read with back().
                if (!app.IsDeviceLost()) Close(app);
                break;
            }
            orv::AdvanceClock(100);
        });
    // The hook refers to a local vector, so it must be gone before the test returns.
    orv::SetUrlOpenHook({});
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes[0], 0);
    EXPECT_EQ(modes[1], 1) << "shown";
    EXPECT_EQ(modes[2], 0) << "hidden while the device is lost";
    EXPECT_EQ(modes.back(), 1) << "shown again once the device is usable";
    // Opened once; showing again after the loss refreshes the page.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_NE(opened[0].find("/sub/item/gamecash_add2.htm?userid=pilot"), std::string::npos) << opened[0];
    EXPECT_TRUE(boxes.empty());
}

// The window manager drags the window by its caption: in flight, or while the shop is shown, the
// client puts it back; an idle player may place it anywhere.
TEST_F(ClientAgainstServer, TheWindowStaysWhereItStandsWhileThePilotFliesOrTheShopIsShown)
{
    orv::SetUrlOpenHook([](std::string_view) { return true; });
    std::vector<std::pair<LONG, LONG>> placed; // after each drag was handled
    std::vector<bool> idle;
    int frame = 0;
    RECT start{};
    Run(
        [&](CTestApplication& app)
        {
            RECT now{};
            GetWindowRect(app.GetWindow(), &now);
            // A drag injected in one frame is judged at the start of the next, so frame 0 has
            // nothing to record yet.
            if (frame > 0) placed.emplace_back(now.left, now.top);
            switch (frame++)
            {
            case 0:
                start = now;
                StartFlying(app);
                g_pMyGear->Landing().SetSteeringModeKeepingSkills(1);
                break;
            case 2:
                g_pMyGear->Landing().SetSteeringModeKeepingSkills(0); // landed: nothing to steer
                break;
            case 3:
                app.OpenItemShop();
                app.ShowItemShop();
                break;
            case 4:
                Close(app);
                // Leaves before another idle entry and drag are added: four drags are made, with
                // four idle flags and four places to match.
                return;
            default:
                break;
            }
            idle.push_back(app.IsPlayerIdle());
            // The switch has already advanced the frame number, so the drags aim at (40, 30), (80,
            // 60), (120, 90) and (160, 120) from the start. The first two are undone in flight,
            // the third is accepted, and the fourth is undone back to (120, 90).
            orv::InjectWindowMove(start.left + 40 * frame, start.top + 30 * frame);
            orv::AdvanceClock(100);
        });
    orv::SetUrlOpenHook({});
    using Place = std::pair<LONG, LONG>;
    // The last entry is true although the shop is shown: the pilot still counts as idle, so it is
    // the shop alone that holds the window there.
    EXPECT_EQ(idle, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(placed, (std::vector<Place>{{start.left, start.top},
                                          {start.left, start.top},
                                          {start.left + 120, start.top + 90},
                                          {start.left + 120, start.top + 90}}))
        << "flying, flying, idle, idle over the shown shop";
}

TEST_F(ClientAgainstServer, ItemStoreHostReachesTheApplication)
{
    int frame = 0;
    bool storeMade = false;
    int messagesAdded = 0;
    Run(
        [&](CTestApplication& app)
        {
            // The callback never closes the client. Only the unreadable model reported at the end
            // of this block can stop the loop, which is why a timeout counts as a failure below.
            if (frame++ == 0)
            {
                storeMade = g_pItemStore != nullptr;
                CClientItemStoreHost host(app);
                EXPECT_TRUE(host.HasSystemMessageList());
                // Counted as a difference, since the list may already hold lines from the client's
                // start.
                const size_t before = app.GetMessageList()->GetPendingLines().size();
                host.AddSystemMessage("x", COLOR_ITEM_STORE_MESSAGE, ITEM_STORE_MESSAGE_KIND);
                messagesAdded = static_cast<int>(app.GetMessageList()->GetPendingLines().size() - before);
                host.SetRequestEnable(0);
                EXPECT_EQ(app.GetHandlers().CanSendRequest(), 0);
                host.SetRequestEnable(1);
                EXPECT_EQ(app.GetHandlers().CanSendRequest(), 1);
                // Compares addresses: the host must hand out the pilot's live record, not a copy
                // of it.
                EXPECT_EQ(host.GetOwnCharacter(), &g_pMyGear->Pilot().Record());
                host.OnCraftModelUnreadable("Res-Obj/00001234.obj");
            }
            orv::AdvanceClock(100);
        });
    EXPECT_TRUE(storeMade);
    EXPECT_EQ(messagesAdded, 1);
    EXPECT_FALSE(timedOut) << "the unreadable model ends the loop";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], GetResourceErrorText(1));
    EXPECT_EQ(g_pItemStore, nullptr) << "deleted with the craft's device objects";
}

// The player closes the window while a voice program runs: the program is told to quit (the
// one-to-one service's quit command) as the window's device objects go.
TEST_F(ClientAgainstServer, ClosingTheWindowTellsTheVoiceProgramToQuit)
{
    // The test plays the voice program: the client is given ends[0], and whatever it sends is read
    // from ends[1].
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    int frame = 0;
    Run(
        [&](CTestApplication& app)
        {
            // All the work is done on the first frame; the later ones only let the injected close
            // take effect.
            if (frame++ != 0) return;
            CVoiceHandlers& voice = app.GetHandlers().Voice();
            const HWND program = voice.AttachVoiceProgram(ends[0]);
            // The program announces itself with the handle that attaching returned as the sender,
            // since data from a window that is not the voice program's is ignored.
            voice.OnVoIPMessage(reinterpret_cast<WPARAM>(program),
                                COPYDATASTRUCT{voice::PackVoiceData(voice::kNotifyWindow, 0, 0), 0, nullptr});
            orv::InjectWindowEvent(orv::WindowEventKind::Close);
        });
    const std::vector<uint32_t> commands = ReadVoiceCommands(ends[1], 1000);
    close(ends[1]);
    EXPECT_FALSE(timedOut);
    // The whole list is compared, so the quit command must arrive exactly once and with no other
    // command beside it.
    EXPECT_EQ(commands, std::vector<uint32_t>{voice::PackVoiceData(voice::kCommandQuit, voice::kOneToOne, 0)});
}
