// The nation building as its leader works it in a local run: the pilot lands at the sample nation
// building, reads the nation's notice by wheel and thumb, writes a new one with the input method
// and applies it, leaves the building in the middle of writing, sends nothing when the server's
// notice replaced the writing, joins the leader election with a pledge and browses the
// candidates, and opens the war pages. Everything goes through SDL's event queue; every request
// is read back from the server's log.
#include "app/WholeClientFixture.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/WarWindows.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "testserver/NationAnswers.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"
#include "windows/war/WarDeclarationWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "windows/war/nation/NationWindow.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstring>

namespace
{
// Null until the city window exists, and null too if the window held for that kind is not a
// CNationWindow. The steps that wait for a building therefore test the pointer before they use it.
// The outpost test passes CITY_BUILDING_OUTPOST and reaches its window through the same base type.
CNationWindow* SampleNation(int kind = CITY_BUILDING_NATION)
{
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    return city ? dynamic_cast<CNationWindow*>(city->GetNationWindow(kind)) : nullptr;
}

// A point of the building window's layout (dx, n) on the 1024 x 768 screen: x0 + dx, H - n, a few
// pixels inside the control placed there.
POINT NationPoint(int dx, int n)
{
    // n counts up from the bottom edge, so a larger n lies higher on the screen. The 720 wide
    // layout is centred, which puts x0 at 152: the write button (207, 381) becomes x = 152 + 207 +
    // 5 = 364 and y = 768 - 381 + 5 = 392.
    return {(1024 - 720) / 2 + dx + 5, 768 - n + 5};
}

// Texts as the player's input method hands them over (this file's narrow literals are GBK).
std::string Utf8(const char8_t* text)
{
    // The bytes are passed on unchanged, so input stays UTF-8 while the expected request bodies
    // below are built from GBK literals. Mixing the two would compare different bytes for the same
    // characters.
    return std::string(reinterpret_cast<const char*>(text));
}

// Builds an expected request body: size zero bytes with the text laid over them from offset at. No
// terminator is written, the zero fill provides it, so at plus the text length must stay below
// size; the copy does not check this. NationTextBody(516, 4, text) leaves a 512 byte text field
// after four zero bytes.
std::vector<uint8_t> NationTextBody(size_t size, size_t at, const std::string& text)
{
    std::vector<uint8_t> body(size, 0);
    std::memcpy(body.data() + at, text.data(), text.size());
    return body;
}
} // namespace

// Runs the client against the local server with the pilot landing at the nation building. A test
// joins its own steps to EnterTheNationBuilding with Then, hands the list to Play, and checks
// afterwards what the steps recorded and what the server logged.
class NationWholeClient : public WholeClient
{
protected:
    void SetUp() override
    {
        // The base is called by its qualified name and the run is started here, because
        // landingBuilding has to be set in the options before StartSampleRun receives them.
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = CNationAnswers::kBuilding;
        StartSampleRun(options);
        unsetenv("ORV_DEVICE");
    }

    // From the select screen to the nation building's notice page with the server's notice shown.
    std::vector<Step> EnterTheNationBuilding()
    {
        // Each Until holds back the next step until the client has got that far. The last wait
        // looks for the opening words of the server's notice, since the box holds a placeholder
        // before the answer arrives; game time is frozen after that.
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([](CPictureApplication&) { LandInTheSampleBuilding(); }),
                Until([](CPictureApplication&) { return SampleNation() && SampleNation()->GetNotice().starts_with("本周"); }),
                Do([this](CPictureApplication&) { FreezeGameTime(); })};
    }
    static std::vector<Step> Then(std::vector<Step> first, std::vector<Step> more)
    {
        // Both lists are taken by value, so the steps can be moved out of more. A caller that
        // extends its own list, as the loop over the rows does, has to move it in and take the
        // result back.
        for (Step& step : more) first.push_back(std::move(step));
        return first;
    }
};

