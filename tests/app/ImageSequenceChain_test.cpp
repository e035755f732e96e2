// Full-screen picture sequences started from the select screen: one that cannot load still runs
// its follow-up, one that ends returns to the state the game was in, and of two asked for one after
// the other (a mission's and a quest's) the first ends with its follow-up when the second starts.
// The follow-up is the select window's request, which the application's request lock holds.
#include "support/InterfaceFixture.h"
#include "ui/UiFixture.h"

#include "handlers/ServerHandlers.h"
#include "support/FakeWindows.h"
#include "ui/ImageSequence.h"

#include <cstring>
#include <filesystem>
#include <optional>

namespace
{
// Builds the "info" entry of a sequence archive: the header with the picture count, directly
// followed by one entry. The entry's picture name "p1" must match the name under which the archive
// stores the image. Value-initialising both structs leaves the unused bytes zero.
std::vector<uint8_t> OnePictureInfo()
{
    IMAGESEQUENCE_HEADER header{};
    header.nCount = 1;
    header.nTotalSeconds = 1;
    IMAGESEQUENCE_ENTRY entry{};
    std::strncpy(entry.szPicture, "p1", sizeof(entry.szPicture));
    entry.fShowTime = 1.0f;
    std::vector<uint8_t> info(sizeof(header) + sizeof(entry));
    std::memcpy(info.data(), &header, sizeof(header));
    std::memcpy(info.data() + sizeof(header), &entry, sizeof(entry));
    return info;
}

class ImageSequenceChain : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The interface is dropped and built again so that the new one is constructed with the
        // fake windows already in place.
        ui.reset();
        fakes.emplace();
        ui = std::make_unique<CInterface>();
        ui->InitDeviceObjects();
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        // Both archives have the same content and differ only in name, so a test can start one
        // sequence while the other is still running.
        for (const char* name : {"first.tex", "second.tex"})
        {
            std::string error;
            ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / name).string(),
                                              {{"info", OnePictureInfo()}, {"p1", orv::test::SolidPng(4, 4)}}, {},
                                              error))
                << error;
        }
    }
    void TearDown() override
    {
        // Device objects are released first, while the interface and the fakes still exist; the
        // fakes go last, after the base class has finished its own tear-down.
        ui->DeleteDeviceObjects();
        InterfaceTest::TearDown();
        fakes.reset();
    }
    // Writes an archive into the texture folder of the content.
    void WriteTex(const char* name, const std::vector<orvpack::ArchiveEntry>& entries)
    {
        std::string error;
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / name).string(), entries, {}, error)) << error;
    }
    // Optional, so that SetUp and TearDown decide its lifetime: it begins after the base set-up
    // and ends after the base tear-down.
    std::optional<CFakeWindows> fakes;
};
} // namespace

// When the second sequence starts, the current state is already the sequence state. Returning to
// whatever state was current at that moment would leave the game there for good, so the select
// state has to be carried over from the first sequence.
TEST_F(ImageSequenceChain, ASecondSequenceEndsTheFirstWithItsActionAndReturnsToTheGamesState)
{
    constexpr uint8_t kSkipTutorial = 1;
    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    // The lock is opened by hand so that finding it closed later can only come from the
    // follow-up's request.
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    ASSERT_EQ(ui->CreateImageSequence("first.tex", kSkipTutorial, 0, 0), S_OK);
    EXPECT_TRUE(app.GetHandlers().Requests().GetRequestEnable()) << "nothing sent while it plays";

    // Action 0 gives the second sequence no tutorial skip, so the closed lock below is the work of
    // the first one.
    ASSERT_EQ(ui->CreateImageSequence("second.tex", 0, 0, 0), S_OK);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the first one's tutorial skip went out when it ended";
    EXPECT_EQ(app.GetGameState(), GAME_STATE_IMAGE_SEQUENCE);

    // Each tick advances 0.4 seconds, so the one-second picture is over by the third tick, at 1.2
    // seconds. The limit of six ticks turns a sequence that never ends into a failed check instead
    // of an endless loop.
    app.SetElapsed(0.4f);
    for (int frame = 0; frame < 6 && ui->GetImageSequence(); ++frame) ui->Tick();
    EXPECT_EQ(ui->GetImageSequence(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT) << "not stuck in the sequence state";
}

TEST_F(ImageSequenceChain, AnImageSequenceThatCannotLoadLeavesTheStateButRunsItsAction)
{
    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    // SetUp writes only first.tex and second.tex, so this name has no archive. The follow-up must
    // run inside the failing call itself, as no sequence object is left that a later tick could
    // finish.
    EXPECT_EQ(ui->CreateImageSequence("intro.tex", 1, 0, 0), E_FAIL) << "no such archive";
    EXPECT_EQ(ui->GetImageSequence(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the tutorial skip went out and waits for its answer";
}

TEST_F(ImageSequenceChain, ARunningImageSequenceReturnsToItsStateWhenItEnds)
{
    IMAGESEQUENCE_HEADER header{};
    header.nCount = 1;
    header.nTotalSeconds = 1;
    IMAGESEQUENCE_ENTRY entry{};
    std::strncpy(entry.szPicture, "p1", sizeof(entry.szPicture));
    entry.fShowTime = 1.0f;
    std::vector<uint8_t> info(sizeof(header) + sizeof(entry));
    std::memcpy(info.data(), &header, sizeof(header));
    std::memcpy(info.data() + sizeof(header), &entry, sizeof(entry));
    // Same one-picture layout as the archives of SetUp, under the name that the load-failure test
    // leaves absent.
    WriteTex("intro.tex", {{"info", info}, {"p1", orv::test::SolidPng(4, 4)}});

    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    ASSERT_EQ(ui->CreateImageSequence("intro.tex", 1, 0, 0), S_OK);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_IMAGE_SEQUENCE);
    app.SetElapsed(0.4f);
    for (int frame = 0; frame < 6 && ui->GetImageSequence(); ++frame) ui->Tick();
    EXPECT_EQ(ui->GetImageSequence(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    // No second sequence is involved here: running out of time alone must both restore the state
    // and send the follow-up.
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the tutorial skip went out and waits for its answer";
}
