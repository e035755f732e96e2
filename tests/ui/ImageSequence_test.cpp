// Numbered-picture caches and the timed slide show: loading once on demand, restoring once, the
// fade timing of an entry, skipping, the total duration, and "info" entries that promise more
// than they hold.
#include "ui/ImageCache.h"
#include "ui/ImageSequence.h"

#include "UiFixture.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/ScopedEnv.h"
#include "ui/UIImage.h"

#include <cstring>
#include <filesystem>

using orv::test::SolidPng;

namespace
{

// Writes small picture archives into a temporary content folder and runs the picture caches and
// the slide show on them. InfoEntry builds the bytes of the "info" entry, a header followed by its
// records, and WriteTex stores it beside the pictures it names. A sequence is then loaded, started
// and ticked with chosen time steps, and its colour, index and return values show where it stands.
// The tests invalidate device objects before a sequence or cache goes away.
struct ENTRY_SPEC
{
    const char* picture;
    // Both are seconds from the entry's start: with hold 1 and show 4 the picture begins to fade
    // out at about 4 s, not at 5.
    float hold, show;
};

// The announced count goes into the header as given, apart from the number of records written, so
// a test can promise more entries than the bytes hold.
std::vector<uint8_t> InfoEntry(int announced, int totalSeconds, std::initializer_list<ENTRY_SPEC> entries,
                               const char* sound1 = "", const char* sound2 = "")
{
    IMAGESEQUENCE_HEADER header{};
    header.nCount = announced;
    header.nTotalSeconds = totalSeconds;
    std::strncpy(header.szSound1, sound1, sizeof(header.szSound1));
    std::strncpy(header.szSound2, sound2, sizeof(header.szSound2));
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    for (const ENTRY_SPEC& spec : entries)
    {
        IMAGESEQUENCE_ENTRY entry{};
        // A name as long as the field leaves no terminator, which one test below relies on;
        // shorter names are padded with zeros.
        std::strncpy(entry.szPicture, spec.picture, sizeof(entry.szPicture));
        entry.fHold = spec.hold;
        entry.fShowTime = spec.show;
        // The record is copied as it lies in memory, so its layout is the format the sequence
        // reads.
        const auto* raw = reinterpret_cast<const uint8_t*>(&entry);
        bytes.insert(bytes.end(), raw, raw + sizeof(entry));
    }
    return bytes;
}

class SequenceTest : public orv::test::UiTest
{
protected:
    // The variable is set in the constructor, which runs before SetUp, and the inherited folder it
    // points to already exists by then.
    SequenceTest() : content("ORV_CONTENT_DIR", dir.path().c_str()) {}
    // Writes the archive into the texture folder of the content.
    void WriteTex(const char* name, const std::vector<orvpack::ArchiveEntry>& entries)
    {
        // An existing folder is no error, so one test can write several archives.
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        std::string error;
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / name).string(), entries, {}, error)) << error;
    }
    // Alpha is the top byte of the colour.
    int Alpha(const CUIImageSequence& sequence) { return static_cast<int>(sequence.GetColor() >> 24); }

    ScopedEnv content;
};

