// Lines a player sends in the running client, as he hears and keeps them: each line sent sounds at
// the own craft, and F12 saves the screen with the lines the chat window shows as scrambled
// records behind the picture. The texts leave out the letters the own craft takes as its keys
// (A, B, D, E, R).
#include "SocialWholeClient.h"

#include "app/Screenshot.h"
#include "engine/SoundBufferSet.h"
#include "engine/SoundManager.h"
#include "net/MessageTypes.h"
#include "platform/DirectSound.h"
#include "platform/InputTranslate.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr int32_t kChatSentSound = 45;

CChatWindow* SentLinesChat()
{
    return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr;
}

// The records behind the screenshot's picture, unscrambled: the header first, then the chat lines.
std::vector<std::string> ScreenshotRecords(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> records;
    if (bytes.size() < 6) return records;
    uint32_t pictureSize = 0;
    std::memcpy(&pictureSize, bytes.data() + 2, 4);
    for (size_t at = pictureSize; at + SCREENSHOT_RECORD_SIZE <= bytes.size(); at += SCREENSHOT_RECORD_SIZE)
    {
        std::array<uint8_t, SCREENSHOT_RECORD_SIZE> record;
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at), record.size(), record.begin());
        ScrambleScreenshotRecord(record);
        const char* text = reinterpret_cast<const char*>(record.data());
        records.emplace_back(text, strnlen(text, record.size()));
    }
    return records;
}

class ChatSentLinesRun : public SocialWholeClient
{
protected:
    // Enter opens the line, the text is typed, Enter sends it; the steps end once the server has
    // relayed it back into the chat window.
    std::vector<Step> SendLine(const char* text)
    {
        return {Do([this](CPictureApplication&) { hands.Press("Return"); }),
                Until([](CPictureApplication&) { return SentLinesChat()->IsInputOpen() != 0; }),
                Do([this, text](CPictureApplication&) { hands.Type(text); }),
                Until([text](CPictureApplication&) { return std::string(SentLinesChat()->GetInputCopy()) == text; }),
                Do([this](CPictureApplication&) { hands.Press("Return"); }),
                Until(
                    [text](CPictureApplication&)
                    {
                        const CChatWindow& chat = *SentLinesChat();
                        return !chat.IsInputOpen() && chat.GetLineCount() > 0 &&
                               chat.GetLine(chat.GetLineCount() - 1).text.find(text) != std::string::npos;
                    })};
    }
};
} // namespace

// The sent sound plays on a buffer of its own set, placed where the own craft is: at the listener.
TEST_F(ChatSentLinesRun, ALineSentSoundsAtTheOwnCraft)
{
    std::vector<orv::SOUND_PLAY_RECORD> plays;
    size_t playsBefore = 0;
    // The buffers of sound 45's set, once it exists, and whether it is placed in the world.
    std::vector<const IDirectSoundBuffer*> sentBuffers;
    bool positional = false;
    std::vector<Step> steps = Then(FreePointerInTheField(), {Do([&](CPictureApplication& app)
                                                                {
                                                                    playsBefore = plays.size();
                                                                    EXPECT_EQ(app.GetSoundManager()->FindSoundSet(kChatSentSound), nullptr);
                                                                })});
    steps = Then(steps, SendLine("holly"));
    steps = Then(steps, {Do(
                             [&](CPictureApplication& app)
                             {
                                 const CSoundBufferSet* sent = app.GetSoundManager()->FindSoundSet(kChatSentSound);
                                 if (!sent) return;
                                 positional = sent->IsPositional() != FALSE;
                                 for (DWORD b = 0; b < sent->GetCount(); ++b) sentBuffers.push_back(sent->GetBuffer(b));
                             })});
    orv::SetSoundPlayHook([&](const orv::SOUND_PLAY_RECORD& play) { plays.push_back(play); });
    size_t done = 0;
    const int result = Play(steps, done);
    orv::SetSoundPlayHook({});
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(sentBuffers.empty()) << "sound 45 played";
    EXPECT_TRUE(positional);
    size_t heard = 0;
    for (size_t i = playsBefore; i < plays.size(); ++i)
        if (std::find(sentBuffers.begin(), sentBuffers.end(), plays[i].pBuffer) != sentBuffers.end())
        {
            ++heard;
            const D3DVECTOR& at = plays[i].vPosition;
            EXPECT_LT(std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z), 1.0f) << "at the own craft";
        }
    EXPECT_EQ(heard, 1u);
}

// Three lines sent and relayed, then F12: behind the picture the header and the lines shown, the
// newest first, as many as the chat window's history holds.
TEST_F(ChatSentLinesRun, F12KeepsTheLinesTheChatWindowShows)
{
    ResetScreenshotCounter();
    const std::filesystem::path folder = std::filesystem::path(environment.Dir()) / "ScreenShot";
    std::vector<Step> steps = FreePointerInTheField();
    for (const char* text : {"holly", "fig", "kiwi"}) steps = Then(steps, SendLine(text));
    // The desktop gives the window the focus, which F12 needs (the offscreen window never gets it).
    steps = Then(steps, {Do([](CPictureApplication&) { orv::InjectWindowEvent(orv::WindowEventKind::FocusGained); }),
                         Frames(2), Do([this](CPictureApplication&) { hands.Hold("F12"); }),
                         Until([&](CPictureApplication&) { return std::filesystem::exists(folder / "VRX00001.bmp"); }),
                         Do([this](CPictureApplication&) { hands.Release("F12"); }), Frames(2)});
    size_t done = 0;
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    const std::vector<std::string> records = ScreenshotRecords(folder / "VRX00001.bmp");
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[0].substr(0, 10), "Orvonline ");
    EXPECT_NE(records[1].find("kiwi"), std::string::npos) << records[1];
    EXPECT_NE(records[2].find("fig"), std::string::npos) << records[2];
    EXPECT_NE(records[3].find("holly"), std::string::npos) << records[3];
    // The history shows six rows of its 120 pixels.
    EXPECT_LE(records.size(), 1u + 6u) << "no more lines than the view holds";
}
