// The interface services as the running client uses them: text typed through the desktop's input
// method reaches the creation screen's name field, and system lines that come before the chat
// window are replayed into it once the in-game windows are made.
#include "ClientStepsFixture.h"

#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "platform/InputTranslate.h"
#include "ui/ImeContext.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "windows/select/CharacterSelectWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
std::string_view Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// The lines the game's chat window keeps, oldest first.
std::vector<CHAT_LINE> ChatLines()
{
    std::vector<CHAT_LINE> lines;
    if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
        for (size_t i = 0; i < chat->GetLineCount(); ++i) lines.push_back(chat->GetLine(i));
    return lines;
}
} // namespace

TEST_F(ClientSteps, ChineseTypedThroughTheInputMethodReachesTheNameFieldWithItsComposition)
{
    std::string composing, committed;
    RunSteps({
        [](CTestApplication& app)
        {
            app.ChangeGameState(GAME_STATE_CREATE);
            g_ImeContext.ClearAll();
            orv::InjectText("a");
            orv::InjectTextEditing(Utf8(u8"张三"));
        },
        [&](CTestApplication&)
        {
            composing = g_pCharacterSelectWindow->m_szCreateName;
            orv::InjectTextEditing("");
            orv::InjectText(Utf8(u8"张三"));
        },
        [&](CTestApplication& app)
        {
            committed = g_pCharacterSelectWindow->m_szCreateName;
            EXPECT_STREQ(app.GetTextInput().GetBuffer(), "a张三");
            app.ChangeGameState(GAME_STATE_SELECT);
        },
    });
    EXPECT_EQ(composing, "a张三") << "the composition shows before it is committed";
    EXPECT_EQ(committed, "a张三");
    EXPECT_EQ(g_ImeContext.m_strComposition, "");
}

TEST_F(ClientSteps, LinesOfTheSelectScreenAreReplayedIntoTheChatWindowOfTheGame)
{
    RunSteps({
        [](CTestApplication& app)
        {
            app.GetMessageList()->AddMessage("欢迎", 0xFF, 13);
            g_pInterface->CreateGameWindows();
            EXPECT_EQ(app.GetMessageList()->GetPendingLines().size(), 1u) << "made, not yet restored";
            g_pInterface->RestoreGameWindows();
            EXPECT_TRUE(app.GetMessageList()->GetPendingLines().empty());
            const std::vector<CHAT_LINE> lines = ChatLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, "欢迎");
            EXPECT_EQ(lines[0].type, MESSAGE_TYPE_SYSTEM);
            EXPECT_EQ(lines[0].colour, 0xFFu);

            // A server switch keeps the chat lines across the rebuild of the in-game windows.
            app.GetMessageList()->AddMessage("chat", 0x00FF00, 2);
            g_pInterface->SaveChatLines();
            g_pInterface->DeleteGameWindows(1);
            g_pInterface->CreateGameWindows();
            g_pInterface->RestoreGameWindows();
            g_pInterface->FlushPendingMessages();
            g_pInterface->FlushPendingMessages();
            const std::vector<CHAT_LINE> rebuilt = ChatLines();
            ASSERT_EQ(rebuilt.size(), 2u) << "flushed twice, added once";
            EXPECT_EQ(rebuilt[1].text, "chat");
            EXPECT_EQ(rebuilt[1].type, 2);
        },
    });
}