TEST_F(NationWholeClient, TheLeaderReadsAndWritesTheNoticeAndOnlyAWrittenNoticeIsSent)
{
    const POINT write = NationPoint(207, 381), apply = NationPoint(434, 223);
    size_t done = 0;
    // The starting values are ones that the checks at the end reject, so a step that was not
    // reached cannot pass for a good result.
    int wheeled = -1, dragged = -1, lastShown = -1, lines = 0, afterArrows = -1;
    size_t sentUnwritten = 99, sentEmpty = 99;
    bool editing = false, leftEmpty = false;
    const int result = Play(
        Then(EnterTheNationBuilding(),
             {// The server's notice is longer than the page: the wheel over it and the thumb move it.
              Do([&](CPictureApplication&)
                 {
                     // The pointer is put over the notice first, because the wheel is meant for
                     // the control beneath it.
                     hands.MoveTo(NationPoint(300, 380));
                     hands.Wheel(-1);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // The wheel's result has to be read before the drag moves the same scroll
                     // position. The thumb goes from n = 350 to n = 280, which is 70 pixels down
                     // the screen, from y = 423 to y = 493.
                     wheeled = SampleNation()->GetNoticeScroll();
                     hands.Drag(NationPoint(484, 350), NationPoint(484, 280));
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     dragged = SampleNation()->GetNoticeScroll();
                     // Counted while the box still holds the server's notice; the write button
                     // empties it a few steps later.
                     lines = SampleNation()->NoticeBox()->GetLineCount();
                     hands.Click(apply); // nothing written: nothing goes
                 }),
              Frames(3),
              Do([&](CPictureApplication&)
                 {
                     // Three frames are a short wait for something that should not come. A late
                     // request would still be caught, because the comparison at the end demands
                     // exactly one body for the whole test.
                     sentUnwritten = Bodies(T_FC_INFO_NOTICE_REG).size();
                     hands.Click(write);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // Both conditions are read before the click on apply, so they describe what
                     // the write button alone did.
                     editing = SampleNation()->NoticeBox()->IsActive() && SampleNation()->GetNotice().empty();
                     hands.Click(apply); // the emptied box does not wipe the notice either
                 }),
              Frames(3),
              Do([&](CPictureApplication&)
                 {
                     // Still zero is expected here: apply was pressed with the box in writing mode
                     // but empty. Write is then pressed again to start the real notice.
                     sentEmpty = Bodies(T_FC_INFO_NOTICE_REG).size();
                     hands.Click(write);
                 }),
              Frames(2),
              // Ten lines, each ended by Enter: the view follows the last seven.
              Do([&](CPictureApplication&)
                 {
                     // Nine lines are closed by Enter and the text committed later stands on the
                     // tenth, which stays open. The digits are plain ASCII and so have the same
                     // bytes in UTF-8 and GBK.
                     for (int i = 1; i <= 9; ++i)
                     {
                         hands.Commit(Utf8(u8"第") + std::to_string(i) + Utf8(u8"行"));
                         hands.Press("Return");
                     }
                     // This is text still being composed, not yet entered. The commit that follows
                     // has to replace it: the expected notice holds the four characters once, with
                     // no leftover of these two in front.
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
                     // With ten lines and seven shown, the first shown line has index 3. Seven
                     // presses of Up take the cursor from index 9 to index 2, one above the view,
                     // so the view has to follow by one line.
                     lastShown = SampleNation()->GetNoticeScroll();
                     for (int i = 0; i < 7; ++i) hands.Press("Up");
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // The cursor now stands in the third line, not at the end, when apply is
                     // pressed. The whole text is expected in the request all the same.
                     afterArrows = SampleNation()->GetNoticeScroll();
                     hands.Click(apply);
                 }),
              Until([&](CPictureApplication&) { return !Bodies(T_FC_INFO_NOTICE_REG).empty(); }),
              // Writing again, then leaving the building with Escape: the box lets the input go.
              Do([&](CPictureApplication&) { hands.Click(write); }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Type("left"); }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Press("Escape"); }),
              Until([](CPictureApplication&) { return SampleNation() && !SampleNation()->NoticeBox()->IsActive(); }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // Read after the building has been left, so the window object must still be
                     // reachable through the city window then. The box held the word typed last,
                     // which has to be gone.
                     leftEmpty = SampleNation()->GetNotice().empty() && SampleNation()->GetNoticeScroll() == 0;
                 })}),
        done);
    // Checked first because a run that stopped early also spoils the values below; the step number
    // tells where to look.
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
    // The doubled backslash is meant: on the wire a line ends with the two characters backslash
    // and n, not with a newline byte. Each of the nine lines takes 2 + 1 + 2 + 2 = 7 bytes in GBK,
    // and with the last line's 13 bytes the notice is 76 bytes long.
    for (int i = 1; i <= 9; ++i) written += "第" + std::to_string(i) + "行\\n";
    written += "国家公告 ok i";
    // The text starts at offset 4, so these 76 bytes fill 4 to 79 and the rest up to 516 must be
    // zero. Comparing the complete list also shows that nothing was sent for the word typed before
    // leaving.
    EXPECT_EQ(Bodies(T_FC_INFO_NOTICE_REG), (std::vector<std::vector<uint8_t>>{NationTextBody(516, 4, written)}))
        << "the pilot's guild number (none), then the notice as written, GBK, zero-filled; leaving sends nothing";
    EXPECT_TRUE(leftEmpty) << "leaving the building empties the notice box and its scroll range";
}

