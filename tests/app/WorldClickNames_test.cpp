// A name box open in the field takes the name of the pilot a player clicks in the world: the
// formation's and the guild's invitations, the trade and the boxes of another craft's cards pick
// the same way, and a hidden craft is never picked. The whole client against the local run's
// server, whose wingman flies beside the pilot; the clicks go through SDL's event queue.
#include "app/WholeClientFixture.h"

#include "world/OtherGear.h"
#include "world/Scene.h"

#include <string>
#include <vector>

namespace
{
constexpr uint16_t kClickedWingman = 0x0150;

COtherGear* ClickedWingman()
{
    if (!g_pScene) return nullptr;
    const auto found = g_pScene->m_OtherGears.find(kClickedWingman);
    return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
}

// The wingman drawn in front of the camera inside the screen, above the bar at its bottom and away
// from the box, which stands in the top left corner.
bool WingmanClickable(int width, int height)
{
    const COtherGear* wingman = ClickedWingman();
    if (!wingman || wingman->m_nScreenZ <= 0) return false;
    const int x = wingman->m_nScreenX, y = wingman->m_nScreenY;
    const bool onBox = x < 260 && y < 180;
    return x > 10 && x < width - 10 && y > 10 && y < height - 160 && !onBox;
}

IMessageBoxes* Boxes()
{
    return faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
}

std::string BoxInput(int type)
{
    std::string input = "(no box)";
    if (IMessageBoxes* boxes = Boxes())
        boxes->ForEachBox(type, [&](CMessageBox& box) { input = box.m_szInput; });
    return input;
}
} // namespace

class WorldClickNames : public WholeClient
{
};

TEST_F(WorldClickNames, ANameBoxTakesTheClickedPilotsNameButNeverAHiddenOnes)
{
    struct ROW
    {
        int type;
        bool shown;
        std::string input;
    };
    std::vector<ROW> rows;
    for (int type : {7, 11, 17, 31, 42})
        for (bool shown : {true, false}) rows.push_back({type, shown, ""});
    std::vector<Step> steps = EnterFieldWithFreePointer();
    // The wingman comes with the server's answer to the pilot's first move report, which a loaded
    // machine may send only after the pointer is free.
    Append(steps, {Until([](CPictureApplication&) { return ClickedWingman() != nullptr; })});
    for (ROW& row : rows)
        Append(steps,
               {Do(
                    [&row](CPictureApplication&)
                    {
                        ClickedWingman()->m_bShown = row.shown ? 1 : 0;
                        Boxes()->AddMessageBox("name", row.type);
                        // Out of the way of the wingman, as a player drags it.
                        Boxes()->ForEachBox(row.type, [](CMessageBox& box) { box.m_nX = box.m_nY = 0; });
                    }),
                Until([this](CPictureApplication&) { return WingmanClickable(screenWidth, screenHeight); }),
                Do([this](CPictureApplication&)
                   { hands.Click({ClickedWingman()->m_nScreenX, ClickedWingman()->m_nScreenY}); }),
                Frames(2), Do(
                               [&row](CPictureApplication&)
                               {
                                   row.input = BoxInput(row.type);
                                   ClickedWingman()->m_bShown = 1;
                                   Boxes()->CloseBox(row.type);
                               })});
    size_t done = 0;
    SetDeadline(std::chrono::seconds(120));
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (const ROW& row : rows)
        EXPECT_EQ(row.input, row.shown ? "Wingman_" : "_") << "box " << row.type << (row.shown ? "" : ", hidden");
}
