// A window's pictures as its child node: the window's own device calls restore, invalidate and
// release them, the window's drawing leaves them to the window, a slot loaded again drops its
// earlier picture, and released slots read null.
#include "ui/WindowPictures.h"

#include "ui/UIImage.h"
#include "ui/UIWindow.h"

#include "UiFixture.h"

using orv::test::SolidPng;

namespace
{

class WindowPicturesTest : public orv::test::UiTest
{
};

int ChildCount(const CSceneNode& node)
{
    int count = 0;
    for (const CSceneNode* child = node.m_pChild; child; child = child->m_pNext) ++count;
    return count;
}

} // namespace

TEST_F(WindowPicturesTest, TheWindowsDeviceCallsReachThePicturesAndReleaseTheirSlots)
{
    CUIWindow window;
    window.SetGameData(OpenArchive({{"frame", SolidPng(8, 4)}, {"mark", SolidPng(2, 2)}}));
    CWindowPictures& pictures = CWindowPictures::AddTo(window);
    CUIImage* frame = nullptr;
    CUIImage* mark = nullptr;
    CUIImage* missing = nullptr;
    pictures.Add(frame, "frame");
    pictures.Add(mark, "mark");
    pictures.Add(missing, "none");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(missing, nullptr);

    window.RestoreDeviceObjects();
    EXPECT_NE(frame->GetTexture(), nullptr);
    EXPECT_EQ(frame->GetImgWidth(), 8);
    EXPECT_NE(mark->GetTexture(), nullptr);

    // The window draws its pictures where it places them; its children are not drawn for it.
    Draws().clear();
    window.Render();
    EXPECT_TRUE(Draws().empty());

    window.InvalidateDeviceObjects();
    EXPECT_EQ(frame->GetTexture(), nullptr);
    EXPECT_EQ(mark->GetTexture(), nullptr);

    pictures.Add(frame, "mark");
    EXPECT_EQ(ChildCount(pictures), 2) << "the slot's earlier picture goes";
    window.RestoreDeviceObjects();
    EXPECT_EQ(frame->GetImgWidth(), 2);

    window.DeleteDeviceObjects();
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(mark, nullptr);
    EXPECT_EQ(ChildCount(pictures), 0);
}