// The leader presses write and types, then picks the notice page again: the server's notice fills
// the box once more, and apply sends nothing, neither it nor the placeholder.
TEST_F(NationWholeClient, TheServersNoticeShownAgainIsNotSentAsANewOne)
{
    const POINT write = NationPoint(207, 381), apply = NationPoint(434, 223), noticePage = NationPoint(60, 395);
    size_t done = 0, asked = 0;
    bool typed = false;
    const int result = Play(
        Then(EnterTheNationBuilding(),
             {Do([&](CPictureApplication&) { hands.Click(write); }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Type("draft"); }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // Without this check the test could pass although the keys never reached the
                     // box. The count of notice requests is taken before the page is clicked: that
                     // click adds one and the click after apply adds another, which is why the
                     // last step waits for asked + 2.
                     typed = SampleNation()->GetNotice() == "draft";
                     asked = Bodies(T_FC_INFO_NOTICE_REQUEST).size();
                     hands.Click(noticePage);
                 }),
              Until([&](CPictureApplication&) { return SampleNation()->GetNotice().starts_with("本周"); }),
              Do([&](CPictureApplication&) { hands.Click(apply); }),
              Frames(2),
              // A request after apply: once the server has it, whatever apply sent has come too.
              Do([&](CPictureApplication&) { hands.Click(noticePage); }),
              Until([&](CPictureApplication&) { return Bodies(T_FC_INFO_NOTICE_REQUEST).size() >= asked + 2; })}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(typed) << "write gave the box the keys";
    // The zero can be relied on because the last wait saw a request made after apply reach the
    // server.
    EXPECT_EQ(Bodies(T_FC_INFO_NOTICE_REG).size(), 0u);
}

// Typing stops at 249 bytes of the notice's 511: text typed past them is taken back from its end,
// on a whole character, and apply sends what the box kept instead of losing everything typed.
TEST_F(NationWholeClient, ANoticeTypedPastItsLimitKeepsWhatFits)
{
    const POINT write = NationPoint(207, 381), apply = NationPoint(434, 223);
    std::string chinese, keptChinese;
    // The 300 characters take 900 bytes as typed in UTF-8 but 600 in the GBK the notice is kept
    // in. Of those, 124 characters make 248 bytes; one more would need byte 250 and pass the limit
    // of 249, so the last byte stays unused.
    for (int i = 0; i < 300; ++i) chinese += Utf8(u8"国");
    for (int i = 0; i < 124; ++i) keptChinese += "国";
    // Each row pairs the text typed with the text that should be left in the box.
    const std::pair<std::string, std::string> rows[] = {{std::string(600, 'a'), std::string(249, 'a')},
                                                        {chinese, keptChinese}};
    bool sent[std::size(rows)] = {};
    size_t done = 0;
    std::vector<Step> steps = EnterTheNationBuilding();
    // The steps are only collected here and run later inside Play. That is why i is captured by
    // value, while rows and sent are captured by reference and have to live until Play returns.
    // Each row waits for its own notice, i + 1 in total, before the next is written.
    for (size_t i = 0; i < std::size(rows); ++i)
        steps = Then(std::move(steps),
                     {Do([&](CPictureApplication&) { hands.Click(write); }), Frames(2),
                      Do([&, i](CPictureApplication&) { hands.Type(rows[i].first); }), Frames(3),
                      Do([&](CPictureApplication&) { hands.Click(apply); }),
                      Within(30, [&, i](CPictureApplication&) { return Bodies(T_FC_INFO_NOTICE_REG).size() == i + 1; }, sent[i]),
                      // The server's answer comes before the next write.
                      Frames(5)});
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // The first body carries 249 letters in bytes 4 to 252, the second 248 bytes of whole
    // characters in 4 to 251. Zeros after them show that nothing of the cut text leaked into the
    // field.
    EXPECT_EQ(Bodies(T_FC_INFO_NOTICE_REG), (std::vector<std::vector<uint8_t>>{NationTextBody(516, 4, rows[0].second),
                                                                              NationTextBody(516, 4, rows[1].second)}));
}

