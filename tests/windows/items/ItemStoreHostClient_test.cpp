// The item store's neighbours in the running client: items the server hands the flying pilot reach
// the craft, the game screen and the server through the application's own host. An armour put on
// reports its craft model's checksum; an item that completes a quest in progress shows the centre
// notice.
#include "windows/items/ItemWholeClient.h"

#include "core/Sha256.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/QuestManager.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <cstdio>
#include <cstring>

namespace
{
// An armour the first pilot does not hold.
constexpr uint32_t kHeavyArmour = 7002100;
// The login flow's item list uses offsets up to +9, so +40 cannot collide with an item the pilot
// already holds.
constexpr uint64_t kHeavyArmourUnique = item_client::kAsterItems + 40;
// Must equal the number in the quest text that the second test compiles, since the running quest
// is matched to it by that number.
constexpr int32_t kArmourQuest = 90;

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string hex;
    for (uint8_t byte : bytes)
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        hex += pair;
    }
    return hex;
}

// The server puts the armour into the inventory's first free place.
std::string InsertHeavyArmour()
{
    // The braces zero the record, so fields left unset below go out as zeros.
    ITEM_INSTANCE record{};
    record.Kind = 16;
    record.UniqueNumber = kHeavyArmourUnique;
    record.ItemNum = kHeavyArmour;
    record.CurrentCount = 1;
    // 99 is no cell of the grid, whose first cell holds place 100, so the record itself names no
    // place.
    record.ItemWindowIndex = 99;
    // Eight zero bytes stand before the record. Only its first ITEM_INSTANCE_WIRE_SIZE bytes
    // follow, so the structure must begin with exactly the layout that is sent.
    std::vector<uint8_t> body(8, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    body.insert(body.end(), bytes, bytes + ITEM_INSTANCE_WIRE_SIZE);
    // The closing line break lets steps be joined with +, as the first test does with the insert
    // and the answer.
    return "send field T_FC_STORE_INSERT_ITEM " + Hex(body) + "\n";
}

// The server's answer to the armour dragged onto the armour slot: it is worn, the old one goes to
// the inventory place it left.
std::string PutOnHeavyArmour(uint64_t oldArmour, int32_t freedPlace)
{
    orv::ByteWriter body;
    // Two halves of 8 + 4 + 1 + 3 = 16 bytes: the new armour goes to place 5 with the byte 1, then
    // the old one to the freed place with 0.
    body.write(kHeavyArmourUnique).write(int32_t{5}).write(uint8_t{1}).pad(3);
    body.write(oldArmour).write(freedPlace).write(uint8_t{0}).pad(3);
    return "send field T_FC_ITEM_CHANGE_WINDOW_POSITION_OK " + Hex(body.release()) + "\n";
}

// The checksum report the server received for that item; empty when none came.
std::vector<uint8_t> ChecksumOf(const std::vector<std::vector<uint8_t>>& reports, uint32_t itemNumber)
{
    for (const std::vector<uint8_t>& report : reports)
    {
        orv::ByteReader reader(report);
        // A report begins with its item number. The ok() check rejects one too short to hold it,
        // and the first match wins.
        if (reader.read<uint32_t>() == itemNumber && reader.ok()) return report;
    }
    return {};
}
} // namespace

// Unlike the base's longer flow, these steps leave the item window closed and the craft flying, so
// items arrive by server messages alone.
class ItemStoreHostClient : public ItemWholeClient
{
protected:
    std::vector<Step> IntoTheField()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([this](CPictureApplication&) { FreezeGameTime(); })};
    }
    void Send(const std::string& steps)
    {
        // A step the script refuses fails here with its reason, instead of showing up only as a
        // timeout later.
        std::string error;
        EXPECT_TRUE(server->AddSteps(steps, error)) << error;
    }
};

