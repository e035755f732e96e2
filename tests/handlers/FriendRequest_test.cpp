// A pilot asking to become a friend: on the arena server his name loses its server suffix, found
// by whole characters, before the page keeps it and the question names him.
#include "HandlerFixture.h"

#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/FormationHandlers.h"
#include "handlers/ServerHandlers.h"
#include "windows/social/FriendListWindow.h"

#include <string>

TEST_F(HandlerTest, AFriendRequestOnTheArenaServerKeepsTheNameUpToItsSuffix)
{
    CFriendListWindow friends;
    windows->social.friendListWindowFace = &friends;
    // A double-byte character whose second byte is a backslash, then the server suffix.
    const std::string asked = std::string("\x81\\x", 3) + "\\srv";
    struct CASE
    {
        int state;
        std::string kept;
    };
    const CASE cases[] = {{ARENA_STATE_PLAYING, std::string("\x81\\x", 3)}, {ARENA_STATE_NONE, asked}};
    for (const CASE& c : cases)
    {
        app->GetHandlers().ArenaSwitch().SetArenaState(c.state);
        orv::ByteWriter body;
        body.writeFixedString(asked, 20);
        app->GetHandlers().Formation().IMSocketChatFriendlistInsertNotify(body.bytes());
        EXPECT_EQ(friends.GetInserterName(), c.kept) << c.state;
    }
    windows->social.friendListWindowFace = nullptr;
}
