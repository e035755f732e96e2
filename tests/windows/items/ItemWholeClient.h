#pragma once
// The item windows as a player meets them in the whole client: the steps that bring a pilot into
// the field with the pointer free and the item window open, and where its parts are on screen.

#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "interface/MessageBox.h"
#include "windows/FlowInput.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <string>
#include <vector>

namespace item_client
{
// The login flow numbers the first pilot's items from its character number << 16, in the order it
// lists them: armour, engine, gun, radar, money, cards, launcher, coins, potions.
constexpr uint64_t kAsterItems = uint64_t{1001} << 16;
constexpr uint64_t kCards = kAsterItems + 6, kLauncher = kAsterItems + 7, kPotions = kAsterItems + 9;
constexpr uint32_t kClientLauncherItem = 7006000;
// The open country of the sample content, out of the cities' map numbers.
constexpr uint16_t kOutskirtsMap = 3001;

// The text of the open box of that type; empty while none is open.
inline std::string BoxText(int type)
{
    std::string text;
    if (IMessageBoxes* boxes = flow_input::Boxes(); boxes && boxes->HasBox(type))
        boxes->ForEachBox(type, [&](CMessageBox& box) { text = box.m_szText; });
    return text;
}

// The chat window holds a line with this text.
inline bool ChatShows(const std::string& text)
{
    if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
        for (size_t i = 0; i < chat->GetLineCount(); ++i)
            if (chat->GetLine(i).text.find(text) != std::string::npos) return true;
    return false;
}

// The centre of the inventory cell that shows the item; {-1, -1} while none does.
inline POINT CellOf(uint64_t unique)
{
    CItemWindow* items = flow_input::Items();
    return items ? flow_input::InventoryCellOf(*items, unique) : POINT{-1, -1};
}

// The inventory's point at an offset from its corner.
inline POINT InventoryAt(int x, int y)
{
    CItemWindow* items = flow_input::Items();
    const POINT corner = items && items->GetInventoryWindow() ? items->GetInventoryWindow()->GetPosition() : POINT{0, 0};
    return {corner.x + x, corner.y + y};
}
} // namespace item_client

// The whole client whose pilots wait on a map of their own choosing, or at a sample building.
class ItemWholeClient : public WholeClient
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun(Options());
        unsetenv("ORV_DEVICE");
    }
    // Where the login flow's pilots wait and land.
    virtual TEST_SERVER_OPTIONS Options() const { return {}; }

    // The front pilot flies, the stop question frees the pointer, and I opens the item window.
    std::vector<Step> IntoTheFieldWithTheItemsOpen()
    {
        using namespace item_client;
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do(
                    [this](CPictureApplication&) {
                        hands.DoubleClick({512, 384});
                    }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do(
                    [this](CPictureApplication&)
                    {
                        FreezeGameTime();
                        hands.Press("B");
                    }),
                Until([](CPictureApplication&) { return BoxButton(kStopQuestionBox).x >= 0; }),
                Do([this](CPictureApplication&) { hands.Click(BoxButton(kStopQuestionBox)); }),
                Until([](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
                Do([this](CPictureApplication&) { hands.Press("I"); }),
                Until([](CPictureApplication&) { return CellOf(kLauncher).x >= 0; })};
    }

    // The steps of a flow, one list after another.
    static std::vector<Step> Then(std::vector<Step> first, std::vector<Step> next)
    {
        for (Step& step : next) first.push_back(std::move(step));
        return first;
    }
};