// The election page changes its view along the way: the list is view 2, a candidate's information
// 3, and the pledge entry 1. The test goes from list to information, back to the list, on to the
// pledge, and ends in the information of the pilot's own candidacy.
TEST_F(NationWholeClient, ACandidateWritesAPledgeAndBrowsesTheCandidatesByWheelAndThumb)
{
    CNationWindow* nation = nullptr;
    size_t done = 0;
    // The views expected are 1 to 3, so a start at 0 marks a step that never ran.
    int wheeled = -1, dragged = -1, viewAfterInfo = 0, pledgeLines = 0, pledgeWheeled = -1, viewBack = 0;
    int listRequests = 0, viewAfterRegister = 0;
    bool portrait = false, pledgeActive = false;
    std::string shownPledge;
    const int result = Play(
        Then(EnterTheNationBuilding(),
             {Do([&](CPictureApplication&)
                 {
                     // Taken once the entry steps have seen the window, so it is not null here.
                     // The later steps use the same pointer, captured by reference.
                     nation = SampleNation();
                     hands.Click(NationPoint(30, 330)); // the election button asks for the list
                 }),
              Until([&](CPictureApplication&) { return nation->GetCandidates().size() == CNationAnswers::kSampleCandidates; }),
              Do([&](CPictureApplication&)
                 {
                     hands.MoveTo(NationPoint(300, 300));
                     hands.Wheel(-1);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // Read before the drag replaces it. The thumb then moves from n = 345 to n =
                     // 267, 78 pixels down.
                     wheeled = nation->GetCandidateScroll();
                     hands.Drag(NationPoint(482, 345), NationPoint(482, 267));
                 }),
              Frames(2),
              // The last candidates, out of reach without the bar: the top row is the third.
              Do([&](CPictureApplication&)
                 {
                     dragged = nation->GetCandidateScroll();
                     // The list is scrolled by two, so the top row at n = 347 holds the third
                     // candidate. That is why the first information request is expected to name
                     // 103.
                     hands.DoubleClick(NationPoint(300, 347));
                 }),
              Until([&](CPictureApplication&) { return nation->GetElectionView() == 3; }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // The portrait and the wrapped pledge are read while the information view is
                     // open, before the wheel and the button change what is shown.
                     viewAfterInfo = nation->GetElectionView();
                     portrait = nation->GetPortrait() != nullptr;
                     pledgeLines = static_cast<int>(nation->PledgeView()->GetLines().size());
                     hands.MoveTo(NationPoint(400, 280));
                     hands.Wheel(-1);
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     pledgeWheeled = nation->GetPledgeViewScroll();
                     // Counted before the list is shown again. The check at the end finds the same
                     // single request, so going back used the rows already held. The button at
                     // (421, 218) means back in this view; in the pledge view the same spot
                     // submits.
                     listRequests = static_cast<int>(Bodies(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST).size());
                     hands.Click(NationPoint(421, 218)); // back to the held list
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     viewBack = nation->GetElectionView();
                     hands.Click(NationPoint(308, 396)); // register: the pledge view
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     viewAfterRegister = nation->GetElectionView();
                     hands.Click(NationPoint(300, 320)); // into the pledge area
                 }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // Tells whether the click gave the pledge box the input before text is sent
                     // to it. The two composed characters must then give way to the committed
                     // five, as the registration body shows.
                     pledgeActive = nation->PledgeBox()->IsActive() != 0;
                     hands.Compose(Utf8(u8"为国"));
                 }),
              Frames(1),
              Do([&](CPictureApplication&) { hands.Commit(Utf8(u8"为国家而战")); }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Click(NationPoint(421, 218)); }), // submit
              // The server's answer asks for the new candidacy's information, which shows the pledge.
              Until([&](CPictureApplication&) { return Bodies(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO).size() == 2 && nation->GetElectionView() == 3 && nation->GetInfoCandidate() == 110; }),
              Frames(3),
              Do([&](CPictureApplication&) { shownPledge = nation->PledgeView()->GetTextBuffer(); })}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(wheeled, 1);
    EXPECT_EQ(dragged, 2) << "nine candidates, seven rows: the end of the list";
    EXPECT_EQ(viewAfterInfo, 3);
    EXPECT_TRUE(portrait) << "the candidate's face from face.tex";
    EXPECT_GT(pledgeLines, CNationWindow::kVisiblePledgeViewLines) << "the sample pledge wraps past the view";
    EXPECT_EQ(pledgeWheeled, 1);
    EXPECT_EQ(listRequests, 1);
    EXPECT_EQ(viewBack, 2);
    EXPECT_EQ(viewAfterRegister, 1);
    EXPECT_TRUE(pledgeActive);
    EXPECT_EQ(Bodies(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST).size(), 1u) << "the held list showed again";
    // Candidate numbers travel as four bytes, lowest first. Both 103 and 110 fit in the first
    // byte, so the other three stay zero.
    std::vector<uint8_t> third(4, 0), own(4, 0);
    third[0] = 103;
    own[0] = 110;
    EXPECT_EQ(Bodies(T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO), (std::vector<std::vector<uint8_t>>{third, own}));
    // The pledge follows two four byte numbers, hence offset 8 of 520. Its five characters are ten
    // bytes in GBK, at 8 to 17.
    std::vector<uint8_t> registration = NationTextBody(520, 8, "为国家而战");
    const uint32_t pilot = 1001;
    // Fills bytes 0 to 3 with the pilot's number: 1001 is E9 03 00 00 with the lowest byte first.
    // Bytes 4 to 7 keep their zeros for the guild.
    std::memcpy(registration.data(), &pilot, 4);
    EXPECT_EQ(Bodies(T_FC_CITY_POLL_REG_LEADER_CANDIDATE), (std::vector<std::vector<uint8_t>>{registration}))
        << "the pilot, its guild (none) and the pledge as typed";
    EXPECT_EQ(shownPledge, "为国家而战");
}

