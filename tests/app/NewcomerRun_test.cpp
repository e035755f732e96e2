// The README's local run as a newcomer plays it, through SDL's event queue alone: the select
// screen, a double click on the front pilot, a scout in view within twenty seconds (both scouts and
// the wingman on the radar, and still there later), the gun held on
// it until the server has it shot down (the rounds counted down on the HUD) and it falls, its box
// of ammunition lying in view and picked up in passing, then B, I and a double click on the box,
// which loads its rounds into the gun, and F9's game end, and the client leaves with 0.
#include "FieldPlay.h"
#include "app/WholeClientFixture.h"

#include "data/ItemStore.h"
#include "testserver/FieldWorld.h"
#include "windows/city/OptionWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "world/DropItem.h"
#include "world/MyGearInput.h"

#include <optional>

namespace
{
constexpr POINT kScreenMiddle{512, 384};
constexpr int kNewcomerStopBox = 83;
// Game time a rendered frame moves: a slow machine's 10 frames a second, so that the run's half
// minute of play costs few frames (a sanitizer build draws one in a tenth of a second).
constexpr int kNewcomerFrameMs = 100;

// Strong red, the scout's paint, around a point: the scout's model drawn there.
int RedPixelsAround(const FRAME_PICTURE& picture, int x, int y)
{
    int red = 0;
    for (int py = std::max(y - 12, 0); py < std::min<int>(y + 12, picture.height); ++py)
        for (int px = std::max(x - 30, 0); px < std::min<int>(x + 30, picture.width); ++px)
        {
            const uint32_t c = picture.At(px, py);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            red += r > 90 && g < r / 2 && b < r / 2;
        }
    return red;
}

// The box of ammunition a shot-down scout left, while the pilot can see it lying there.
const CDropItem* AmmunitionInView()
{
    if (!g_pScene || !g_pScene->m_pDropItems) return nullptr;
    for (CSceneNode* node = g_pScene->m_pDropItems->m_pChild; node; node = node->m_pNext)
    {
        const auto* item = static_cast<const CDropItem*>(node);
        if (item->m_nType == UNIT_TYPE_DROP_ITEM && item->m_nItemNum == int32_t(CFieldWorld::kAmmunitionBox) &&
            item->m_bOnScreen)
            return item;
    }
    return nullptr;
}

// The centre of the inventory cell that shows the picked-up box; {-1, -1} while none does.
POINT AmmunitionCell()
{
    const CItem* box = g_pItemStore ? g_pItemStore->FindItemByItemNumber(CFieldWorld::kAmmunitionBox) : nullptr;
    auto* items = dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
    const CInventoryWindow* inventory = items ? items->GetInventoryWindow() : nullptr;
    if (!box || !inventory) return {-1, -1};
    const POINT at = inventory->GetPosition();
    for (int cell = 0; cell < 60; ++cell)
    {
        const POINT centre{at.x + 51 + 32 * (cell % 10) + 15, at.y + 30 + 32 * (cell / 10) + 15};
        if (inventory->CellAt(centre) != cell) continue;
        if (const ITEM_SLOT* slot = items->GetInventorySlot(cell); slot && slot->pItem == box) return centre;
    }
    return {-1, -1};
}

COptionWindow* Options()
{
    return dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
}
} // namespace

