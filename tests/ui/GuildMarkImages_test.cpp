// The static-data cache's guild marks as images: made and restored on first use, released and
// restored with the application's device objects, and made again from new bytes whenever the
// cache stores a mark anew, also while the device objects are away.
#include "ui/GuildMarkImages.h"

#include "support/InfoCacheFixture.h"
#include "ui/UIImage.h"

#include "UiFixture.h"

using orv::test::SolidPng;

namespace
{
constexpr uint32_t kGuild = 601;

class GuildMarkImagesTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        cache = &info.Load(COmiWriter());
    }
    void Store(uint32_t guild, uint32_t version, const std::vector<uint8_t>& picture)
    {
        cache->PutGuildMark(guild, version, picture.data(), static_cast<uint32_t>(picture.size()));
    }
    CInfoCacheFixture info;
    CInfoCache* cache = nullptr;
};
} // namespace

TEST_F(GuildMarkImagesTest, MarksFollowTheApplicationsDeviceObjects)
{
    CGuildMarkImages images(*cache);
    EXPECT_EQ(images.GetGuildMark(kGuild), nullptr) << "unknown until the server answers";

    Store(kGuild, 1, SolidPng(24, 12));
    CUIImage* image = images.GetGuildMark(kGuild);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetTexture(), nullptr) << "restored on first use";
    EXPECT_EQ(image->GetImgWidth(), 24);

    images.InvalidateGuildMarks();
    EXPECT_EQ(image->GetTexture(), nullptr);
    images.RestoreGuildMarks();
    EXPECT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(images.GetGuildMark(kGuild), image) << "the same mark keeps its image";
}

TEST_F(GuildMarkImagesTest, AMarkStoredAgainIsMadeFromItsNewBytes)
{
    CGuildMarkImages images(*cache);
    Store(kGuild, 1, SolidPng(24, 12));
    ASSERT_NE(images.GetGuildMark(kGuild), nullptr);

    // The same version again (the field server always sends 0) still brings new bytes.
    Store(kGuild, 1, SolidPng(16, 8));
    CUIImage* image = images.GetGuildMark(kGuild);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImgWidth(), 16);

    // Stored while the device objects are away: the restore must not use the freed bytes.
    images.InvalidateGuildMarks();
    Store(kGuild, 2, SolidPng(8, 4));
    images.RestoreGuildMarks();
    image = images.GetGuildMark(kGuild);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetImgWidth(), 8);
}

TEST_F(GuildMarkImagesTest, OnlyAStoredPictureDraws)
{
    {
        CGuildMarkImages images(*cache);
        Store(kGuild, 1, {});
        CUIImage* empty = GetGuildMarkImage(kGuild);
        ASSERT_NE(empty, nullptr) << "a mark stored without bytes is known";
        EXPECT_FALSE(empty->HasImageData());
        EXPECT_EQ(empty->GetTexture(), nullptr);

        const std::vector<uint8_t> junk(40, 0x5A);
        Store(kGuild + 1, 1, junk);
        CUIImage* unreadable = GetGuildMarkImage(kGuild + 1);
        ASSERT_NE(unreadable, nullptr);
        EXPECT_EQ(unreadable->GetTexture(), nullptr) << "bytes the image reader refuses make no texture";

        Store(0, 1, SolidPng(24, 12));
        EXPECT_EQ(GetGuildMarkImage(0), nullptr) << "guild 0 is no guild";
    }
    Store(kGuild + 2, 1, SolidPng(24, 12));
    EXPECT_EQ(GetGuildMarkImage(kGuild + 2), nullptr) << "no images outside a running client";
}
