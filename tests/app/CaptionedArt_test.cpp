// The sample art's captions as a player reads them: the select screen's buttons and fields, a
// message box's buttons and the character window's title, tabs and fields carry words, light
// glyphs on their darker faces, and a button's words change with its state under the pointer; so do
// the option window's settings and buttons, the item windows' titles, the chat's tabs, the guild
// page's column heads and member menu, the mission master opened by its menu button with its
// title, its list's headers and the sample's missions, and in the city the bar's buttons, the
// sortie button, the shops', the laboratory's and the arena's buttons and the leave button, the
// resupply depot's rows and the lucky machine's name, prizes and buttons. The select screen shows
// the pilot's portrait, and F1's help pictures list the keys with what they do.
#include "app/WholeClientFixture.h"
#include "windows/city/SampleCityRun.h"
#include "windows/social/SocialWholeClient.h"

#include "faces/CharacterWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include "support/GlScene.h"
#include "uiartwriter/UiArt.h"
#include "windows/city/OptionWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/war/arena/ArenaCreateWindow.h"
#include "windows/war/arena/ArenaTeamListWindow.h"

#include <set>

namespace
{
constexpr int kCaptionsStopQuestionBox = 83;

// Glyph pixels: light in every channel, where every face and panel of the art is darker. Dimmed
// words (a disabled button's, an unchosen tab's) are read with a lower bar.
constexpr uint32_t kBrightWords = 0xA0, kDimWords = 0x60;

int GlyphPixels(const FRAME_PICTURE& picture, RECT rect, uint32_t light = kBrightWords)
{
    int glyphs = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            const uint32_t c = picture.At(x, y);
            glyphs += ((c >> 16) & 0xFF) > light && ((c >> 8) & 0xFF) > light && (c & 0xFF) > light;
        }
    return glyphs;
}

// The columns of the rectangle that hold glyph pixels: the width of the words in it.
int GlyphColumns(const FRAME_PICTURE& picture, RECT rect)
{
    int columns = 0;
    for (LONG x = rect.left; x < rect.right; ++x)
        columns += GlyphPixels(picture, {x, rect.top, x + 1, rect.bottom}) > 0;
    return columns;
}

// Words on a face: glyph pixels, yet most of the area is the face.
void ExpectCaption(const FRAME_PICTURE& picture, RECT rect, const std::string& what, uint32_t light = kBrightWords)
{
    const int glyphs = GlyphPixels(picture, rect, light), area = (rect.right - rect.left) * (rect.bottom - rect.top);
    EXPECT_GT(glyphs, 12) << what << ": words";
    EXPECT_LT(glyphs, area / 2) << what << ": on a face";
}

// A rectangle of that size with its top-left corner at (x, y).
RECT CaptionRect(LONG x, LONG y, LONG width, LONG height)
{
    return {x, y, x + width, y + height};
}

// The OK and cancel buttons of the open box of that type; empty rectangles while none is open.
std::pair<RECT, RECT> BoxButtons(int type)
{
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    RECT ok{}, cancel{};
    if (boxes && boxes->HasBox(type))
        boxes->ForEachBox(type,
                          [&](CMessageBox& box)
                          {
                              const LONG cx = box.m_nX + box.m_nWidth / 2, top = box.m_nY + box.m_nHeight - 35;
                              ok = {cx - 41, top, cx - 41 + 36, top + 16};
                              cancel = {cx + 5, top, cx + 5 + 36, top + 16};
                          });
    return {ok, cancel};
}

bool CharacterWindowShown()
{
    ICharacterInfoWindow* window = faces::Window<&ICharacterWindows::CharacterInfoWindow>();
    return window && window->IsShown();
}

POINT Middle(RECT rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
} // namespace