TEST_F(NationWholeClient, TheWarPagesNameTheOutpostsScrollTheResultsAndOpenTheDeclaration)
{
    CNationWindow* nation = nullptr;
    size_t done = 0;
    bool mapNamed = false, declarationShown = false;
    int dragged = -1, top = -1;
    // The tabs stand 91 pixels apart and the click lands 30 further in. Tab 3 gives dx = 196 + 273
    // + 30 = 499, so x = 152 + 499 + 5 = 656.
    const auto tab = [](int index) { return NationPoint(196 + 91 * index + 30, 420); };
    const int result = Play(
        Then(EnterTheNationBuilding(),
             {Do([&](CPictureApplication&)
                 {
                     nation = SampleNation();
                     hands.Click(NationPoint(30, 256)); // the war pages
                 }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Click(tab(3)); }),
              Until([&](CPictureApplication&)
                    {
                        // The request in the log is not enough, since the name can be drawn only
                        // after the answer. The search wants a shown text equal to the whole name,
                        // so a bare map number keeps this step waiting.
                        const auto& shown = nation->ShownTexts();
                        return !Bodies(T_FC_CITY_WARINFO_OUTPOST).empty() &&
                               std::find(shown.begin(), shown.end(), "练习城市") != shown.end();
                    }),
              Do([&](CPictureApplication&)
                 {
                     // Set only after the wait above has passed, so a run that timed out leaves it
                     // false.
                     mapNamed = true;
                     hands.Click(tab(2));
                 }),
              Until([&](CPictureApplication&) { return nation->GetMSResults().size() == 7; }),
              Do([&](CPictureApplication&) { hands.Drag(NationPoint(672, 354), NationPoint(672, 261)); }),
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // The drag ran only after seven results had arrived; with fewer rows than the
                     // page holds there would be nothing to scroll.
                     dragged = nation->GetResultScroll();
                     hands.Click(tab(1));
                 }),
              Frames(2),
              Do([&](CPictureApplication&) { hands.Click(NationPoint(396, 216)); }), // the declaration
              Frames(2),
              Do([&](CPictureApplication&)
                 {
                     // The cast gives null when the window is missing or of another type, and
                     // declarationShown then stays false instead of the step crashing.
                     auto* declaration = dynamic_cast<CWarDeclarationWindow*>(faces::Window<&IWarWindows::WarDeclarationWindow>());
                     declarationShown = declaration && declaration->IsShown();
                     top = g_pInterface ? g_pInterface->GetTopWindow() : -1;
                 })}),
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(mapNamed) << "the outpost's map by its name, not its number";
    EXPECT_EQ(dragged, 2) << "seven results, five rows: the thumb at the end";
    EXPECT_TRUE(declarationShown);
    EXPECT_EQ(top, 24) << "the declaration in front of the interface's windows";
}

