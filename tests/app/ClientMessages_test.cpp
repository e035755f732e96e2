// The application's own window messages: the keyboard layout taken at creation, the voice
// program's data messages, the input-method gate and the delayed keyboard-layout switch.
#include "ClientServerFixture.h"

#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "platform/InputTranslate.h"
#include "platform/KeyboardLayout.h"
#include "platform/Keys.h"
#include "support/ScopedEnv.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"

namespace
{
// Puts a recorder in the place of the application's own craft, and the craft back before the
// application ends.
class GearRecorder
{
public:
    void Install()
    {
        m_pSaved = g_pMyGear;
        g_pMyGear = &gear;
    }
    void Restore() { g_pMyGear = m_pSaved; }
    KeyRecordingGear gear;

private:
    CMyGear* m_pSaved = nullptr;
};

} // namespace

TEST_F(ClientAgainstServer, CreationTakesTheKeyboardLayoutAndTheFontFace)
{
    const ScopedEnv noLanguageList("LANGUAGE", nullptr);
    const ScopedEnv lang("LANG", "zh_TW.UTF-8");
    g_ImeContext.OnInputLanguageChange(nullptr, 0, 0);
    std::string face;
    Run(
        [&](CTestApplication& app)
        {
            face = app.GetFontFaceName();
            Close(app);
        });
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(g_ImeContext.GetKeyboardLayout(), HKL{0x04040404});
    EXPECT_EQ(g_ImeContext.GetIndicator(), "繁");
    EXPECT_EQ(face, "Tahoma");
}

TEST_F(ClientAgainstServer, VoiceDataFromAStrangerIsIgnoredAndGoesOnToTheStateHandler)
{
    GearRecorder recorder;
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&lines](std::string_view line) { lines.emplace_back(line); });
    char payload[4] = {1, 2, 3, 4};
    COPYDATASTRUCT data{0x80, sizeof(payload), payload};
    bool sent = false;
    Run(
        [&](CTestApplication& app)
        {
            if (sent) return;
            sent = true;
            recorder.Install();
            app.ChangeGameState(GAME_STATE_FIELD);
            // No voice program runs, so no window is the voice program's.
            const HWND stranger = app.GetWindow();
            SendMessage(app.GetWindow(), WM_COPYDATA, reinterpret_cast<WPARAM>(stranger),
                        reinterpret_cast<LPARAM>(&data));
            recorder.Restore();
            Close(app);
        });
    orv::SetDebugLineHook({});
    ASSERT_FALSE(timedOut);
    const auto ignored = std::count_if(
        lines.begin(), lines.end(),
        [](const std::string& line) { return line.find("VoIP message 128 ignored") != std::string::npos; });
    EXPECT_EQ(ignored, 1);
    EXPECT_EQ(std::count(recorder.gear.messages.begin(), recorder.gear.messages.end(), WM_COPYDATA), 1);
}

TEST_F(ClientAgainstServer, CompositionReachesTheWorldOnlyWhileTextInputIsActive)
{
    GearRecorder recorder;
    const bool activeCases[] = {false, true};
    std::vector<bool> reached;
    RunCases(
        std::size(activeCases),
        [&](CTestApplication& app, size_t index)
        {
            if (index == 0) recorder.Install();
            app.ChangeGameState(GAME_STATE_FIELD);
            // Text input started as SDL sees it, the client's own flag as the case says.
            app.SetTextInputActive(TRUE, TRUE);
            app.SetTextInputActive(activeCases[index], FALSE);
            recorder.gear.messages.clear();
            orv::InjectTextEditing("ni");
        },
        [&](CTestApplication&, size_t)
        {
            const auto& seen = recorder.gear.messages;
            reached.push_back(std::find(seen.begin(), seen.end(), WM_IME_COMPOSITION) != seen.end());
        },
        [&](CTestApplication& app)
        {
            app.SetTextInputActive(FALSE, FALSE);
            recorder.Restore();
        });
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(reached.size(), std::size(activeCases));
    EXPECT_FALSE(reached[0]);
    EXPECT_TRUE(reached[1]);
}

TEST_F(ClientAgainstServer, ShiftTapSwitchesTheLayoutOnlyWhenOverASecondOld)
{
    constexpr HKL kPlain = 0x08040804;
    constexpr HKL kPinyin = 0xE0080804;
    constexpr HKL kOther = 0xE0090804;
    constexpr HKL kWubi = 0xE00A0804;
    orv::SetKeyboardLayouts({{kPlain, ""},
                             {kPinyin, "微软拼音输入法 2003"},
                             {kOther, "不认识的输入法"},
                             {kWubi, "王码五笔型输入法86版"}});
    struct Seen
    {
        DWORD tapTime;
        HKL active;
    };
    std::vector<Seen> seen;
    int frame = 0;
    // The frame loop needs time to move, so every frame advances the frozen clock.
    Run(
        [&](CTestApplication& app)
        {
            CTextInput& input = app.GetTextInput();
            if (frame > 0 && frame <= 5) seen.push_back({g_ImeContext.GetShiftTapTime(), GetKeyboardLayout(0)});
            switch (frame++)
            {
            case 0:
                orv::FreezeClock(true);
                input.BuildLayoutList();
                // A tap of the left Shift as the text fields pass their key-downs on.
                input.OnImeCommand(app.GetWindow(), WM_KEYDOWN, VK_SHIFT, 0x002A0001);
                orv::AdvanceClock(999);
                break;
            case 1:
                orv::AdvanceClock(1);
                break;
            case 2:
            case 3:
            case 4:
                g_ImeContext.SetShiftTapTime(timeGetTime());
                orv::AdvanceClock(1000);
                break;
            default:
                Close(app);
                break;
            }
        });
    orv::SetKeyboardLayouts({});
    ASSERT_FALSE(timedOut);
    // Frame 1: 999 ms after the tap; 2: 1000 ms; 3 to 5: after the next taps.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NE(seen[0].tapTime, 0u) << "999 ms is not over the delay";
    EXPECT_EQ(seen[0].active, kPlain);
    EXPECT_EQ(seen[1].tapTime, 0u);
    EXPECT_EQ(seen[1].active, kPinyin);
    EXPECT_EQ(seen[2].active, kWubi) << "an input method the client does not accept is passed over";
    EXPECT_EQ(seen[3].active, kPlain) << "the list wraps";
    EXPECT_EQ(seen[4].active, kPinyin);
}