TEST_F(WholeClient, CaptionsOfTheSelectScreenAMessageBoxAndTheCharacterWindowReadOnScreen)
{
    // The pilot panel at (W/2 - 375, H - 148) on a 1024 x 768 screen: its five buttons, the stat
    // caption left of the attack value, the energy gauge's caption.
    const RECT newPilot{749, 678, 803, 701}, quit{803, 701, 857, 724}, start{685, 682, 737, 718},
        options{749, 701, 803, 724}, remove{803, 678, 857, 701}, attack{374, 685, 402, 700}, energy{490, 676, 520, 691};
    // The character window, centred: its title bar, the lit status tab, the attack field's caption.
    const POINT window{(1024 - 512) / 2, (768 - 590) / 2};
    const RECT title{window.x + 200, window.y + 2, window.x + 312, window.y + 19},
        statusTab{window.x + 24, window.y + 155, window.x + 104, window.y + 178},
        attackField{window.x + 176, window.y + 196, window.x + 206, window.y + 211},
        lastRow{window.x + 36, window.y + 558, window.x + 100, window.y + 574};
    // The select screen's attack value, right of its caption.
    const RECT attackValue{402, 683, 470, 702};

    size_t done = 0;
    FRAME_PICTURE selectScreen, pointed, pressed, box, boxPointed, character;
    RECT ok{}, cancel{};
    const auto snap = [&](FRAME_PICTURE& into) {
        return std::vector<Step>{Do([&](CPictureApplication&) { SnapNextFrame(); }),
                                 Until([&](CPictureApplication&) { return Snapped(); }),
                                 Do([&](CPictureApplication&) { into = Snap(); })};
    };
    std::vector<Step> steps = {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                               Do([&](CPictureApplication&) { FreezeGameTime(); }), Frames(2)};
    const auto add = [&](std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
    add(snap(selectScreen));
    add({Do([&](CPictureApplication&) { hands.MoveTo(Middle(start)); }), Frames(2)});
    add(snap(pointed));
    add({Do([&](CPictureApplication&) { hands.HoldButton(Middle(start)); }), Frames(2)});
    add(snap(pressed));
    // Let go on the button: the pilot starts.
    add({Do([&](CPictureApplication&) { hands.ReleaseButton(Middle(start)); }),
         // The field's fade-in over, so that the box is drawn at full light.
         Until([&](CPictureApplication& app) { return FieldSettled(app) && app.GetScreenFadeAlpha() <= 0.0f; }),
         Do([&](CPictureApplication&) { hands.Press("B"); }),
         Until([&](CPictureApplication&) { return BoxButtons(kCaptionsStopQuestionBox).first.right > 0; }),
         Do([&](CPictureApplication&) { std::tie(ok, cancel) = BoxButtons(kCaptionsStopQuestionBox); }), Frames(2)});
    add(snap(box));
    add({Do([&](CPictureApplication&) { hands.MoveTo(Middle(ok)); }), Frames(2)});
    add(snap(boxPointed));
    add({Do([&](CPictureApplication&) { hands.Click(Middle(ok)); }),
         Until([&](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
         // Away from the window, so that no hover lights anything in it.
         Do(
             [&](CPictureApplication&)
             {
                 hands.MoveTo({1010, 600});
                 hands.Press("V");
             }),
         // Shown once the right panel has slid open: a few frames at 100 pixels a frame.
         Until([&](CPictureApplication&) { return CharacterWindowShown(); }), Frames(12)});
    add(snap(character));
    const int result = Play(std::move(steps), done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);

    // The select screen: every button's words in its normal look (painted on the panel), the
    // fields' captions; the start button's words lit under the pointer, then pressed.
    for (const auto& [rect, what] : {std::pair{newPilot, "new pilot"}, {quit, "quit"}, {start, "start"},
                                     {options, "options"}, {remove, "delete"}, {attack, "attack caption"},
                                     {energy, "energy caption"}})
        ExpectCaption(selectScreen, rect, what);
    ExpectCaption(pointed, start, "start pointed at");
    ExpectCaption(pressed, start, "start pressed");
    EXPECT_GT(ChangedShare(selectScreen, pointed, start), 0.3) << "pointing at start lights it";
    EXPECT_GT(ChangedShare(pointed, pressed, start), 0.3) << "pressing start sinks it";
    EXPECT_LT(ChangedShare(selectScreen, pointed, options), 0.05) << "the other buttons stay as they were";

    // The stop question's buttons, the confirm one lit under the pointer.
    ASSERT_GT(ok.right, 0);
    ExpectCaption(box, ok, "OK");
    ExpectCaption(box, cancel, "cancel");
    ExpectCaption(boxPointed, ok, "OK pointed at");
    EXPECT_GT(ChangedShare(box, boxPointed, ok), 0.3) << "pointing at OK lights it";

    // The gauge panel's numbers read on their bars: the fuel's "400/400" on its bar, the SP value
    // and maximum in the well beside the SP strip.
    ExpectCaption(character, {22, 4, 80, 16}, "fuel on its bar");
    ExpectCaption(character, {128, 49, 176, 76}, "SP read-out");

    // The character window, down to its last row, whose words lie on the page: the page goes on
    // below them.
    ExpectCaption(character, title, "title");
    ExpectCaption(character, statusTab, "status tab");
    ExpectCaption(character, attackField, "attack field");
    ExpectCaption(character, lastRow, "cumulative war points, the last row");
    for (const LONG x : {window.x + 40L, window.x + 200L, window.x + 480L})
        EXPECT_TRUE(orv::test::RgbNear(character.At(x, window.y + 578), uiart::CHARACTER_ART_STATUS_PAGE, 8))
            << "the page below the last row at x " << x;

    // The pilot's stats read on the select screen: the level-12 pilot's attack has two digits.
    EXPECT_GE(GlyphColumns(selectScreen, attackValue), 10) << "the attack value";
    // The pilot's portrait at (W/2 - 347, H - 122), a face of many colours, not a plain panel.
    std::set<uint32_t> portrait;
    for (LONG y = 646; y < 646 + 72; ++y)
        for (LONG x = 165; x < 165 + 60; ++x) portrait.insert(selectScreen.At(x, y) & 0xFFFFFF);
    EXPECT_GE(portrait.size(), 8u) << "the pilot's face";
}

namespace
{
class CaptionedFieldWindows : public SocialWholeClient
{
protected:
    static COptionWindow* Options() { return dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>()); }
    static CItemWindow* Items() { return dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>()); }
};
} // namespace

TEST_F(CaptionedFieldWindows, TheOptionItemChatAndGuildWindowsCarryTheirWords)
{
    FRAME_PICTURE field, options, items, guild;
    POINT inventory{}, equipment{}, community{};
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, SnapInto(field));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F9"); }),
                         Until([](CPictureApplication&) { return Options() && Options()->IsShown(); }), Frames(2)});
    steps = Then(steps, SnapInto(options));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F9"); }),
                         Until([](CPictureApplication&) { return !Options()->IsShown(); }),
                         Do([this](CPictureApplication&) { hands.Press("I"); }),
                         Until(
                             [&](CPictureApplication&)
                             {
                                 const CItemWindow* window = Items();
                                 if (!window || !window->GetInventoryWindow() || !window->GetEquipWindow() ||
                                     !window->GetInventoryWindow()->IsShown() || !window->GetEquipWindow()->IsShown())
                                     return false;
                                 inventory = window->GetInventoryWindow()->GetPosition();
                                 equipment = window->GetEquipWindow()->GetPosition();
                                 return true;
                             }),
                         Frames(2)});
    steps = Then(steps, SnapInto(items));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("I"); }),
                         Until([](CPictureApplication&) { return !Items()->GetInventoryWindow()->IsShown(); }),
                         Do(
                             [this](CPictureApplication&)
                             {
                                 SendGuild();
                                 hands.Press("F7");
                             }),
                         Until([](CPictureApplication&) { return Community()->IsShown() && Guild().GetGuildInfo() != nullptr; }),
                         // The guild tab, then a right click on Birch's row (the second) for the member menu.
                         Do([this](CPictureApplication&) { hands.Click(At(20 + 59 * 2 + 20, 35)); }),
                         Until([](CPictureApplication&) { return Community()->GetTab() == CCommunityWindow::PAGE_GUILD; }),
                         Do(
                             [&](CPictureApplication&)
                             {
                                 community = Corner();
                                 hands.MoveTo(At(200, 114 + 18 + 5));
                                 hands.RightClick(At(200, 114 + 18 + 5));
                             }),
                         Until([](CPictureApplication&) { return Guild().IsMenuShown(); }),
                         // The pointer off the menu, whose items it would cover.
                         Do([this](CPictureApplication&) { hands.MoveTo({1010, 600}); }), Frames(2)});
    steps = Then(steps, SnapInto(guild));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                         Until([](CPictureApplication&) { return !Community()->IsShown(); })});
    size_t done = 0;
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(field.width, 1024u);

    // The chat bar's nine tabs, 37 apart on the bottom edge: the chosen first one bright, the
    // others dimmed.
    for (int tab = 0; tab < 9; ++tab)
        ExpectCaption(field, CaptionRect(3 + 37 * tab + 1, 768 - 37 + 3, 33, 13), "chat tab " + std::to_string(tab),
                      tab == 0 ? kBrightWords : kDimWords);

    // The option window, centred: its title, the game options' heads and labels, the labels of a
    // list, the low-detail box and a single box, and its buttons, the log-out one always disabled.
    const LONG ox = (1024 - 450) / 2, oy = (768 - 680) / 2;
    const std::pair<RECT, const char*> optionWords[] = {
        {CaptionRect(ox + 195, oy + 4, 60, 18), "title"},          {CaptionRect(ox + 30, oy + 50, 48, 14), "duel requests"},
        {CaptionRect(ox + 30, oy + 242, 48, 14), "word filter"},    {CaptionRect(ox + 30, oy + 283, 36, 14), "resolution"},
        {CaptionRect(ox + 30, oy + 302, 48, 14), "view range"},     {CaptionRect(ox + 30, oy + 412, 60, 14), "simple mode"},
        {CaptionRect(ox + 30, oy + 495, 72, 14), "mouse flight off"}, {CaptionRect(ox + 81, oy + 648, 70, 22), "apply"},
        {CaptionRect(ox + 160, oy + 648, 70, 22), "defaults"},      {CaptionRect(ox + 318, oy + 648, 70, 22), "game end"},
    };
    for (const auto& [rect, what] : optionWords) ExpectCaption(options, rect, std::string("options: ") + what);
    ExpectCaption(options, CaptionRect(ox + 239, oy + 648, 70, 22), "options: log-out, disabled", kDimWords);

    // The item windows' titles in their title strips.
    ExpectCaption(items, CaptionRect(inventory.x + 188, inventory.y + 2, 60, 17), "inventory title");
    ExpectCaption(items, CaptionRect(equipment.x + 117, equipment.y + 2, 60, 17), "equipment title");

    // The guild page's six column heads and the member menu's five items at the right click.
    const int headLefts[6] = {187, 271, 315, 359, 403, 445}, headWidths[6] = {84, 44, 44, 44, 42, 44};
    for (int column = 0; column < 6; ++column)
        ExpectCaption(guild, CaptionRect(community.x + headLefts[column], community.y + 88, headWidths[column], 20),
                      "guild column " + std::to_string(column));
    for (int item = 0; item < 5; ++item)
        ExpectCaption(guild, CaptionRect(community.x + 200, community.y + 114 + 18 + 5 + 18 * item, 80, 18),
                      "member menu item " + std::to_string(item));
}

