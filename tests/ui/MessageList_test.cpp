// The system message list: lines wait while no chat window exists and are replayed into it, in
// order and as system lines, once it does; waiting lines are cut on whole characters and bounded.
#include "ui/MessageList.h"

#include "support/FakeInterfaceManager.h"
#include "support/FakeWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Shown
{
    int type;
    std::string text;
    DWORD colour;
    bool operator==(const Shown&) const = default;
};

// The lines the chat window was given since the last look.
std::vector<Shown> ChatLines()
{
    std::vector<Shown> lines;
    for (const FACE_CALL& call : TakeFaceCalls())
        if (call.name == "IChatWindow::AddLine")
            lines.push_back({std::stoi(call.args[0]), call.args[1], static_cast<DWORD>(std::stoul(call.args[2]))});
    return lines;
}
} // namespace

TEST(MessageList, LinesWaitForTheChatWindowAndAreReplayedAsSystemLinesInOrder)
{
    CFakeInterfaceManager userInterface;
    CMessageList list;
    list.AddMessage("选择画面", 0xFF, 13);
    list.AddMessage("second", 0x00FFF6, 10);
    ASSERT_EQ(list.GetPendingLines().size(), 2u);

    CFakeWindows windows;
    IChatWindow* chat = windows.social.chatWindowFace;
    windows.social.chatWindowFace = nullptr; // made with the game main's device objects
    list.FlushPending();
    EXPECT_EQ(list.GetPendingLines().size(), 2u) << "no chat window yet: the lines keep waiting";

    windows.social.chatWindowFace = chat;
    list.FlushPending();
    list.AddMessage("after", 0xC8C8C8, 14);
    list.FlushPending();
    EXPECT_TRUE(list.GetPendingLines().empty());
    EXPECT_EQ(ChatLines(), (std::vector<Shown>{{10, "选择画面", 0xFF}, {10, "second", 0x00FFF6},
                                                       {14, "after", 0xC8C8C8}}));

    // Leaving the game: new lines wait again; the ones the chat window had are not repeated.
    windows.social.chatWindowFace = nullptr;
    list.AddMessage("back at selection", 0xFF, 10);
    windows.social.chatWindowFace = chat;
    list.FlushPending();
    EXPECT_EQ(ChatLines(), (std::vector<Shown>{{10, "back at selection", 0xFF}}));
}

TEST(MessageList, AWaitingLineKeepsAtMost511BytesOfWholeCharacters)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string kept;
    };
    const std::string ascii(600, 'a');
    // 255 double-byte characters end at byte 510; the next one would end at 512.
    std::string chinese;
    for (int i = 0; i < 300; ++i) chinese += "中";
    const Case cases[] = {
        {"plain text", ascii, ascii.substr(0, 511)},
        {"double-byte text", chinese, chinese.substr(0, 510)},
        {"short text", "ok", "ok"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMessageList list;
        list.AddMessage(c.text.c_str(), 0xFF, 10);
        ASSERT_EQ(list.GetPendingLines().size(), 1u);
        const MESSAGE_LINE& line = list.GetPendingLines().front();
        EXPECT_EQ(std::string(line.szText), c.kept);
        EXPECT_EQ(line.szText[MESSAGE_LINE_TEXT_SIZE - 1], '\0');
    }
}

TEST(MessageList, OnlyTheNewestThousandLinesWait)
{
    CMessageList list;
    for (int i = 0; i < 1005; ++i) list.AddMessage(std::to_string(i).c_str(), 0xFF, 10);
    ASSERT_EQ(list.GetPendingLines().size(), CMessageList::MAX_PENDING_LINES);
    EXPECT_STREQ(list.GetPendingLines().front().szText, "5");
    EXPECT_STREQ(list.GetPendingLines().back().szText, "1004");
}