TEST_F(WholeClient, TheReadmesLocalRunPlaysFromTheSelectScreenToTheGameEnd)
{
    size_t done = 0;
    uint32_t flyingSince = 0, scoutSeenAfter = 0, scoutDownAfter = 0;
    uint16_t scout = 0;
    int scoutPaint = 0, roundsBefore = -1, roundsAfter = -1, roundsReloaded = -1, radarAtFirst = 0, radarLater = 0;
    bool dropSeen = false;
    float scoutHeightAtDeath = 0.0f, scoutLowest = 0.0f;
    const auto gameMs = [&] { return GetTickCount() - flyingSince; };
    const auto scoutHeight = [&]
    {
        const auto it = g_pScene->m_Monsters.find(scout);
        return it == g_pScene->m_Monsters.end() ? std::optional<float>() : std::optional<float>(it->second->m_vPos.y);
    };
    const auto scoutDown = [&]
    {
        const auto it = g_pScene->m_Monsters.find(scout);
        return it == g_pScene->m_Monsters.end() || it->second->IsDeadState() == 1;
    };
    const int result = Play(
        {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick(kScreenMiddle); }),
         Until([&](CPictureApplication& app) { return FieldSettled(app); }),
         Do(
             [&](CPictureApplication&)
             {
                 FreezeGameTime(kNewcomerFrameMs);
                 flyingSince = GetTickCount();
                 hands.MoveTo(kScreenMiddle); // the pointer in the middle: the craft flies straight on
             }),
         // A scout comes into view, ahead where the gun aims.
         Until(
             [&](CPictureApplication&)
             {
                 const CMonsterUnit* seen = field_play::MonsterInView(1024, 768);
                 const bool aimable =
                     seen && std::abs(seen->m_nScreenX - 512) < 30 && std::abs(seen->m_nScreenY - 384) < 30;
                 if (aimable) scout = seen->GetClientIndex(), scoutSeenAfter = gameMs();
                 return aimable || gameMs() > 20000;
             }),
         Do([&](CPictureApplication&) { SnapNextFrame(); }),
         Until([&](CPictureApplication&) { return Snapped(); }),
         Do(
             [&](CPictureApplication&)
             {
                 if (const CMonsterUnit* seen = field_play::MonsterInView(1024, 768))
                     scoutPaint = RedPixelsAround(Snap(), seen->m_nScreenX, seen->m_nScreenY);
                 radarAtFirst = field_play::RadarContacts();
                 roundsBefore = field_play::GunRounds();
                 hands.HoldButton(kScreenMiddle);
             }),
         // The gun held on it until the server has it shot down.
         Until([&](CPictureApplication&) { return scout == 0 || scoutDown() || gameMs() > 40000; }),
         Do(
             [&](CPictureApplication&)
             {
                 scoutDownAfter = gameMs();
                 scoutHeightAtDeath = scoutLowest = scoutHeight().value_or(0.0f);
                 hands.ReleaseButton(kScreenMiddle);
             }),
         // Its box of ammunition lies ahead, and the craft takes it in passing.
         Until(
             [&](CPictureApplication&)
             {
                 scoutLowest = std::min(scoutLowest, scoutHeight().value_or(scoutLowest));
                 return (dropSeen = AmmunitionInView() != nullptr) || gameMs() > 50000;
             }),
         Until(
             [&](CPictureApplication&)
             {
                 scoutLowest = std::min(scoutLowest, scoutHeight().value_or(scoutLowest));
                 return (g_pItemStore && g_pItemStore->FindItemByItemNumber(CFieldWorld::kAmmunitionBox)) ||
                        gameMs() > 60000;
             }),
         // Landing in the sample city belongs here once the sample content has its city map.
         // B asks whether to stop; yes frees the pointer from the steering, and F9 opens the options.
         Do(
             [&](CPictureApplication&)
             {
                 roundsAfter = field_play::GunRounds();
                 radarLater = field_play::RadarContacts();
                 hands.Press("B");
             }),
         Until([&](CPictureApplication&) { return field_play::BoxButton(kNewcomerStopBox).x >= 0; }),
         Do([&](CPictureApplication&) { hands.Click(field_play::BoxButton(kNewcomerStopBox)); }),
         Until([&](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
         // I opens the item window; a double click on the box loads its rounds into the gun.
         Do([&](CPictureApplication&) { hands.Press("I"); }),
         Until([&](CPictureApplication&) { return AmmunitionCell().x >= 0; }),
         Do([&](CPictureApplication&) { hands.DoubleClick(AmmunitionCell()); }),
         Until([&](CPictureApplication&) { return field_play::GunRounds() > roundsAfter || gameMs() > 90000; }),
         Do(
             [&](CPictureApplication&)
             {
                 roundsReloaded = field_play::GunRounds();
                 hands.Press("F9");
             }),
         Until([&](CPictureApplication&) { return Options() && Options()->IsShown(); }),
         Do(
             [&](CPictureApplication&) {
                 hands.Click({Options()->GetX() + 338, Options()->GetY() + 656});
             }),
         // The countdown runs out, the craft flies off, the server confirms the game end and the
         // client ends itself.
         Until([&](CPictureApplication&) { return false; })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0) << "stopped at step " << done;
    EXPECT_NE(scout, 0) << "no scout came into view within 20 s of game time";
    EXPECT_LE(scoutSeenAfter, 20000u);
    EXPECT_EQ(radarAtFirst, 3) << "the radar shows both scouts and the wingman";
    EXPECT_EQ(radarLater, 2) << "the wingman and the other scout stay on it";
    EXPECT_GT(scoutPaint, 150) << "the scout is drawn as its model";
    EXPECT_LE(scoutDownAfter, 40000u) << "the scout was not shot down";
    EXPECT_LT(roundsAfter, roundsBefore) << "the HUD's rounds count down";
    EXPECT_EQ(roundsAfter, 500 - int(Bodies(T_FC_BATTLE_ATTACK).size()));
    EXPECT_LT(scoutLowest, scoutHeightAtDeath - 10.0f) << "the shot-down scout falls";
    EXPECT_TRUE(dropSeen) << "the scout's ammunition lies in view";
    EXPECT_EQ(Bodies(T_FC_ITEM_GET_ITEM).size(), 1u);
    EXPECT_EQ(roundsReloaded, std::min(roundsAfter + CFieldWorld::kAmmunitionPerBox, CFieldWorld::kGunMagazine))
        << "the box's rounds in the gun";
    EXPECT_EQ(Bodies(T_FC_ITEM_USE_ITEM).size(), 1u);
    EXPECT_EQ(Bodies(T_FC_CHARACTER_GAMEEND).size(), 1u);
}