// The menu's fourth button names the mission master and opens it: the window's title, its two
// episode headers, the kinds of quest under the first, and the sample's first scenario mission
// under its kind, each in words.
TEST_F(CaptionedFieldWindows, TheMissionMasterOpensFromItsMenuButtonAndListsTheSampleMissions)
{
    // The menu buttons 50 apart from (W - 251, H - 22); the master centred on the 1024 x 768 screen,
    // its list's rows 18 apart from (left + 35, top + 252), the headers 18 in from the list's edge
    // and the kinds 12 further.
    const RECT missionButton = CaptionRect(1024 - 251 + 150, 768 - 22, 47, 18);
    const LONG left = (1024 - 830) / 2, top = (768 - 660) / 2, rows = top + 252;
    const auto row = [&](int index, LONG indent, LONG width)
    { return CaptionRect(left + 35 + indent, rows + 18 * index + 1, width, 15); };
    FRAME_PICTURE field, master, listed;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, SnapInto(field));
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.Click(Middle(missionButton)); }),
                         Until([](CPictureApplication&) { return g_pGameMain->IsMissionMasterShown() != 0; }),
                         Do([this](CPictureApplication&) { hands.MoveTo({1010, 20}); }), Frames(2)});
    steps = Then(steps, SnapInto(master));
    // The first episode opens onto its kinds, the scenario kind onto its missions.
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.Click(Middle(row(0, 18, 180))); }), Frames(2),
                         Do([&](CPictureApplication&) { hands.Click(Middle(row(1, 30, 150))); }), Frames(2),
                         Do([this](CPictureApplication&) { hands.MoveTo({1010, 20}); }), Frames(2)});
    steps = Then(steps, SnapInto(listed));
    size_t done = 0;
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(master.width, 1024u);

    ExpectCaption(field, missionButton, "the mission button");
    ExpectCaption(master, CaptionRect(left + 380, top + 6, 70, 20), "the master's title");
    ExpectCaption(master, row(0, 18 + 4, 50), "the first episode");
    ExpectCaption(master, row(1, 18 + 4, 50), "the second episode");
    ExpectCaption(master, CaptionRect(left + 42, top + 613, 28, 16), "the filter 'all'", kDimWords);
    for (int kind = 1; kind <= 3; ++kind) ExpectCaption(listed, row(kind == 1 ? 1 : kind + 1, 30 + 4, 50), "kind " + std::to_string(kind));
    ExpectCaption(listed, row(2, 12 + 21, 80), "the sample's first scenario mission");
}

