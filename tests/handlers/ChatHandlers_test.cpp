// Chat channels with bodies built here: each channel's prefix, colour and kind, the reject list,
// the whisper option and the partner ring, the states that drop announcements, and texts longer
// than their buffers cut on a whole character.
#include "HandlerFixture.h"

#include "faces/GameState.h"
#include "data/OptionRecords.h"
#include "handlers/ChatHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "world/MyGearInput.h"

namespace
{
// One chat line as the window received it; the defaulted comparison lets a test match whole lists
// of lines at once.
struct Shown
{
    int kind;
    std::string text;
    DWORD colour;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints failed comparisons through this. The colour is shown in hex like the expected
// values, and std::dec puts the stream back for the next number.
std::ostream& operator<<(std::ostream& out, const Shown& line)
{
    return out << line.kind << " \"" << line.text << "\" " << std::hex << line.colour << std::dec;
}

// Lays out a 20-byte sender, a one-byte text length and the text without a terminator. The length
// byte limits text to 255 bytes.
std::vector<uint8_t> Chat(std::string_view sender, std::string_view text)
{
    orv::ByteWriter body;
    body.writeFixedString(sender, 20).write(static_cast<uint8_t>(text.size())).writeBytes(text.data(), text.size());
    return body.release();
}

// Differs from Chat by a second 20-byte name, "Me", and a zero byte before the length.
std::vector<uint8_t> Whisper(std::string_view sender, std::string_view text)
{
    orv::ByteWriter body;
    body.writeFixedString(sender, 20).writeFixedString("Me", 20).write(uint8_t{0});
    body.write(static_cast<uint8_t>(text.size())).writeBytes(text.data(), text.size());
    return body.release();
}

class ChatTest : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        if (!g_pInterface) userInterface = std::make_unique<CInterface>();
        // Three bytes include the terminator. The whisper test relies on this name to send a
        // message from the player's own character.
        std::memcpy(g_pMyGear->Pilot().Record().CharacterName, "Me", 3);
        // Entry 3 lets whispers through; the reject test sets it to 0 to see them dropped.
        options[3] = 1;
        // The global table points into this fixture until TearDown puts the former one back; left
        // in place, it would dangle once the fixture is destroyed.
        savedOptions = std::exchange(g_pGameOptionTable, options);
        TakeLines();
    }
    void TearDown() override
    {
        g_pGameOptionTable = savedOptions;
        userInterface.reset();
        HandlerTest::TearDown();
    }
    // Taking the calls also removes them from the record, so each use sees just the lines added
    // since the last one. Kind and colour arrive as decimal text and are parsed back to numbers.
    std::vector<Shown> TakeLines()
    {
        std::vector<Shown> lines;
        for (const FACE_CALL& line : TakeCalls("IChatWindow::AddLine"))
            lines.push_back({std::stoi(line.args[0]), line.args[1], static_cast<DWORD>(std::stoul(line.args[2]))});
        return lines;
    }

    struct SPEAKER_LINE
    {
        std::string text;
        int kind;
        int flag;
    };
    std::vector<SPEAKER_LINE> SpeakerLines()
    {
        std::vector<SPEAKER_LINE> lines;
        for (const FACE_CALL& call : TakeCalls("ISocialWindows::AddSpeakerMessage"))
            lines.push_back({call.args[0], std::stoi(call.args[1]), std::stoi(call.args[2])});
        return lines;
    }


    std::unique_ptr<CInterface> userInterface;
    int32_t options[GAME_OPTION_COUNT] = {};
    int32_t* savedOptions = nullptr;
};
} // namespace

