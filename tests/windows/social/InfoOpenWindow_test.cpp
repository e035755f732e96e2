// The information-open dialog of the community window: the choices read from the own info option
// word, the word OK sends and the server's confirmation applies, cancel and Escape forgetting the
// choices; and the file picture that the guild page checks a guild mark with.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "support/ImageFixtures.h"
#include "windows/social/ImageFileCheckImage.h"

#include <fstream>

namespace
{
// Fixture for the information-open dialog. Tests drive it with clicks placed relative to the
// dialog's current corner and read the result back as option words, either from the sent request
// bodies or from the own info option that confirmation writes.
class InfoOpenDialog : public CommunityPageTest
{
protected:
    CInfoOpenWindow& Dialog() { return community.m_InfoOpenWindow; }
    int DialogClick(int dx, int dy) { return Click(Dialog().GetX() + dx, Dialog().GetY() + dy); }
    // The item's radio: which 0 open, 1 closed.
    int ClickRadio(int group, int item, int which)
    {
        // Indexed by the dialog's group constant, then by radio. The radio index runs opposite to
        // the stored choice: clicking radio 1 (closed) makes GetChoice return 0. Rows are 25
        // pixels apart, so item 4 is clicked at y 68 + 100 + 4 = 172.
        static constexpr int kColumns[2][2] = {{92, 158}, {309, 375}};
        return DialogClick(kColumns[group][which] + 4, 68 + 25 * item + 4);
    }
    // Words of all option requests sent so far, oldest first. The list accumulates within a test,
    // so later expectations repeat the earlier words.
    std::vector<uint32_t> SentWords() const
    {
        std::vector<uint32_t> words;
        for (const std::vector<uint8_t>& body : Sent(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET))
        {
            uint32_t word = 0;
            EXPECT_EQ(body.size(), sizeof(word));
            // The size expectation does not stop the test, so the copy is limited to what the body
            // holds; a short body leaves the remaining bytes of the word zero.
            std::memcpy(&word, body.data(), std::min(body.size(), sizeof(word)));
            words.push_back(word);
        }
        return words;
    }
};

TEST_F(InfoOpenDialog, ChoicesComeFromTheOwnWordAndOkSendsTheWordTheServerThenConfirms)
{
    // A set bit means closed and reads as choice 0. Right item n is bit n and left item n is bit 8
    // + n, so 0x2201 closes right item 0 (0x0001) and left item 1 (0x0200). The remaining 0x2000
    // belongs to no radio and has to survive the round trip.
    host.own.InfoOption = 0x2201;
    community.ToggleInfoOpenWindow(0);
    ASSERT_TRUE(Dialog().IsVisible());
    EXPECT_EQ(Dialog().GetX(), x + 230);
    EXPECT_EQ(Dialog().GetY(), 768 / 2 - 119);
    for (int item = 0; item < CInfoOpenWindow::ITEM_COUNT; ++item)
    {
        EXPECT_EQ(Dialog().GetChoice(CInfoOpenWindow::GROUP_RIGHT, item), item == 0 ? 0 : 1) << item;
        EXPECT_EQ(Dialog().GetChoice(CInfoOpenWindow::GROUP_LEFT, item), item == 1 ? 0 : 1) << item;
    }
    EXPECT_EQ(DialogClick(180, 216), UI_MESSAGE_CONSUMED) << "OK";
    EXPECT_EQ(SentWords(), std::vector<uint32_t>{0x2201});
    EXPECT_TRUE(Dialog().IsVisible()) << "OK keeps the dialog open";

    // Closing left item 4 and opening right item 0: bits 12 set, 0 cleared, the mentor bit kept.
    ClickRadio(CInfoOpenWindow::GROUP_LEFT, 4, 1);
    ClickRadio(CInfoOpenWindow::GROUP_RIGHT, 0, 0);
    DialogClick(180, 216);
    EXPECT_EQ(SentWords(), (std::vector<uint32_t>{0x2201, 0x3200}));
    EXPECT_EQ(host.own.InfoOption, 0x2201u) << "not before the server confirms";
    community.ApplyPendingInfoOption();
    EXPECT_EQ(host.own.InfoOption, 0x3200u);
    // A repeated confirmation with no new request in between must leave the word as it is.
    community.ApplyPendingInfoOption();
    EXPECT_EQ(host.own.InfoOption, 0x3200u);

    // The dialog does not ask whether requests may go: its request takes the lock on its way, and
    // a second OK while the first waits for its answer is refused there.
    CRequestLock lock;
    host.requestLock = &lock;
    host.requestsAllowed = 0;
    DialogClick(180, 216);
    DialogClick(180, 216);
    // Two words were sent before the lock was set, so three means that exactly one of these two
    // clicks got through, even with requestsAllowed at 0.
    EXPECT_EQ(SentWords().size(), 3u);
}

TEST_F(InfoOpenDialog, TheMentorBitIsCopiedNeverGained)
{
    struct CASE
    {
        uint32_t own;
        uint32_t built;
    };
    // The loop below closes left item 0 (0x0100) and right item 1 (0x0002), so each result is
    // 0x0102 plus whatever 0x2000 the own word had. In the last case the old bits 0x0201 must
    // vanish, because their items are now open.
    for (const CASE c : {CASE{0x0000, 0x0102}, CASE{0x2000, 0x2102}, CASE{0x0301, 0x0102}})
    {
        host.own.InfoOption = c.own;
        Dialog().Show(1, 0);
        for (int item = 0; item < CInfoOpenWindow::ITEM_COUNT; ++item)
        {
            Dialog().SetChoice(CInfoOpenWindow::GROUP_LEFT, item, item != 0);
            Dialog().SetChoice(CInfoOpenWindow::GROUP_RIGHT, item, item != 1);
        }
        EXPECT_EQ(Dialog().BuildOptions(), c.built) << std::hex << c.own;
    }
    host.own.InfoOption = 0;
    // The secret bit has its own setter, but takes the same path as the dialog's choices: the own
    // word changes once the pending option is applied.
    community.SetInfoSecret(1);
    community.ApplyPendingInfoOption();
    EXPECT_EQ(host.own.InfoOption, CInfoOpenWindow::SECRET_BIT);
    community.SetInfoSecret(0);
    community.ApplyPendingInfoOption();
    EXPECT_EQ(host.own.InfoOption, 0u);
}

TEST_F(InfoOpenDialog, CancelCloseAndEscapeForgetTheChoicesAndTheDialogMovesByItsTitle)
{
    host.own.InfoOption = 0;
    const struct
    {
        const char* what;
        int dx, dy; // -1: Escape
    } closers[] = {{"cancel", 246, 216}, {"close", 462, 9}, {"Escape", -1, -1}};
    for (const auto& closer : closers)
    {
        community.ToggleInfoOpenWindow(1);
        ASSERT_TRUE(Dialog().IsVisible()) << closer.what;
        EXPECT_EQ(Dialog().GetX(), 1024 - 695) << closer.what;
        ClickRadio(CInfoOpenWindow::GROUP_RIGHT, 3, 1);
        EXPECT_EQ(Dialog().GetChoice(CInfoOpenWindow::GROUP_RIGHT, 3), 0) << closer.what;
        // A negative offset selects the keyboard path. The key message goes to the community
        // window, which must let the dialog take Escape first; 0x10001 is a repeat count of 1 with
        // Escape's scan code 1.
        if (closer.dx < 0)
            EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_ESCAPE, 0x10001), UI_MESSAGE_CONSUMED);
        else
            EXPECT_EQ(DialogClick(closer.dx, closer.dy), UI_MESSAGE_CONSUMED) << closer.what;
        EXPECT_FALSE(Dialog().IsVisible()) << closer.what;
        EXPECT_TRUE(community.IsShown()) << closer.what << ": only the dialog closes";
        community.ToggleInfoOpenWindow(0);
        // The own word is still 0, so a fresh read gives open (1); a 0 here would mean the
        // discarded click had leaked into the next opening.
        EXPECT_EQ(Dialog().GetChoice(CInfoOpenWindow::GROUP_RIGHT, 3), 1) << closer.what << ": read again";
        // Closes the dialog again, since the next round's toggle must open it.
        community.ToggleInfoOpenWindow(0);
    }
    EXPECT_TRUE(Sent(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET).empty());

    // The title strip drags; presses inside are taken, outside passed on.
    community.ToggleInfoOpenWindow(0);
    // Kept from before the drag, because GetX and GetY change with it. The pointer goes from (100,
    // 10) to (60, 40) relative to this corner, so the dialog must shift by -40 and +30.
    const int left = Dialog().GetX(), top = Dialog().GetY();
    community.WndProc(WM_LBUTTONDOWN, 0, At(left + 100, top + 10));
    EXPECT_EQ(Dialog().WndProc(WM_MOUSEMOVE, 0, At(left + 60, top + 40)), UI_MESSAGE_CONSUMED);
    community.WndProc(WM_LBUTTONUP, 0, At(left + 60, top + 40));
    EXPECT_EQ(Dialog().GetX(), left - 40);
    EXPECT_EQ(Dialog().GetY(), top + 30);
    EXPECT_EQ(Dialog().WndProc(WM_LBUTTONDOWN, 0, At(Dialog().GetX() + 400, Dialog().GetY() + 230)),
              UI_MESSAGE_CONSUMED);
    EXPECT_EQ(Dialog().WndProc(WM_LBUTTONDOWN, 0, At(Dialog().GetX() + 480, Dialog().GetY() + 230)),
              UI_MESSAGE_NOT_CONSUMED);
}