// F1 lays the two help pictures side by side at the screen's middle: the keys of flight and, under
// a title of its own, the walk on foot on the left, those of the windows on the right, each under
// its title, every row a key with what it does.
TEST_F(CaptionedFieldWindows, TheHelpPicturesOfF1ListTheKeysAndWhatTheyDo)
{
    FRAME_PICTURE help;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F1"); }),
                         Until([](CPictureApplication&) { return g_pGameMain->AreHelpImagesShown() != 0; }),
                         Do([this](CPictureApplication&) { hands.MoveTo({1010, 20}); }), Frames(2)});
    steps = Then(steps, SnapInto(help));
    size_t done = 0;
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(help.width, 1024u);

    const LONG top = 768 / 2 - 150;
    for (int picture = 0; picture < 2; ++picture)
    {
        const LONG left = picture == 0 ? 1024 / 2 - 359 : 1024 / 2;
        const std::string which = picture == 0 ? "flight keys" : "window keys";
        ExpectCaption(help, CaptionRect(left + 100, top + 4, uiart::HELP_PICTURE_WIDTH - 200, 22), which + ": title");
        for (int row = 0; row < uiart::HELP_PICTURE_ROWS[picture]; ++row)
        {
            const LONG y = top + uiart::HELP_FIRST_ROW_TOP + row * uiart::HELP_ROW_HEIGHT;
            const std::string at = which + ", row " + std::to_string(row);
            if (picture == 0 && row == uiart::HELP_WALK_TITLE_ROW)
            {
                ExpectCaption(help, CaptionRect(left + 100, y + 1, uiart::HELP_PICTURE_WIDTH - 200, 16), at + ": the walk's title");
                continue;
            }
            // A key may be a single letter: at least a letter's width of words.
            EXPECT_GE(GlyphColumns(help, CaptionRect(left + uiart::HELP_KEY_LEFT - 2, y,
                                                     uiart::HELP_ACTION_LEFT - uiart::HELP_KEY_LEFT - 4, 16)),
                      3)
                << at << ": the key";
            ExpectCaption(help, CaptionRect(left + uiart::HELP_ACTION_LEFT - 2, y, uiart::HELP_PICTURE_WIDTH - uiart::HELP_ACTION_LEFT - 4, 16),
                          at + ": what it does");
        }
    }
}