TEST_F(ItemStoreHostClient, AnArmourPutOnReportsTheCraftModelsChecksum)
{
    size_t done = 0;
    int32_t modelNumber = 0;
    const int result = Play(
        Then(IntoTheField(),
             {Do(
                  [this](CPictureApplication&)
                  {
                      // A failed ASSERT leaves only this lambda: nothing is sent, and Play goes on
                      // to the wait for the report.
                      const CItem* worn = g_pItemStore->GetItemAtPosition(5);
                      ASSERT_NE(worn, nullptr) << "the pilot starts in its armour";
                      // Asked before anything is sent: the new armour is to land in this place and
                      // leave it again, which frees it for the old one.
                      const int32_t freePlace = g_pItemStore->GetFirstFreeInventoryPosition();
                      // The insert goes first because the answer names the armour by a unique
                      // number the client must already hold.
                      Send(InsertHeavyArmour() + PutOnHeavyArmour(worn->UniqueNumber, freePlace));
                  }),
              Until([this](CPictureApplication&)
                    { return !ChecksumOf(Bodies(T_FC_INFO_CHECK_RESOBJ_CHECKSUM), kHeavyArmour).empty(); }),
              Do([&](CPictureApplication&) { modelNumber = g_pMyGear->m_nModelNumber; })}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty()) << "the craft's model file is there";

    char name[16];
    // Eight digits, ".obj" and the terminator take 13 of the 16 bytes; 6332800 would give
    // "06332800.obj".
    std::snprintf(name, sizeof(name), "%08d.obj", modelNumber);
    std::string path;
    ASSERT_EQ(GetResourcePath(path, IDS_FOLDER_OBJ, name), 1);
    uint8_t digest[32];
    uint32_t size = 0;
    // The expected size and digest come from the file on disk, independently of what the client
    // reported.
    ASSERT_EQ(GetFileSha256(digest, &size, path.c_str()), 1) << path;
    orv::ByteWriter expected;
    // The body is 4 + 30 + 2 + 4 + 32 = 72 bytes; the two bytes of padding put the size at offset
    // 36.
    expected.write(kHeavyArmour).writeFixedString(name, 30).pad(2).write(size).writeBytes(digest, sizeof(digest));
    EXPECT_EQ(ChecksumOf(Bodies(T_FC_INFO_CHECK_RESOBJ_CHECKSUM), kHeavyArmour), expected.release())
        << "the armour's number, the craft model's file name, its size and its digest";
}

TEST_F(ItemStoreHostClient, AnItemThatCompletesTheQuestInProgressShowsTheCentreNotice)
{
    size_t done = 0;
    // Both start at values that fail the checks below, so a flow that stops early cannot pass: 0
    // is the completion notice's own image.
    int shownBefore = 0, shownAfter = -1;
    const int result = Play(
        Then(IntoTheField(),
             {Do(
                  [&](CPictureApplication&)
                  {
                      // The first text stands for the shared definitions, the second is the quest.
                      // It asks for one piece of 7002100, the number in kHeavyArmour.
                      g_pQuestManager->CompileQuestTexts(
                          {"# no shared definitions\n",
                           "quest(90) { BASIC_INFO { QUEST_INDEX = 90; QUEST_NAME = '运送装甲'; QUEST_KIND = 0; };\n"
                           "  COMPLETION_REQ { C_REQ_ITEM = 7002100 (1); }; };\n"});
                      // The quest has to be running before the armour is sent, because it is the
                      // item's arrival that completes it.
                      CHARACTER_QUEST running{};
                      running.QuestIndex = kArmourQuest;
                      running.QuestState = QUEST_STATE_IN_PROGRESS;
                      g_pQuestManager->AddCharacterQuest(running);
                      shownBefore = faces::Hud()->GetCenterNoticeImage();
                      Send(InsertHeavyArmour());
                  }),
              Until([](CPictureApplication&) { return g_pItemStore->FindItemByUID(kHeavyArmourUnique) != nullptr; }),
              Frames(2),
              Do([&](CPictureApplication&) { shownAfter = faces::Hud()->GetCenterNoticeImage(); })}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_NE(shownBefore, 0) << "no notice before the armour came";
    EXPECT_EQ(shownAfter, 0) << "the quest's completion notice";
}