TEST_F(ChatTest, EachChannelFormatsItsLineWithPrefixColourAndKind)
{
    const struct
    {
        HandlerMethod handler;
        Shown line;
    } cases[] = {
        {Handle<&CChatHandlers::FieldSocketChatMap>, {5, "![Ace] hi", 0x6DFF33}},
        {Handle<&CChatHandlers::FieldSocketChatCashAll>, {15, "&[Ace] hi", 0x00009E}},
        {Handle<&CChatHandlers::FieldSocketChatArena>, {8, "%[Ace] hi", 0xFFAAAD}},
        {Handle<&CChatHandlers::FieldSocketChatOutpostGuild>, {12, "[Ace] hi", 0xFFFF00}},
        {Handle<&CChatHandlers::IMSocketChatParty>, {7, "#[Ace] hi", 0x82FF85}},
        {Handle<&CChatHandlers::IMSocketChatGuild>, {6, "@[Ace] hi", 0xFF00FF}},
        {Handle<&CChatHandlers::IMSocketChatSellAll>, {4, "$[Ace] hi", 0x00AEFE}},
        {Handle<&CChatHandlers::IMSocketChatCashAll>, {15, "&[Ace] hi", 0x00009E}},
        {Handle<&CChatHandlers::IMSocketChatWar>, {3, "^[Ace] hi", 0x2222EA}},
        {Handle<&CChatHandlers::IMSocketChatChatroom>, {9, "&[Ace] hi", 0xCCCCFF}},
    };
    // Comparing with a one-element list checks the line and also that the handler added no second
    // one.
    for (const auto& c : cases)
    {
        c.handler(app->GetHandlers(), Chat("Ace", "hi"));
        EXPECT_EQ(TakeLines(), std::vector<Shown>{c.line}) << c.line.text;
    }
    // The region line is the balloon's; a cut body shows nothing.
    app->GetHandlers().Chat().FieldSocketChatRegion(Chat("Ace", "hello"));
    const std::vector<FACE_CALL> balloons = TakeCalls("IChatBalloonWindow::AddBalloon");
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].args[1], "hello");
    // The length byte still says 5 while four text bytes remain, so the handler must refuse the
    // body instead of showing "hell".
    std::vector<uint8_t> cut = Chat("Ace", "hello");
    cut.pop_back();
    app->GetHandlers().Chat().FieldSocketChatMap(cut);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(ChatTest, RejectedSendersAreDroppedOnFilteredChannelsOnly)
{
    // "RIVAL" is on the list; the list ignores case.
    RejectName("Rival");
    RejectName("rival");
    app->GetHandlers().Chat().IMSocketChatParty(Chat("Rival", "x"));
    app->GetHandlers().Chat().FieldSocketChatMap(Chat("rival", "x"));
    EXPECT_TRUE(TakeLines().empty());
    app->GetHandlers().Chat().IMSocketChatPtop(Whisper("Rival", "psst")); // whispers test only the option
    app->GetHandlers().Chat().IMSocketChatChatroom(Chat("Rival", "x"));
    // The two lines are the whisper and the chatroom message, which pass although the sender is on
    // the reject list.
    EXPECT_EQ(TakeLines().size(), 2u);
    options[3] = 0;
    // "Friend" was not rejected, so only the option can account for the missing line.
    app->GetHandlers().Chat().IMSocketChatPtop(Whisper("Friend", "psst"));
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(ChatTest, ArenaNamesLoseTheirServerSuffix)
{
    // The C++ literal holds a single backslash; the arena handler drops it and what follows,
    // leaving "Ace".
    app->GetHandlers().Chat().FieldSocketChatArena(Chat("Ace\\srv2", "gg"));
    EXPECT_EQ(TakeLines(), (std::vector<Shown>{{8, "%[Ace] gg", 0xFFAAAD}}));
    app->GetHandlers().Chat().IMSocketChatParty(
        Chat("Ace\\srv2", "gg")); // outside the arena the name stays whole
    EXPECT_EQ(TakeLines()[0].text, "#[Ace\\srv2] gg");
}

// The cursor is the slot of the latest partner, and the next index is the slot a new name will
// take. P0 to P9 fill slots 0 to 9 and the next index wraps to 0; P3 then moves just the cursor,
// to 3, and P10 replaces P0 in slot 0.
TEST_F(ChatTest, WhispersFillTheRingOfTenPartners)
{
    app->GetHandlers().Chat().IMSocketChatPtop(Whisper("Me", "self"));
    EXPECT_EQ(g_pMyGear->Input().RecentWhisperNames()[0][0], '\0') << "the own name is never a partner";
    for (int i = 0; i < 10; ++i)
        app->GetHandlers().Chat().IMSocketChatPtop(Whisper("P" + std::to_string(i), "x"));
    EXPECT_EQ(g_pMyGear->Input().RecentWhisperCursor(), 9);
    app->GetHandlers().Chat().IMSocketChatPtop(Whisper("P3", "again"));
    EXPECT_EQ(g_pMyGear->Input().RecentWhisperCursor(), 3);
    EXPECT_EQ(g_pMyGear->Input().RecentWhisperNext(), 0) << "a known partner takes no slot";
    app->GetHandlers().Chat().IMSocketChatPtop(Whisper("P10", "new"));
    EXPECT_STREQ(g_pMyGear->Input().RecentWhisperNames()[0], "P10") << "the eleventh overwrites the oldest";
    EXPECT_EQ(g_pMyGear->Input().RecentWhisperCursor(), 0);
    const std::vector<Shown> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (Shown{14, "\"[P10] new", 0xDC92DC}));
}