namespace
{
class CaptionedCity : public SampleCityRun
{
protected:
    static CArenaTeamListWindow* ArenaList() { return dynamic_cast<CArenaTeamListWindow*>(City()->GetArenaTeamListWindow()); }
};
} // namespace

TEST_F(CaptionedCity, TheBarTheShopsTheLaboratoryAndTheArenaCarryTheirWords)
{
    SetDeadline(std::chrono::seconds(150));
    FRAME_PICTURE bar, shop, lab, arena, create;
    std::vector<int> barLefts;
    std::vector<Step> steps = StartInCity();
    Append(steps, SnapInto(bar));
    Append(steps, {Do(
        [&](CPictureApplication&)
        {
            for (size_t i = 0; i < CCityAnswers::CityBuildings().size(); ++i) barLefts.push_back(City()->BarButtonX(i));
        })});
    Append(steps, EnterBuilding(0));
    Append(steps, {Frames(4)});
    Append(steps, SnapInto(shop));
    Append(steps, LeaveBuilding());
    Append(steps, EnterBuilding(10));
    Append(steps, {Frames(4)});
    Append(steps, SnapInto(lab));
    Append(steps, LeaveBuilding());
    Append(steps, EnterBuilding(18));
    Append(steps, {Until([](CPictureApplication&) { return ArenaList() && ArenaList()->GetTeams().size() == 2; }), Frames(2)});
    Append(steps, SnapInto(arena));
    // The panel's create button opens the creation window.
    Append(steps, {Do([this](CPictureApplication&) { hands.Click({(1600 - 720) / 2 + 600, 900 - 93}); }),
                   Until([](CPictureApplication&) { return ArenaList()->CreateWindow().IsVisible() != 0; }), Frames(2)});
    Append(steps, SnapInto(create));
    Append(steps, {Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                   Until([](CPictureApplication&) { return !City()->GetCurrentBuilding(); })});
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(bar.width, 1600u);

    // Every button of the bar, a building of every kind, where the button's face shows at the height
    // of its words (a piece of the HUD drawn over the bar's middle hides them there).
    ASSERT_EQ(barLefts.size(), CCityAnswers::CityBuildings().size());
    size_t shown = 0;
    for (size_t i = 0; i < barLefts.size(); ++i)
    {
        const uint32_t face = bar.At(barLefts[i] + 63, 900 - 54 + 10);
        if (std::abs(int((face >> 16) & 0xFF) - 0x50) > 12 || std::abs(int(face & 0xFF) - 0x88) > 12) continue;
        ++shown;
        ExpectCaption(bar, CaptionRect(barLefts[i] + 1, 900 - 54 + 1, 63, 17), "bar button " + std::to_string(i));
    }
    EXPECT_GE(shown, 15u) << "bar buttons in sight";
    // The sortie button above the bar's middle, alone while no mission is in progress.
    ExpectCaption(bar, CaptionRect((1600 - 105) / 2, 900 - 75, 105, 21), "sortie");

    const LONG x0 = (1600 - 720) / 2, h = 900;
    const RECT leave = CaptionRect(x0 + 640, h - 103, 65, 19);
    // The shop: its gear-type tabs, buy and cancel, and the panel's leave button.
    for (int tab = 0; tab < 4; ++tab)
        ExpectCaption(shop, CaptionRect(x0 + 435 + 60 * tab + 2, h - 431, 56, 14), "shop tab " + std::to_string(tab),
                      tab == 0 ? kBrightWords : kDimWords);
    ExpectCaption(shop, CaptionRect(x0 + 640, h - 224, 35, 16), "shop: buy");
    ExpectCaption(shop, CaptionRect(x0 + 677, h - 224, 35, 16), "shop: cancel");
    ExpectCaption(shop, leave, "leave");
    // The enchanting laboratory's action and cancel buttons.
    ExpectCaption(lab, CaptionRect(x0 + 591, h - 215, 35, 16), "laboratory: action");
    ExpectCaption(lab, CaptionRect(x0 + 628, h - 215, 35, 16), "laboratory: cancel");
    ExpectCaption(lab, leave, "laboratory: leave");
    // The arena: the panel's five buttons, the list's title, search button and column heads.
    const std::pair<RECT, const char*> arenaWords[] = {
        {CaptionRect(x0 + 572, h - 103, 65, 19), "create"},     {CaptionRect(x0 + 572, h - 126, 65, 19), "enter"},
        {CaptionRect(x0 + 640, h - 126, 65, 19), "cancel"},     {CaptionRect(x0 + 572, h - 154, 134, 26), "quick enter"},
        {leave, "leave"},                              {CaptionRect(x0 + 3, h - 456, 120, 20), "title"},
        {CaptionRect(x0 + 225, h - 435, 47, 17), "search"},     {CaptionRect(x0 + 9 + 20, h - 434 + 46, 440, 18), "column heads"},
    };
    for (const auto& [rect, what] : arenaWords) ExpectCaption(arena, rect, std::string("arena: ") + what);
    // The creation window, centred: its create and cancel buttons.
    const LONG cx = (1600 - 230) / 2, cy = (900 - 200) / 2;
    ExpectCaption(create, CaptionRect(cx + 136, cy + 168, 38, 17), "creation: create");
    ExpectCaption(create, CaptionRect(cx + 179, cy + 168, 35, 16), "creation: cancel");
}

