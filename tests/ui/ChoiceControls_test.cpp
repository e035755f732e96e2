// Choice controls: the drop-down list's button and entries, the combo box's rows of enabled
// entries, and the button menu's ids.
#include "ui/ButtonMenu.h"
#include "ui/ComboBox.h"
#include "ui/DropDownList.h"

#include "UiFixture.h"
#include "support/FakeWindows.h"

#include <string>

using orv::test::SolidPng;

namespace
{

class ChoiceTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The menu pictures have three different heights, so a wrong row offset in the button menu
        // lands on another button.
        windows.hud.interfaceArchive = OpenArchive({
            {"dd0", SolidPng(60, 20)},
            {"dd1", SolidPng(60, 20)},
            {"dd2", SolidPng(60, 20)},
            {"dd3", SolidPng(60, 20)},
            {"ddbak", SolidPng(60, 20)},
            {"m_a", SolidPng(40, 12)},
            {"m_b", SolidPng(40, 14)},
            {"m_c", SolidPng(40, 16)},
        });
    }
    CFakeWindows windows;
};

TEST_F(ChoiceTest, DropDownListOpensChoosesAndClosesByWhereItIsClicked)
{
    CDropDownList list("dd", "ddbak");
    list.InitDeviceObjects();
    list.RestoreDeviceObjects();
    list.SetButtonRect(10, 70, 60, 20);
    // The height is that of one row. Three entries fill 100 to 160, so y = 145 falls in the third,
    // index 2, and y = 161 lies just below the list.
    list.SetListRect(10, 100, 60, 20);
    for (const char* text : {"自由分配", "轮流", "队长"}) list.AddItem(text);

    EXPECT_EQ(list.OnClick(30, 80), DROPDOWN_OPENED);
    EXPECT_EQ(list.OnClick(30, 80), DROPDOWN_CLOSED);
    EXPECT_EQ(list.OnClick(30, 145), -1) << "a closed list has no entries to hit";
    // Opened again, because the second click on the button had closed it.
    list.OnClick(30, 80);
    EXPECT_EQ(list.OnClick(30, 145), DROPDOWN_ITEM_CHOSEN);
    EXPECT_EQ(list.GetSelected(), 2);
    EXPECT_STREQ(list.GetShownText(), "队长");
    EXPECT_FALSE(list.IsOpen());
    list.OnClick(30, 80);
    // A click that hits no entry closes the list and keeps the earlier choice.
    EXPECT_EQ(list.OnClick(30, 161), -1) << "below the last entry";
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(list.GetSelected(), 2);

    list.OnMouseMove(30, 80);
    EXPECT_EQ(list.GetButtonState(), DROPDOWN_BUTTON_OVER);
    list.Disable();
    EXPECT_EQ(list.OnClick(30, 80), -1);
    // Neither leaving the button nor a click reported to the disabled list may change its state,
    // as both could on an enabled one.
    list.OnMouseMove(200, 200);
    list.OnDisabledClick(30, 80);
    EXPECT_EQ(list.GetButtonState(), DROPDOWN_BUTTON_DISABLED) << "only Enable leaves the disabled state";
    EXPECT_FALSE(list.IsOpen());
    list.Enable();
    // Also leaves the list open for the drawing count below.
    EXPECT_EQ(list.OnClick(30, 80), DROPDOWN_OPENED);

    // Open: the button, its text, three backgrounds and three entry texts.
    Draws().clear();
    list.Render();
    EXPECT_EQ(Draws().size(), 8u);
    list.InvalidateDeviceObjects();
}

