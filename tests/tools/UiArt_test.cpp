// The sample content's ui pictures: the names the select screen and the shared controls
// look up, decodable at their sizes, with buttons that differ by state and cursors that let the
// screen show through.
#include "support/SharedSampleContent.h"

#include "data/GameData.h"
#include "platform/Image.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>
#include <utility>

namespace
{

bool Decode(const CGameDataEntry* entry, orv::Image& image)
{
    return entry && orv::DecodeImage({reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()}, image);
}

// A8R8G8B8: the bytes B, G, R, A.
uint32_t Pixel(const orv::Image& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.levels[0].data() + (static_cast<size_t>(y) * image.info.width + x) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

TEST(UiArt, SampleContentShipsThePicturesTheWindowsLookUp)
{
    ScratchDir scratch;
    std::string error;
    ASSERT_TRUE(CopySampleContent(scratch.path().string(), error)) << error;
    CGameData select, ui;
    ASSERT_EQ(select.SetFile((scratch.path() / "Res-Tex" / "select.tex").c_str(), 0, nullptr, 0, 1), 1);
    ASSERT_EQ(ui.SetFile((scratch.path() / "Res-Tex" / "interface.tex").c_str(), 0, nullptr, 0, 1), 1);

    struct CASE
    {
        CGameData* archive;
        const char* name;
        uint32_t width, height;
    } cases[] = {
        {&select, "selback", 750, 148}, {&select, "selbtn41", 54, 23}, {&select, "selHP", 126, 11},
        {&select, "crebtn30", 28, 36},  {&select, "rq_ent", 255, 35},  {&select, "sel_bal9", 14, 12},
        {&select, "shmcan03", 35, 16},  {&select, "toimg8", 32, 32},   {&select, "arrow2", 32, 32},
        {&select, "M", 256, 256},       {&ui, "e_sel", 2, 14},  {&ui, "c_scrlb", 12, 20},
        {&ui, "scrline2", 8, 3}, {&ui, "stbk", 16, 16},
    };
    for (const CASE& c : cases)
    {
        orv::Image image;
        ASSERT_TRUE(Decode(c.archive->Find(c.name), image)) << c.name;
        EXPECT_EQ(image.info.width, c.width) << c.name;
        EXPECT_EQ(image.info.height, c.height) << c.name;
    }

    orv::Image over, pressed, cursor;
    ASSERT_TRUE(Decode(select.Find("selbtn20"), over));
    ASSERT_TRUE(Decode(select.Find("selbtn21"), pressed));
    EXPECT_NE(Pixel(over, 10, 10), Pixel(pressed, 10, 10)) << "the states look apart";
    ASSERT_TRUE(Decode(select.Find("arrow1"), cursor));
    EXPECT_EQ(Pixel(cursor, 0, 0) >> 24, 255u) << "the hot spot is drawn";
    EXPECT_EQ(Pixel(cursor, 31, 0) >> 24, 0u) << "beside the arrow the screen shows";
}

// Pictures several families' windows draw: one family makes each, at the size its windows expect.
// The create button is laid out and hit-tested 65 x 19 beside 65 x 19 neighbours in the city's arena
// row and the community windows; the lock marks tell locked rooms, formations and arena teams from
// open ones, which a second family's grey pair had hidden.
TEST(UiArt, OneFamilyMakesEachPictureAtTheSizeItsWindowsExpect)
{
    // A PNG's width and height: big-endian words at bytes 16 and 20.
    const auto size = [](const std::vector<uint8_t>& png)
    {
        const auto word = [&](size_t at)
        { return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3]; };
        return png.size() >= 24 ? std::pair{word(16), word(20)} : std::pair{0u, 0u};
    };
    // The shop's buy and cancel buttons hit 35 x 16 and the voice panel sets OK and cancel 41 apart;
    // the shop's rows hit 253 x 36 and its arrow ends 11 x 12; the storage mark covers a 32-pixel icon.
    const std::map<std::string, std::pair<uint32_t, uint32_t>> expected = {
        {"createb0", {65, 19}}, {"createb1", {65, 19}},  {"createb2", {65, 19}},  {"createb3", {65, 19}},
        {"lock0", {14, 14}},    {"lock1", {14, 14}},     {"shlaok00", {35, 16}},  {"shlaok03", {35, 16}},
        {"shmcan00", {35, 16}}, {"shmcan03", {35, 16}},  {"sauok0", {35, 16}},    {"auslot", {253, 36}},
        {"slosel", {253, 36}},  {"c_scrlbt", {11, 12}},  {"c_scrlb", {12, 20}},   {"selicon", {32, 32}},
    };
    std::map<std::string, std::vector<std::pair<uint32_t, uint32_t>>> made;
    for (const auto& family : uiart::BuildInterfaceArtFamilies())
        for (const orvpack::ArchiveEntry& entry : family) made[entry.name].push_back(size(entry.data));
    for (const auto& [name, sizes] : made) EXPECT_EQ(sizes.size(), 1u) << name << " is made by several families";
    for (const auto& [name, wanted] : expected) EXPECT_EQ(made[name], std::vector{wanted}) << name;

    // The select screen's own archive: its buttons' pictures are as large as the areas the
    // panels hit-test (the start button 52 x 36; the creation's create and cancel 77 x 36, its face
    // buttons 28 x 36; the tutorial choice's 62 x 36), its panels as wide as they are centred.
    const std::map<std::string, std::pair<uint32_t, uint32_t>> selectExpected = {
        {"selbtn00", {54, 23}}, {"selbtn21", {52, 36}}, {"crebtn01", {77, 36}}, {"crebtn30", {28, 36}},
        {"st_dflt", {62, 36}},  {"skip_psh", {62, 36}}, {"creback", {640, 148}}, {"INTRO", {496, 170}},
        {"Appnor", {36, 16}},   {"shlaok03", {35, 16}}, {"seltitle", {294, 26}}, {"selfoc2", {176, 18}},
    };
    std::map<std::string, std::vector<std::pair<uint32_t, uint32_t>>> selectMade;
    for (const orvpack::ArchiveEntry& entry : uiart::BuildSelectArt()) selectMade[entry.name].push_back(size(entry.data));
    for (const auto& [name, sizes] : selectMade) EXPECT_EQ(sizes.size(), 1u) << name << " is made twice for the select screen";
    for (const auto& [name, wanted] : selectExpected) EXPECT_EQ(selectMade[name], std::vector{wanted}) << name;
}

// A button's four looks told apart, each with its words: light on the normal, pointed-at and
// pressed faces (the pressed words one pixel lower), grey on the disabled face.
TEST(UiArt, CaptionedButtonsShowTheirWordsInEveryState)
{
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (orvpack::ArchiveEntry& entry : uiart::BuildSelectArt()) pictures["select:" + entry.name] = std::move(entry.data);
    for (orvpack::ArchiveEntry& entry : uiart::BuildInterfaceArt()) pictures[entry.name] = std::move(entry.data);
    struct BUTTON
    {
        const char* normal;
        const char* over;
        const char* pressed;
        const char* disabled;
    } buttons[] = {
        {"sok3", "sok0", "sok1", "sok2"},
        {"glcan03", "glcan00", "glcan01", "glcan02"},
        {"select:Appnor", "select:Appover", "select:Apppush", "select:Appdis"},
        {"select:shmcan00", "select:shmcan03", "select:shmcan01", "select:shmcan02"},
        {"uopbtn3", "uopbtn0", "uopbtn1", "uopbtn2"},
    };
    const auto decode = [&](const std::string& name)
    {
        orv::Image image;
        const std::vector<uint8_t>& png = pictures[name];
        EXPECT_TRUE(orv::DecodeImage({png.data(), png.size()}, image)) << name;
        return image;
    };
    // Pixels light in every channel (the words), and pixels of a middle grey (disabled words).
    const auto count = [](const orv::Image& image, uint32_t low, uint32_t high)
    {
        int n = 0;
        for (uint32_t y = 0; y < image.info.height; ++y)
            for (uint32_t x = 0; x < image.info.width; ++x)
            {
                const uint32_t c = Pixel(image, x, y);
                bool in = true;
                for (int shift : {0, 8, 16}) in = in && ((c >> shift) & 0xFF) >= low && ((c >> shift) & 0xFF) <= high;
                n += in;
            }
        return n;
    };
    for (const BUTTON& button : buttons)
    {
        SCOPED_TRACE(button.normal);
        const orv::Image looks[4] = {decode(button.normal), decode(button.over), decode(button.pressed), decode(button.disabled)};
        for (int look = 0; look < 3; ++look) EXPECT_GT(count(looks[look], 0xB0, 0xFF), 8) << "words in look " << look;
        EXPECT_EQ(count(looks[3], 0xB0, 0xFF), 0) << "no light words when disabled";
        EXPECT_GT(count(looks[3], 0x70, 0xAF), 8) << "grey words when disabled";
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_NE(looks[a].levels[0], looks[b].levels[0]) << "looks " << a << " and " << b;
    }
}

// The menu bar's five buttons read as the windows they open: the inventory, the character
// information, the community, the mission master and the options; each look of a button is the
// shared button drawn with those words.
TEST(UiArt, EachMenuButtonNamesTheWindowItOpens)
{
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (orvpack::ArchiveEntry& entry : uiart::BuildInterfaceArt()) pictures[entry.name] = std::move(entry.data);
    const char* const words[5] = {"道具", "角色", "社区", "任务", "选项"};
    EXPECT_STREQ(words[3], uiart::MISSION_MASTER_TITLE) << "the mission master's title";
    for (int button = 0; button < 5; ++button)
        for (int look = 0; look < 4; ++look)
        {
            const std::string name = "mnbtn" + std::to_string(button) + std::to_string(look);
            const uiart::ART worded{"", 1, 1, 47, 18, uiart::Style::Button, uiart::ART_BUTTON, look, words[button]};
            EXPECT_EQ(pictures[name], uiart::DrawArt(worded, look)) << name << " reads " << words[button];
        }
}

} // namespace