TEST_F(SequenceTest, CachesLoadEachPictureOnceAndRestoreOnce)
{
    WriteTex("charicon.tex", {{"0007", SolidPng(6, 5)}, {"0012", SolidPng(3, 3)}});
    CUIImageCache cache;
    EXPECT_EQ(cache.GetImage(7), nullptr) << "no archive yet";
    ASSERT_EQ(cache.LoadImages("charicon.tex"), 0);
    // The number becomes a four-digit name, so 7 finds "0007".
    CUIImage* first = cache.GetImage(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetImgWidth(), 6) << "restored at once";
    EXPECT_EQ(cache.GetImage(7), first);
    EXPECT_EQ(cache.GetImage(8), nullptr);
    // The failed request for 8 leaves nothing behind, and 12 is not counted although the archive
    // holds it, because it was not yet asked for.
    EXPECT_EQ(cache.GetImageCount(), 1u);

    cache.GetImage(12);
    // Compares the ids themselves, not their number, so a picture released and made anew would
    // show up as a change.
    auto textureIds = [&] {
        std::vector<orv::ResourceId> ids;
        for (const auto& [id, image] : device.backend->images) ids.push_back(id);
        return ids;
    };
    cache.RestoreDeviceObjects();
    const auto restoredOnce = textureIds();
    cache.RestoreDeviceObjects();
    EXPECT_EQ(textureIds(), restoredOnce) << "a second restore without an invalidation makes nothing again";
    cache.InvalidateDeviceObjects();
    // Two fewer: pictures 7 and 12.
    EXPECT_EQ(textureIds().size(), restoredOnce.size() - 2);
    cache.RestoreDeviceObjects();
    EXPECT_EQ(textureIds().size(), restoredOnce.size());
    cache.InvalidateDeviceObjects();
    cache.DeleteDeviceObjects();
    EXPECT_EQ(cache.GetImage(7), nullptr) << "the archive went with the pictures";

    CUIMapNameCache names;
    names.LoadImages("charicon.tex");
    EXPECT_NE(names.GetImage(12), nullptr);
    names.InvalidateDeviceObjects();
}

TEST_F(SequenceTest, EntryHoldsFadesInStaysAndFadesOutIntoTheNext)
{
    WriteTex("seq.tex", {{"info", InfoEntry(2, 60, {{"p1", 1.0f, 4.0f}, {"p2", 0.0f, 4.0f}})},
                         {"p1", SolidPng(8, 8)},
                         {"p2", SolidPng(9, 9)}});
    CUIImageSequence sequence;
    ASSERT_EQ(sequence.Load("seq.tex"), S_OK);
    ASSERT_EQ(sequence.Start(), S_OK);
    ASSERT_EQ(sequence.GetCurrentIndex(), 0);

    const float step = 0.125f; // exact in binary: no drift at the boundaries
    float t = 0.0f;
    auto runTo = [&](float until) {
        // The half step of margin keeps a rounding error from adding a tick at the boundary.
        while (t < until - step / 2)
        {
            ASSERT_EQ(sequence.Tick(step), 1) << t;
            t += step;
        }
    };
    runTo(1.0f);
    EXPECT_EQ(Alpha(sequence), 0) << "held";
    runTo(1.25f);
    EXPECT_GT(Alpha(sequence), 0);
    EXPECT_LT(Alpha(sequence), 255);
    runTo(2.25f);
    // Full alpha is reached at 1 + 0.75 = 1.75 s; the check at 2.25 s lies well behind it.
    EXPECT_EQ(Alpha(sequence), 255) << "full 0.75 s after the hold";
    runTo(4.0f);
    EXPECT_EQ(Alpha(sequence), 255);
    runTo(4.375f);
    EXPECT_LT(Alpha(sequence), 255) << "fading out";
    EXPECT_EQ(sequence.GetCurrentIndex(), 0);
    // The fade-out starts at 4 s and the next entry is due at 4.75 s, so 4.875 s is the first tick
    // past it. The new entry has no hold but still begins at alpha 0.
    runTo(4.875f);
    EXPECT_EQ(sequence.GetCurrentIndex(), 1) << "the next entry 0.75 s into the fade-out";
    EXPECT_EQ(Alpha(sequence), 0);
    ASSERT_NE(sequence.GetCurrentImage(), nullptr);
    EXPECT_EQ(sequence.GetCurrentImage()->GetImgWidth(), 9);

    Draws().clear();
    sequence.Render();
    EXPECT_EQ(Draws().size(), 1u);
    sequence.InvalidateDeviceObjects();
    sequence.Stop();
    EXPECT_EQ(sequence.GetCurrentImage(), nullptr);
}

