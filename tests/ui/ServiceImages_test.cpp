// The world-ranking emblems as images: made from the complete pictures of the rank manager,
// restored and released with the in-game window set, and made again when an emblem is sent anew.
#include "ui/ServiceImages.h"

#include "data/WorldRankManager.h"
#include "ui/UIImage.h"

#include "UiFixture.h"

#include <cstring>

using orv::test::SolidPng;

namespace
{
constexpr uint32_t kService = 5;

class ServiceImagesTest : public orv::test::UiTest
{
protected:
    // The service's record and its emblem in one part of 1,000 bytes.
    void SendEmblem(const std::vector<uint8_t>& picture, uint8_t lastPart = 1)
    {
        if (ranks.GetServiceRecord(kService).ServiceUID != kService)
        {
            WRK_SERVICE_INFO info{};
            info.ServiceUID = kService;
            std::memcpy(info.ServiceName, "Orion", 5);
            info.SymbolImageSize = 1000; // the pictures end well within it
            ranks.AddServiceInfo({reinterpret_cast<const uint8_t*>(&info), sizeof(info)});
        }
        std::vector<uint8_t> body(5 + 1000, 0);
        std::memcpy(body.data(), &kService, 4);
        body[4] = lastPart;
        std::memcpy(body.data() + 5, picture.data(), picture.size());
        ranks.PutServiceImage(body);
    }
    CWorldRankManager ranks;
};
} // namespace

TEST_F(ServiceImagesTest, EmblemImagesFollowTheWindowSetsDeviceObjects)
{
    CServiceImages images(ranks);
    SendEmblem(SolidPng(16, 8), 0);
    images.CreateServiceImages();
    EXPECT_EQ(images.GetServiceImage(kService), nullptr) << "the transfer has not completed";

    SendEmblem(SolidPng(16, 8));
    images.CreateServiceImages();
    images.RestoreServiceImages();
    CUIImage* image = images.GetServiceImage(kService);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetImgWidth(), 16);

    images.InvalidateServiceImages();
    EXPECT_EQ(image->GetTexture(), nullptr) << "released with the window set";
    images.RestoreServiceImages();
    EXPECT_NE(image->GetTexture(), nullptr);

    images.DeleteServiceImages();
    image = images.GetServiceImage(kService);
    ASSERT_NE(image, nullptr) << "asked for, it is made again";
    EXPECT_NE(image->GetTexture(), nullptr);
}

TEST_F(ServiceImagesTest, AnEmblemSentAgainIsMadeFromItsNewBytes)
{
    CServiceImages images(ranks);
    SendEmblem(SolidPng(16, 8));
    ASSERT_NE(images.GetServiceImage(kService), nullptr);
    images.InvalidateServiceImages();

    // The new transfer starts: the old bytes are gone, so is the image.
    SendEmblem(SolidPng(12, 8), 0);
    images.RestoreServiceImages();
    EXPECT_EQ(images.GetServiceImage(kService), nullptr);
    SendEmblem(SolidPng(12, 8));
    CUIImage* image = images.GetServiceImage(kService);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImgWidth(), 12);

    // Sent again whole at once while restored: the next restore makes it from the new bytes.
    SendEmblem(SolidPng(10, 8));
    images.RestoreServiceImages();
    image = images.GetServiceImage(kService);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImgWidth(), 10);
}