TEST_F(ChoiceTest, DropDownListTextsAreBoundedAndCutOnWholeCharacters)
{
    CDropDownList list("dd", "ddbak");
    // AddItem returns the number of entries, which stops at 24: i = 23 gives 24, and so do 24 to
    // 29, whose texts are dropped.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(list.AddItem(std::to_string(i).c_str()), std::min(i + 1, 24));
    EXPECT_STREQ(list.GetItem(23), "23");
    EXPECT_STREQ(list.GetItem(24), "") << "the hidden slot is no entry";
    EXPECT_STREQ(list.GetItem(-1), "");
    list.ClearItems();
    EXPECT_STREQ(list.GetItem(0), "");

    // The button shows at most 15 bytes: a double-byte character across the cut goes whole.
    list.AddItem("abcdefghijklmn中");
    list.AddItem(std::string(600, 'x').c_str());
    list.SetSelected(0);
    EXPECT_STREQ(list.GetShownText(), "abcdefghijklmn");
    EXPECT_EQ(list.SetSelected(1), 0);
    EXPECT_EQ(std::string(list.GetShownText()), std::string(15, 'x'));
    // The entry itself keeps up to 511 bytes; the limit of 15 applies only to the text on the
    // button.
    EXPECT_EQ(std::string(list.GetItem(1)).size(), 511u);
    // There are two entries, so 7 is past the end.
    list.SetSelected(7);
    EXPECT_STREQ(list.GetShownText(), "") << "an index past the entries shows nothing";
}

TEST_F(ChoiceTest, ComboBoxListsOnlyEnabledEntriesBelowTheHead)
{
    CComboBox box;
    box.SetGameData(OpenArchive({{"combobak", SolidPng(10, 10)}, {"combosel", SolidPng(10, 10)}}, "guild.tex"));
    EXPECT_EQ(box.Create(100, 50, 80, 16), 0);
    box.RestoreDeviceObjects();
    for (int id = 0; id < 4; ++id) box.AddEntry(id, ("rank" + std::to_string(id)).c_str(), nullptr, 1);
    // Leaves entries 0, 2 and 3 in rows 1 to 3 under the head: 66 to 82, 82 to 98 and 98 to 114.
    box.SetEntryEnabled(1, 0);

    // A click on the head only reports the state it found. The box stays closed, as the next click
    // shows, until the caller opens it with SetOpen.
    EXPECT_EQ(box.OnClick(120, 55), COMBO_HEAD_CLICKED_CLOSED);
    EXPECT_EQ(box.OnClick(120, 90), -1) << "closed";
    box.SetOpen(1);
    EXPECT_EQ(box.OnClick(120, 55), COMBO_HEAD_CLICKED_OPEN);
    EXPECT_EQ(box.OnMouseMove(120, 55), 0) << "the head holds no entry";
    EXPECT_EQ(box.OnMouseMove(120, 50 + 16), 1);
    EXPECT_EQ(box.GetHovered(), 0) << "the head's lower edge is row 1's top";
    // y = 87 is in the second row. Counting the disabled entry would give entry 1 here.
    EXPECT_EQ(box.OnMouseMove(120, 50 + 2 * 16 + 5), 1);
    EXPECT_EQ(box.GetHovered(), 2) << "row 2 holds entry 2: entry 1 is left out";
    EXPECT_EQ(box.OnClick(120, 50 + 2 * 16 + 5), COMBO_ENTRY_CHOSEN);
    EXPECT_EQ(box.GetSelected(), 2);
    EXPECT_FALSE(box.IsOpen());

    box.SetOpen(1);
    // y = 98 is both the end of row 2 and the start of row 3; the choice is entry 2, from row 2.
    EXPECT_EQ(box.OnClick(120, 50 + 3 * 16), COMBO_ENTRY_CHOSEN) << "a border belongs to the row above";
    EXPECT_EQ(box.GetSelected(), 2);
    box.SetOpen(1);
    // y = 119 is past the last row's end at 114. A click there chooses nothing but still closes
    // the box.
    EXPECT_EQ(box.OnClick(120, 50 + 4 * 16 + 5), -1) << "below the last enabled entry";
    EXPECT_FALSE(box.IsOpen());
    // The box ends at 100 + 80 = 180, borders included.
    EXPECT_EQ(box.OnClick(181, 55), -1) << "right of the box";

    box.SetOpen(1);
    Draws().clear();
    box.Render();
    EXPECT_EQ(Draws().size(), 6u) << "a background and a text for each of three rows";
    box.Show(0, nullptr);
    EXPECT_EQ(box.OnClick(120, 55), -1);
    const POINT moved{300, 300};
    // Showing the box at a new point moves its hit area too. It was open when hidden and is still
    // open now, so the head reports the open state.
    box.Show(1, &moved);
    EXPECT_EQ(box.OnClick(320, 305), COMBO_HEAD_CLICKED_OPEN);
    box.InvalidateDeviceObjects();
}