// The announcer's talk panel shows a face where its picture stands (the mission-complete notice
// among others): a head with skin and eyes over the uniform of the pilot's nation, in both modes.
TEST(UiArt, TheTalkPanelsFacesShowTheAnnouncerInHerNationsUniform)
{
    ScratchDir scratch;
    std::string error;
    ASSERT_TRUE(CopySampleContent(scratch.path().string(), error)) << error;
    CGameData ui;
    ASSERT_EQ(ui.SetFile((scratch.path() / "Res-Tex" / "interface.tex").c_str(), 0, nullptr, 0, 1), 1);
    const struct
    {
        const char* name;
        uint32_t uniform;
    } faces[] = {{"opsnpcvcu1", uiart::OPERATOR_ART_UNIFORM_BCU},
                 {"opsnpcvcu2", uiart::OPERATOR_ART_UNIFORM_BCU},
                 {"opsnpcani1", uiart::OPERATOR_ART_UNIFORM_ANI},
                 {"opsnpcani2", uiart::OPERATOR_ART_UNIFORM_ANI}};
    for (const auto& face : faces)
    {
        SCOPED_TRACE(face.name);
        orv::Image image;
        ASSERT_TRUE(Decode(ui.Find(face.name), image));
        ASSERT_EQ(image.info.width, 140u);
        ASSERT_EQ(image.info.height, 160u);
        EXPECT_EQ(Pixel(image, 85, 70) & 0xFFFFFF, 0xEAC6A8u) << "skin on the cheek";
        EXPECT_EQ(Pixel(image, 70, 150) & 0xFFFFFF, face.uniform) << "the uniform below it";
        std::map<uint32_t, int> colours;
        for (uint32_t y = 0; y < image.info.height; ++y)
            for (uint32_t x = 0; x < image.info.width; ++x) ++colours[Pixel(image, x, y)];
        EXPECT_GT(colours.size(), 8u) << "a picture, not a plain square";
    }
}