TEST_F(ChatTest, AnnouncementsOnlyInTheWorldAndLongTextsCutOnAWholeCharacter)
{
    orv::ByteWriter announcement;
    // An announcement carries a two-byte value ahead of the ordinary chat body.
    announcement.write(uint16_t{0x8100});
    const std::vector<uint8_t> body = Chat("GM", "maintenance");
    announcement.writeBytes(body.data(), body.size());
    const std::vector<uint8_t> message = announcement.release();
    app->GetHandlers().Chat().IMSocketChatAll(message); // selection screen
    EXPECT_TRUE(TakeLines().empty());
    app->ChangeGameState(GAME_STATE_FIELD);
    // Throws away whatever entering the field state may have written, so the next check sees the
    // announcement alone.
    TakeLines();
    app->GetHandlers().Chat().IMSocketChatAll(message);
    // The fixed prefix stands in place of the sender, so "GM" does not appear in the line.
    EXPECT_EQ(TakeLines(), (std::vector<Shown>{{16, "[公告事项]maintenance", 0x00FFA8}}));
    const std::vector<SPEAKER_LINE> speaker = SpeakerLines();
    ASSERT_FALSE(speaker.empty());
    EXPECT_EQ(speaker.back().flag, 1);

    // 255 bytes of two-byte characters after one ASCII byte: the guild buffer keeps 123 bytes,
    // which end on a whole character.
    std::string text = "a";
    while (text.size() + 2 <= 255) text += "军";
    // The text is 1 + 127 * 2 = 255 bytes, the most its length byte can state. The 123 bytes kept
    // are 1 + 61 * 2, so the cut falls after the 61st two-byte character.
    app->GetHandlers().Chat().IMSocketChatGuild(Chat("Ace", text));
    const std::vector<Shown> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "@[Ace] " + text.substr(0, 123));
}

TEST_F(ChatTest, TheAllNationsMessageGoesToTheLoudspeaker)
{
    orv::ByteWriter body;
    body.writeFixedString("Herald", 20).writeFixedString("war at dawn", 256);
    const std::vector<uint8_t> message = body.release();
    SpeakerLines();
    // The full body is 20 + 256 = 276 bytes. Dropping the last one removes mere padding after "war
    // at dawn", yet the handler must still refuse it, as it needs the whole fixed-size record.
    app->GetHandlers().Chat().FieldSocketChatAllInfluence(std::span(message).first(275));
    EXPECT_TRUE(SpeakerLines().empty()) << "cut short";
    app->GetHandlers().Chat().FieldSocketChatAllInfluence(message);
    const std::vector<SPEAKER_LINE> speaker = SpeakerLines();
    ASSERT_EQ(speaker.size(), 1u);
    // Sender and text are joined by " : ", with the padding of both fixed fields left out.
    EXPECT_EQ(speaker[0].text, "Herald : war at dawn");
    EXPECT_EQ(speaker[0].kind, 0);
}