TEST_F(InfoOpenDialog, OpensAndAnswersWhileTheCommunityWindowIsClosed)
{
    community.Show(0, 0);
    // 0x10 is bit 4, right item 4 closed. Getting it back unchanged shows that the choices are
    // read and sent even with the community window hidden.
    host.own.InfoOption = 0x10;
    community.ToggleInfoOpenWindow(1);
    DialogClick(180, 216);
    EXPECT_EQ(SentWords(), std::vector<uint32_t>{0x10});
    community.ToggleInfoOpenWindow(1);
    EXPECT_FALSE(Dialog().IsVisible());
}

class ImageFileCheck : public orv::test::UiTest
{
protected:
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (dir.path() / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::vector<uint8_t> Bmp(int width, int height, uint16_t bits)
    {
        orv::test::BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bitCount = bits;
        // Bytes per row are width * bits / 8. The sizes used here give 72 or 96, already multiples
        // of four as BMP rows require; other widths may not be.
        spec.fileRows.assign(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width) * bits / 8, 0x40));
        return orv::test::writeBmp(spec);
    }
};

TEST_F(ImageFileCheck, TheDescriptionTellsAGuildMarkFromOtherFiles)
{
    // Readable and guild mark are separate answers: a picture may load and still be refused as a
    // mark, for its size (32 x 12) or its format (PNG).
    struct CASE
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool readable;
        bool guildMark;
    };
    const CASE cases[] = {
        {"24-bit 24 x 12 BMP", Bmp(24, 12, 24), true, true},
        {"32-bit 24 x 12 BMP", Bmp(24, 12, 32), true, true},
        {"24-bit 32 x 12 BMP", Bmp(32, 12, 24), true, false},
        {"24 x 12 PNG", orv::test::SolidPng(24, 12), true, false},
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, false, false},
    };
    int index = 0;
    for (const CASE& c : cases)
    {
        const std::string path = Write(("mark" + std::to_string(index++)).c_str(), c.bytes);
        CImageFileCheckImage image;
        image.SetImageData(path.c_str(), static_cast<UINT>(path.size()));
        EXPECT_STREQ(image.GetPath(), path.c_str()) << c.what;
        // The file is judged here, so the mark check and the image information are queried only
        // afterwards. For the text file the call fails, and the mark check must still answer
        // false.
        const HRESULT result = image.RestoreDeviceObjects();
        EXPECT_EQ(SUCCEEDED(result), c.readable) << c.what;
        EXPECT_EQ(image.IsGuildMarkImage(), c.guildMark) << c.what;
        if (c.readable)
        {
            EXPECT_EQ(image.GetImgWidth(), static_cast<int>(image.GetImageInfo().Width)) << c.what;
        }
        else
        {
            // A failed file keeps no sprite of its own.
            EXPECT_EQ(image.GetSprite(), nullptr) << c.what;
        }
        image.InvalidateDeviceObjects();
    }
    CImageFileCheckImage missing;
    missing.SetImageData("no/such/file.bmp", 260);
    EXPECT_TRUE(FAILED(missing.RestoreDeviceObjects()));
}
} // namespace