// The resupply depot names each of its six rows beside its item's icon; the lucky machine shows
// its name and prizes above its reels, a question mark in each reel's place, and words on its take
// and start buttons.
TEST_F(CaptionedCity, TheResupplyDepotAndTheLuckyMachineShowWhatTheySellAndDo)
{
    constexpr int kResupply = 9, kLuckyMachine = 24;
    constexpr uint32_t kResupplyGround = 0x243444;
    FRAME_PICTURE depot, machine;
    std::vector<Step> steps = StartInCity();
    Append(steps, EnterBuilding(kResupply));
    Append(steps, {Do([this](CPictureApplication&) { hands.MoveTo({1590, 20}); }), Frames(4)});
    Append(steps, SnapInto(depot));
    Append(steps, LeaveBuilding());
    Append(steps, EnterBuilding(kLuckyMachine));
    Append(steps, {Do([this](CPictureApplication&) { hands.MoveTo({1590, 20}); }), Frames(4)});
    Append(steps, SnapInto(machine));
    Append(steps, LeaveBuilding());
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(depot.width, 1600u);

    const LONG x0 = (1600 - 720) / 2, h = 900;
    for (int i = 0; i < 6; ++i)
    {
        const LONG top = h - 465 + 36 * i;
        // The rows' names in the labels' pale blue.
        ExpectCaption(depot, CaptionRect(x0 + 9 + 44, top + 7, 48, 16), "resupply row " + std::to_string(i), kDimWords);
        int drawn = 0;
        for (LONG y = top; y < top + 30; ++y)
            for (LONG x = x0 + 19; x < x0 + 49; ++x) drawn += orv::test::RgbNear(depot.At(x, y), kResupplyGround, 12) ? 0 : 1;
        EXPECT_GT(drawn, 30 * 30 * 3 / 4) << "the icon of resupply row " << i;
    }
    ExpectCaption(machine, CaptionRect(x0 + 260, h - 648 + 26, 200, 32), "the machine's name", kDimWords);
    ExpectCaption(machine, CaptionRect(x0 + 160, h - 648 + 80, 400, 24), "its prizes");
    ExpectCaption(machine, CaptionRect(x0 + 465, h - 434, 30, 30), "a reel's question mark");
    ExpectCaption(machine, CaptionRect(x0 + 469, h - 241, 60, 20), "take");
    ExpectCaption(machine, CaptionRect(x0 + 626, h - 241, 60, 20), "start");
}