TEST_F(SequenceTest, EscapeSkipsOnlyASkippableSequenceAndTheTotalDurationEndsIt)
{
    // Each entry would show for 100 s, so only a skip or the total of 10 s can end the run.
    WriteTex("seq.tex", {{"info", InfoEntry(2, 10, {{"p1", 0.0f, 100.0f}, {"p1", 0.0f, 100.0f}})},
                         {"p1", SolidPng(8, 8)}});
    for (int skippable : {0, 1})
    {
        CUIImageSequence sequence;
        sequence.SetParams(nullptr, 3, skippable);
        ASSERT_EQ(sequence.Load("seq.tex"), S_OK);
        ASSERT_EQ(sequence.Start(), S_OK);
        // The key is taken in both cases; only the next Tick tells whether it ended the sequence.
        EXPECT_EQ(sequence.OnKey(WM_KEYDOWN, VK_ESCAPE, 0), 1);
        EXPECT_EQ(sequence.Tick(0.5f), skippable ? 0 : 1) << skippable;
        sequence.InvalidateDeviceObjects();
    }

    CUIImageSequence timed;
    const int32_t pair[2] = {4, 9};
    timed.SetParams(pair, 1, 0);
    ASSERT_EQ(timed.Load("seq.tex"), S_OK);
    ASSERT_EQ(timed.Start(), S_OK);
    float t = 0.0f;
    // Ticks still return 1 at 10.25 and 10.75 s, and 11 s is the first to end it: a total of 10 is
    // passed by a whole second, not by a fraction.
    while (t < 10.75f)
    {
        ASSERT_EQ(timed.Tick(0.25f), 1) << t;
        t += 0.25f;
    }
    EXPECT_EQ(timed.Tick(0.25f), 0) << "11 s of running time passes the 10 s";
    // The pair handed to SetParams is still readable after the sequence has ended.
    EXPECT_EQ(timed.m_nFinishingData[1], 9);
    timed.InvalidateDeviceObjects();
}

TEST_F(SequenceTest, InfoCountIsBoundedByTheEntrysBytes)
{
    struct CASE
    {
        const char* name;
        std::vector<uint8_t> info;
        HRESULT load;
        size_t entries;
    } cases[] = {
        {"a.tex", InfoEntry(1000000, 10, {{"p1", 0.0f, 1.0f}, {"p1", 0.0f, 1.0f}}), S_OK, 2},
        {"b.tex", InfoEntry(-5, 10, {{"p1", 0.0f, 1.0f}}), S_OK, 0},
        {"c.tex", std::vector<uint8_t>(20, 0), E_FAIL, 0},
        {"d.tex", [] {
             // One missing byte makes the second record incomplete, so it is dropped and the first
             // stays.
             auto bytes = InfoEntry(2, 10, {{"p1", 0.0f, 1.0f}, {"p1", 0.0f, 1.0f}});
             bytes.pop_back(); // the second record is cut
             return bytes;
         }(), S_OK, 1},
    };
    for (const CASE& c : cases)
    {
        WriteTex(c.name, {{"info", c.info}, {"p1", SolidPng(4, 4)}});
        CUIImageSequence sequence;
        EXPECT_EQ(sequence.Load(c.name), c.load) << c.name;
        EXPECT_EQ(sequence.GetEntryCount(), c.entries) << c.name;
        // An info entry without usable records may load, as the count of -5 does, but cannot
        // start. The 20-byte one is too short for a header and fails at Load already.
        EXPECT_EQ(sequence.Start(), c.entries ? S_OK : E_FAIL) << c.name;
        sequence.InvalidateDeviceObjects();
    }

    // A picture name filling its whole field has no terminator: it is read to the field's end.
    WriteTex("full.tex", {{"info", InfoEntry(1, 10, {{"abcdefghijklmnop", 0.0f, 1.0f}})}});
    CUIImageSequence sequence;
    EXPECT_EQ(sequence.Load("full.tex"), S_OK);
    // A missing picture does not stop the start; the entry runs with no image.
    EXPECT_EQ(sequence.Start(), S_OK);
    EXPECT_EQ(sequence.GetCurrentImage(), nullptr) << "no such picture";
    CUIImageSequence missing;
    EXPECT_EQ(missing.Load("none.tex"), E_FAIL);
}

} // namespace
