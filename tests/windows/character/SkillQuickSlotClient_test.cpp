// The pilot's skill in the whole client: the character window's skill page shows it with its icon,
// the pointer carries it from there to a quick slot, and its number key then uses it, which the
// field server hears.
#include "windows/items/ItemWholeClient.h"

#include "faces/CharacterWindows.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "testserver/LoginFlow.h"
#include "windows/character/CharacterInfoWindow.h"

#include <cmath>

namespace
{
constexpr uint32_t kSkillClientPilot = 1001;

// Out in the open country: the city maps take no skills but the shops'.
class SkillQuickSlotClient : public ItemWholeClient
{
protected:
    TEST_SERVER_OPTIONS Options() const override
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsMap = item_client::kOutskirtsMap;
        return options;
    }
};

// The skill's icon colour as the sample content paints it (0x3080C0), however far the screen's
// fade-in has brightened it.
bool SkillClientIconColour(uint32_t pixel)
{
    const double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF, k = b / 192.0;
    return k > 0.3 && std::abs(r - 48 * k) <= 8 && std::abs(g - 128 * k) <= 8;
}

CCharacterInfoWindow* SkillClientWindow()
{
    return dynamic_cast<CCharacterInfoWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>());
}

// A point of the character window, from its corner.
POINT SkillClientAt(int x, int y)
{
    const CCharacterInfoWindow* window = SkillClientWindow();
    const POINT origin = window ? window->GetOrigin() : POINT{0, 0};
    return {origin.x + x, origin.y + y};
}

int32_t SkillClientSlot(int slot)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->GetQuickSlotItem(0, slot) : -1;
}
} // namespace

TEST_F(SkillQuickSlotClient, ASkillDraggedFromTheSkillPageIsUsedFromItsQuickSlot)
{
    // The skill 7811011 sits in column 1, row 0 of the page: its cell from (144, 217), its icon at
    // (145, 218). Quick slot 4 of the bar at 1024 x 768 spans x 481 .. 511, y 734 .. 764.
    const POINT slot4{353 + 32 * 4 + 16, 748};
    size_t done = 0;
    FRAME_PICTURE page;
    POINT icon{};
    int32_t slotted = 0;
    std::vector<Step> steps = Then(
        IntoTheFieldWithTheItemsOpen(),
        {Do([this](CPictureApplication&) { hands.Press("V"); }),
         Until([](CPictureApplication&) { return SkillClientWindow() && SkillClientWindow()->IsShow(); }),
         // The page tab "skills", right of "status".
         Do([this](CPictureApplication&) { hands.Click(SkillClientAt(140, 166)); }),
         Until(
             [](CPictureApplication&)
             {
                 const CCharacterInfoWindow* window = SkillClientWindow();
                 return window->GetPage() == CCharacterInfoWindow::PAGE_SKILL &&
                        window->GetSkillPageSlot(10).pSkill != nullptr;
             }),
         Frames(2),
         Do(
             [&](CPictureApplication&)
             {
                 icon = SkillClientAt(145 + 3, 218 + 3);
                 SnapNextFrame();
             }),
         Until(
             [&](CPictureApplication&)
             {
                 if (!Snapped()) return false;
                 page = Snap();
                 return true;
             }),
         Do([&](CPictureApplication&) { hands.Drag(SkillClientAt(144 + 15, 217 + 15), slot4); }),
         Until([](CPictureApplication&) { return SkillClientSlot(4) == CLoginFlow::kPilotSkill; }),
         Frames(2),
         Do(
             [&](CPictureApplication&)
             {
                 slotted = SkillClientSlot(4);
                 hands.Hold("5");
             }),
         Until([this](CPictureApplication&) { return !Bodies(T_FC_SKILL_USE_SKILL).empty(); }),
         Do([this](CPictureApplication&) { hands.Release("5"); })});
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SkillClientIconColour(page.At(icon.x, icon.y))) << std::hex << page.At(icon.x, icon.y);
    EXPECT_EQ(slotted, CLoginFlow::kPilotSkill) << "the skill stays in its slot";
    const auto uses = Bodies(T_FC_SKILL_USE_SKILL);
    ASSERT_FALSE(uses.empty());
    orv::ByteReader use(uses.front().data(), uses.front().size());
    EXPECT_EQ(use.read<uint64_t>(), CLoginFlow::PilotSkillUnique(kSkillClientPilot));
    EXPECT_EQ(use.read<int32_t>(), CLoginFlow::kPilotSkill);
}