// The outpost building of a guild's commander: the community window's guild page holds the own
// rank 1, so the outpost window gives the commander the notice's write and apply buttons, the fund
// tab and its payback, and their requests go out.
class OutpostWholeClient : public WholeClient
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = 119; // the sample outpost building
        StartSampleRun(options);
        unsetenv("ORV_DEVICE");
    }
};

TEST_F(OutpostWholeClient, TheGuildCommanderWritesTheNoticeAndAsksForThePayback)
{
    const auto outpost = [] { return SampleNation(CITY_BUILDING_OUTPOST); };
    // Apply and payback lie three pixels apart in height, so the open page decides which button a
    // click there reaches. The fund tab must therefore be opened before payback is clicked.
    const POINT write = NationPoint(207, 381), apply = NationPoint(434, 223), fundTab = NationPoint(60, 360),
                payback = NationPoint(434, 226);
    size_t done = 0;
    int fundTabOnEntry = -1, pageAfterFundTab = -1;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app); }),
         Do([](CPictureApplication&)
            {
                // The guild's member list named the pilot its commander.
                CSocialWindows::Bound()->GetCommunityWindow()->m_GuildWindow.SetOwnRank(1);
                // The rank has to be in place before the window opens, because the fund tab's
                // state is read on entry. This is why the entry steps are written out here and not
                // taken from the nation fixture.
                LandInTheSampleBuilding();
            }),
         Until([&](CPictureApplication&) { return outpost() && !Bodies(T_FC_INFO_NOTICE_REQUEST).empty(); }),
         Do([&](CPictureApplication&)
            {
                FreezeGameTime();
                // Read before the pointer goes near the tab, as hovering changes its state.
                fundTabOnEntry = outpost()->GetFundTabState();
                hands.Click(write);
            }),
         Frames(2),
         Do([this](CPictureApplication&) { hands.Type("guild"); }),
         Frames(2),
         Do([&](CPictureApplication&) { hands.Click(apply); }),
         Until([this](CPictureApplication&) { return !Bodies(T_FC_INFO_NOTICE_REG).empty(); }),
         Do([&](CPictureApplication&) { hands.Click(fundTab); }),
         Frames(2),
         Do([&](CPictureApplication&)
            {
                pageAfterFundTab = outpost()->GetPage();
                hands.Click(payback);
            }),
         Until([](CPictureApplication&) { return BoxButton(108).x >= 0; }),
         Do([this](CPictureApplication&)
            {
                hands.Press("Backspace"); // the box starts at 1
                // Without the Backspace before it, the digits would follow the 1 already there and
                // ask for 1100.
                hands.Type("100");
            }),
         Frames(2),
         Do([this](CPictureApplication&) { hands.Click(BoxButton(108)); }),
         Until([this](CPictureApplication&) { return !Bodies(T_FC_INFO_EXPEDIENCYFUND_PAYBACK).empty(); })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fundTabOnEntry, 3) << "the commander's fund tab is live";
    EXPECT_EQ(pageAfterFundTab, CNationWindow::PAGE_FUND);
    const std::vector<std::vector<uint8_t>> notices = Bodies(T_FC_INFO_NOTICE_REG);
    // An assertion that ends the test, because the next line reads the first body. That line
    // starts at offset 4 and stops at the first zero byte, so the number in front of the text is
    // not compared.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notices[0].data()) + 4), "guild");
    // The amount 100 as four bytes, lowest first, with nothing else in the body.
    EXPECT_EQ(Bodies(T_FC_INFO_EXPEDIENCYFUND_PAYBACK), (std::vector<std::vector<uint8_t>>{{100, 0, 0, 0}}));
}
