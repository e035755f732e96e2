// The window base and the picture control: hit rectangles, archive look-ups, textures made from
// archive bytes and drawn through the sprite, and their life across a device reset.
#include "ui/UIImage.h"
#include "ui/UIWindow.h"

#include "UiFixture.h"

using orv::test::ReadSpriteQuad;
using orv::test::SolidPng;

namespace
{

// The tests drive CUIWindow and CUIImage on a device that records draws instead of showing them.
// Image bytes go in through SetImageData, RestoreDeviceObjects builds the texture from them, and
// Render adds one record to Draws(), whose corners ReadSpriteQuad recovers.
// InvalidateDeviceObjects drops texture and sprite, so a later draw needs another restore first.
class UIImageTest : public orv::test::UiTest
{
};

TEST(UIWindow, BaseTakesNoMessageAndPointInRectExcludesBorders)
{
    CUIWindow window;
    EXPECT_EQ(window.WndProc(0x0201, 0, 0), 1);
    struct CASE
    {
        // The rectangle starts at (10, 20) and is 30 wide and 40 high, so its borders lie on x =
        // 10 and 40 and y = 20 and 60. Points from (11, 21) to (39, 59) are inside.
        int x, y, inside;
    } cases[] = {{15, 25, 1}, {10, 25, 0}, {40, 25, 0}, {15, 20, 0}, {15, 60, 0}, {39, 59, 1}, {11, 21, 1}};
    for (const CASE& c : cases)
        EXPECT_EQ(CUIWindow::PointInRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
}

TEST_F(UIImageTest, WindowFindsItsImagesOnlyInItsOwnArchive)
{
    CUIWindow window;
    EXPECT_EQ(window.FindImage("panel"), nullptr) << "no archive yet";
    CGameData* archive = OpenArchive({{"panel", SolidPng(4, 4)}});
    EXPECT_EQ(window.SetGameData(archive), archive);
    ASSERT_NE(window.FindImage("panel"), nullptr);
    EXPECT_EQ(window.FindImage("missing"), nullptr);
}

TEST_F(UIImageTest, PictureKeepsItsOwnSizeAndDrawsWhereItWasMoved)
{
    const std::vector<uint8_t> png = SolidPng(100, 30);
    CUIImage image;
    image.SetImageData(png.data(), static_cast<UINT>(png.size()));
    ASSERT_EQ(image.RestoreDeviceObjects(), S_OK);
    EXPECT_EQ(image.GetImgWidth(), 100);
    EXPECT_EQ(image.GetImgHeight(), 30);

    image.Move(50, 60);
    image.SetScale(2.0f, 1.0f);
    image.SetColor(0x80FFFFFF);
    // Emptying the records makes Draws()[0] the draw of the next Render.
    Draws().clear();
    image.Render();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NE(Draws()[0].textures[0], 0u);
    orv::test::SpriteQuad quad = ReadSpriteQuad(Draws()[0]);
    EXPECT_FLOAT_EQ(quad.left, 50);
    EXPECT_FLOAT_EQ(quad.top, 60);
    // The scale stretches the size but not the position: 50 + 100 * 2 = 250 across, 60 + 30 * 1 =
    // 90 down.
    EXPECT_FLOAT_EQ(quad.right, 250);
    EXPECT_FLOAT_EQ(quad.bottom, 90);
    EXPECT_EQ(quad.colour, 0x80FFFFFFu);

    // A source rectangle draws that part alone.
    image.SetScale(1.0f, 1.0f);
    // The arguments are left, top, right and bottom, so the part is 30 - 10 = 20 wide and 15 high.
    image.SetRect(10, 0, 30, 15);
    Draws().clear();
    image.Render();
    ASSERT_EQ(Draws().size(), 1u);
    quad = ReadSpriteQuad(Draws()[0]);
    EXPECT_FLOAT_EQ(quad.right - quad.left, 20);
    EXPECT_FLOAT_EQ(quad.bottom - quad.top, 15);

    // New data moves the picture back to the corner.
    image.SetImageData(png.data(), static_cast<UINT>(png.size()));
    EXPECT_EQ(image.m_fX, 0.0f);
    EXPECT_EQ(image.m_fY, 0.0f);
    image.InvalidateDeviceObjects();
}

TEST_F(UIImageTest, MissingOrBadDataMakesNoTextureAndDrawsNothing)
{
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    // One picture never gets data, the other gets eight bytes that do not decode; both must fail
    // alike.
    CUIImage empty, broken;
    broken.SetImageData(garbage.data(), static_cast<UINT>(garbage.size()));
    for (CUIImage* image : {&empty, &broken})
    {
        EXPECT_EQ(image->RestoreDeviceObjects(), E_FAIL);
        EXPECT_EQ(image->GetTexture(), nullptr);
        EXPECT_EQ(image->GetSprite(), nullptr) << "a failed restore keeps no sprite of its own";
        // Drawing after the failed restore must cope with a null texture and sprite; the check
        // after the loop covers both pictures.
        image->Render();
    }
    EXPECT_TRUE(Draws().empty());
}

TEST_F(UIImageTest, ClearedPictureDrawsUntilInvalidatedThenCannotBeRestored)
{
    const std::vector<uint8_t> png = SolidPng(8, 8);
    CUIImage image;
    image.SetImageData(png.data(), static_cast<UINT>(png.size()));
    ASSERT_EQ(image.RestoreDeviceObjects(), S_OK);
    image.ClearImage();
    image.Render();
    EXPECT_EQ(Draws().size(), 1u) << "the texture made earlier stays";
    image.InvalidateDeviceObjects();
    // The texture is gone and ClearImage dropped the source data, so there is nothing left to
    // build from.
    EXPECT_EQ(image.RestoreDeviceObjects(), E_FAIL);
    image.Render();
    // The records were not cleared, so a count still at one means this Render added nothing.
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(UIImageTest, PictureSurvivesInvalidateAndRestore)
{
    const std::vector<uint8_t> png = SolidPng(16, 8);
    CUIImage image;
    image.SetImageData(png.data(), static_cast<UINT>(png.size()));
    ASSERT_EQ(image.RestoreDeviceObjects(), S_OK);
    image.InvalidateDeviceObjects();
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_EQ(image.GetSprite(), nullptr);
    image.Render();
    EXPECT_TRUE(Draws().empty());

    // SetImageData is not called again: the picture has to rebuild its texture from the data it
    // was given before.
    ASSERT_EQ(image.RestoreDeviceObjects(), S_OK);
    image.Render();
    EXPECT_EQ(Draws().size(), 1u);
    image.InvalidateDeviceObjects();
}

TEST_F(UIImageTest, EmptyTextureTakesTheAskedSize)
{
    CUIImage image;
    ASSERT_EQ(image.CreateTexture(64, 16), S_OK);
    EXPECT_EQ(image.GetImgWidth(), 64);
    EXPECT_EQ(image.GetImgHeight(), 16);
    // CreateTexture alone is enough to draw, with no image data and no restore.
    image.Render();
    EXPECT_EQ(Draws().size(), 1u);
    image.InvalidateDeviceObjects();
}

TEST_F(UIImageTest, APictureDeletedWithItsTextureLetsItGo)
{
    IDirect3DTexture9* texture = nullptr;
    {
        CUIImage image;
        ASSERT_EQ(image.CreateTexture(8, 8), S_OK);
        texture = image.GetTexture();
        ASSERT_NE(texture, nullptr);
        // The extra reference keeps the texture alive past the picture's destructor, so the
        // Release below can report how many references remain.
        texture->AddRef();
    } // deleted without its owner's invalidate step
    EXPECT_EQ(texture->Release(), 0u) << "the picture's own reference went with it";
}

} // namespace
