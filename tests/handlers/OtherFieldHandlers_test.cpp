// The small field handlers from their body bytes: server strings bounded and replaced whole, the
// statistics text, the friend count and an item's enchantments cleared.
#include "HandlerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"

#include <algorithm>
#include <string>

namespace
{
std::vector<uint8_t> ServerString(uint8_t kind, const std::string& text, size_t width)
{
    std::vector<uint8_t> body(1 + width, 0);
    body[0] = kind;
    std::copy_n(text.begin(), std::min(text.size(), width), body.begin() + 1);
    return body;
}
} // namespace

using OtherFieldHandlers = HandlerTest;

TEST_F(OtherFieldHandlers, ServerStringsGoToTheListOrReplaceTheServerText)
{
    app->FieldSocketString128(ServerString(1, "一二三四五六七八", 128));
    app->FieldSocketString128(ServerString(1, "短", 256));
    EXPECT_STREQ(app->GetServerText(), "短");

    app->FieldSocketString128(ServerString(0, "公告", 128));
    app->FieldSocketString128(ServerString(2, "ignored", 128));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("公告", 0xFFB4FF)});

    // A text that fills the widest variant without a terminator stays within the server text.
    app->FieldSocketString128(ServerString(1, std::string(600, 'x'), 512));
    EXPECT_LT(std::string(app->GetServerText()).size(), 512u);
}

TEST_F(OtherFieldHandlers, StatisticsFriendsAndRequestPermission)
{
    orv::ByteWriter stat;
    stat.write(uint16_t{3}).write(uint16_t{4}).write(uint32_t{120});
    app->FieldSocketAdminGetServerStatOK(stat.release());
    EXPECT_STREQ(app->GetServerStatText(), "MAP USER [ 120 ] [3(4)]");

    const uint32_t friends = 6;
    app->IMSocketChatOnlineEachotherFriendCount(std::span(reinterpret_cast<const uint8_t*>(&friends), 4));
    app->IMSocketChatOnlineEachotherFriendCount(std::span(reinterpret_cast<const uint8_t*>(&friends), 3));
    EXPECT_EQ(app->GetOnlineFriendCount(), 6u);

    app->FieldSocketArenaGmCommandInfoHeader();
    EXPECT_FALSE(app->GetRequestEnable());
    app->FieldSocketInfoSecondarypasswordCheckPasswordOK({});
    EXPECT_TRUE(app->GetRequestEnable());
}

TEST_F(OtherFieldHandlers, AnItemLosesItsEnchantments)
{
    ASSERT_NE(g_pItemStore, nullptr);
    ITEM_INSTANCE record{};
    record.UniqueNumber = 0x55;
    record.ItemNum = 7001000;
    record.CurrentCount = 1;
    g_pItemStore->AddItemFromRecord(record, 0);
    CItem* item = g_pItemStore->FindItemByUID(0x55);
    ASSERT_NE(item, nullptr);
    item->AddEnchant(7100000);
    const uint64_t unique = 0x55;
    app->FieldSocketType3918(std::span(reinterpret_cast<const uint8_t*>(&unique), 8));
    EXPECT_EQ(item->GetEnchantCount(), 0);
}
