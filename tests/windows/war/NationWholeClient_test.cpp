// The nation building as its leader works it in a local run: the pilot lands at the sample nation
// building, reads the nation's notice by wheel and thumb, writes a new one with the input method
// and applies it, joins the leader election with a pledge and browses the candidates, and opens the
// war pages. Everything goes through SDL's event queue; every request is read back from the
// server's log.
#include "app/WholeClientFixture.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "testserver/NationAnswers.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"
#include "windows/war/WarDeclarationWindow.h"
#include "windows/war/nation/NationWindow.h"
#include "world/MyGear.h"

#include <cstring>

namespace
{
CNationWindow* SampleNation()
{
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    return city ? dynamic_cast<CNationWindow*>(city->GetNationWindow(CITY_BUILDING_NATION)) : nullptr;
}

// A point of the building window's layout (dx, n) on the 1024 x 768 screen: x0 + dx, H - n, a few
// pixels inside the control placed there.
POINT NationPoint(int dx, int n)
{
    return {(1024 - 720) / 2 + dx + 5, 768 - n + 5};
}

// Texts as the player's input method hands them over (this file's narrow literals are GBK).
std::string Utf8(const char8_t* text)
{
    return std::string(reinterpret_cast<const char*>(text));
}

std::vector<uint8_t> NationTextBody(size_t size, size_t at, const std::string& text)
{
    std::vector<uint8_t> body(size, 0);
    std::memcpy(body.data() + at, text.data(), text.size());
    return body;
}
} // namespace

class NationWholeClient : public WholeClient
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = CNationAnswers::kBuilding;
        StartSampleRun(options);
        unsetenv("ORV_DEVICE");
    }

    // From the select screen to the nation building's notice page with the server's notice shown.
    std::vector<Step> EnterTheNationBuilding()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([](CPictureApplication&) { LandInTheSampleBuilding(); }),
                Until([](CPictureApplication&) { return SampleNation() && SampleNation()->GetNotice().starts_with("本周"); }),
                Do([this](CPictureApplication&) { FreezeGameTime(); })};
    }
    static std::vector<Step> Then(std::vector<Step> first, std::vector<Step> more)
    {
        for (Step& step : more) first.push_back(std::move(step));
        return first;
    }
};

TEST_F(NationWholeClient, TheLeaderReadsAndWritesTheNoticeAndOnlyAWrittenNoticeIsSent)
{
    const POINT write = NationPoint(207, 381), apply = NationPoint(434, 223);
    size_t done = 0;
    int wheeled = -1, dragged = -1, lastShown = -1, lines = 0, afterArrows = -1;
    size_t sentUnwritten = 99, sentEmpty = 99;
    bool editing = false;
    const int result = Play(
        Then(EnterTheNationBuilding(),
             {// The server's notice is longer than the page: the wheel over it and the thumb move it.
              Do([&](CPictureApplication&)
                 {
                     hands.MoveTo(NationPoint(300, 380));
                     hands.Wheel(-1);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     wheeled = SampleNation()->GetNoticeScroll();
                     hands.Drag(NationPoint(484, 350), NationPoint(484, 280));
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     dragged = SampleNation()->GetNoticeScroll();
                     lines = SampleNation()->NoticeBox()->GetLineCount();
                     hands.Click(apply); // nothing written: nothing goes
                 }),
              Frames(3),
              Do([&](CPictureApplication&)
                 {
                     sentUnwritten = Bodies(T_FC_INFO_NOTICE_REG).size();
                     hands.Click(write);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     editing = SampleNation()->NoticeBox()->IsActive() && SampleNation()->GetNotice().empty();
                     hands.Click(apply); // the emptied box does not wipe the notice either
                 }),
              Frames(3),
              Do([&](CPictureApplication&)
                 {
                     sentEmpty = Bodies(T_FC_INFO_NOTICE_REG).size();
                     hands.Click(write);
                 }),
              Frames(2),
              // Ten lines, each ended by Enter: the view follows the last seven.
              Do([&](CPictureApplication&)
                 {
                     for (int i = 1; i <= 9; ++i)
                     {
                         hands.Commit(Utf8(u8"第") + std::to_string(i) + Utf8(u8"行"));
                         hands.Press("Return");
                     }
                     hands.Compose(Utf8(u8"国家"));
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     hands.Commit(Utf8(u8"国家公告"));
                     hands.Type(" ok i");
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     lastShown = SampleNation()->GetNoticeScroll();
                     for (int i = 0; i < 7; ++i) hands.Press("Up");
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     afterArrows = SampleNation()->GetNoticeScroll();
                     hands.Click(apply);
                 }),
              Until([&](CPictureApplication&) { return !Bodies(T_FC_INFO_NOTICE_REG).empty(); }),
              Frames(2)}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_GT(lines, CNationWindow::kVisibleNoticeLines) << "the sample notice needs its scroll bar";
    EXPECT_EQ(wheeled, 1) << "one line per notch";
    EXPECT_EQ(dragged, lines - CNationWindow::kVisibleNoticeLines) << "the thumb dragged to the end of its track";
    EXPECT_EQ(sentUnwritten, 0u);
    EXPECT_TRUE(editing) << "the write button empties the box and gives it the text input";
    EXPECT_EQ(sentEmpty, 0u);
    EXPECT_EQ(lastShown, 10 - CNationWindow::kVisibleNoticeLines) << "ten lines written, the last seven shown";
    EXPECT_EQ(afterArrows, 10 - CNationWindow::kVisibleNoticeLines - 1) << "the cursor moved above the first shown line";
    std::string written;
    for (int i = 1; i <= 9; ++i) written += "第" + std::to_string(i) + "行\\n";
    written += "国家公告 ok i";
    EXPECT_EQ(Bodies(T_FC_INFO_NOTICE_REG), (std::vector<std::vector<uint8_t>>{NationTextBody(516, 4, written)}))
        << "the pilot's guild number (none), then the notice as written, GBK, zero-filled";
}