TEST_F(ChoiceTest, ButtonMenuStacksEnabledButtonsAndReturnsTheClickedId)
{
    CButtonMenu menu;
    menu.AddButton(7, "m_a", "m_a", "m_a", "m_a");
    menu.AddButton(8, "m_b", "m_b", "m_b", "m_b");
    menu.AddButton(9, "m_c", "m_c", "m_c", "m_c");
    menu.InitDeviceObjects();
    menu.RestoreDeviceObjects();
    // Nothing has been shown yet, so the menu takes no click wherever it falls.
    EXPECT_EQ(menu.OnLButtonUp(5, 5), -1) << "hidden";

    const POINT at{200, 100};
    menu.Show(1, &at);
    ASSERT_TRUE(menu.IsShow());
    // Rows: 100-112 (7), 112-126 (8), 126-142 (9).
    EXPECT_EQ(menu.OnLButtonDown(210, 130), 1);
    EXPECT_EQ(menu.OnLButtonUp(210, 130), 9);
    EXPECT_EQ(menu.OnLButtonDown(210, 300), 0);
    EXPECT_EQ(menu.OnLButtonUp(210, 300), -1);

    // Without entry 8 the rows are 100 to 112 for 7 and 112 to 128 for 9, so y = 120, once on
    // button 8, now hits 9.
    menu.SetEntryEnabled(8, 0);
    menu.OnLButtonDown(210, 120);
    EXPECT_EQ(menu.OnLButtonUp(210, 120), 9) << "the disabled entry's button is hidden and the next moves up";
    Draws().clear();
    menu.Render();
    // One picture for each enabled button; the hidden one adds no draw.
    EXPECT_EQ(Draws().size(), 2u);
    menu.InvalidateDeviceObjects();
}

// A lost device takes the pictures and texts of the list and the menu; the reset brings them back.
TEST_F(ChoiceTest, DropDownListAndButtonMenuDrawAgainAfterALostDevice)
{
    CDropDownList list("dd", "ddbak");
    list.InitDeviceObjects();
    list.AddItem("one");
    CButtonMenu menu;
    menu.AddButton(7, "m_a", "m_a", "m_a", "m_a");
    menu.InitDeviceObjects();
    const POINT at{200, 100};
    menu.Show(1, &at);
    // Both controls go through the same steps by way of the base class, so the check covers their
    // virtual overrides.
    for (CUIWindow* control : {static_cast<CUIWindow*>(&list), static_cast<CUIWindow*>(&menu)})
    {
        control->RestoreDeviceObjects();
        Draws().clear();
        control->Render();
        // The count before the loss is the measure: the restored control must draw just as much,
        // whatever that number is.
        const size_t drawn = Draws().size();
        EXPECT_GT(drawn, 0u);
        control->InvalidateDeviceObjects();
        Draws().clear();
        control->Render();
        EXPECT_TRUE(Draws().empty()) << "nothing drawn while the device is lost";
        control->RestoreDeviceObjects();
        // Not cleared before this, since the render without a device added nothing.
        control->Render();
        EXPECT_EQ(Draws().size(), drawn);
        control->InvalidateDeviceObjects();
    }
}

} // namespace
