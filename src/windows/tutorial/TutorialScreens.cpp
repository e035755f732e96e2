// The tutorial's own screens over the 3D view: the lesson menu, the pause panel, the keyboard and
// mouse diagram, the step images, the gauge hints, the help ticker and the countdown digits.
#include "windows/tutorial/Tutorial.h"

#include "data/GameData.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "platform/Messages.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/InterfaceManager.h"
#include "faces/ItemWindows.h"
#include "faces/WorldServices.h"
#include "net/MessageTypes.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/tutorial/TutorialInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Each width is how far RenderCountdown moves right after drawing one image. The start positions
// there are worked out from these two numbers, so they must change together.
constexpr int kTutorialDigitWidth = 34, kTutorialPointWidth = 11;
constexpr int kTutorialRowHeight = 32;
// The menu's rows: lessons 1 to 4, 5 to 9 and 10, each group with its top and its row count.
struct TUTORIAL_ROW_GROUP
{
    // Offset in pixels from the menu's top edge to the group's first row. Further rows follow
    // every kTutorialRowHeight.
    int top;
    int count;
    int firstLesson;
};
// The groups must stay in lesson order without gaps. TutorialLessonAt reads firstLesson, but
// RenderLessonMenu ignores it and counts the rows through the groups, so both agree only while the
// table runs from 1 to 10.
constexpr TUTORIAL_ROW_GROUP kTutorialRowGroups[] = {{65, 4, 1}, {231, 5, 5}, {429, 1, 10}};
constexpr int kTutorialRowLeft = 19, kTutorialRowRight = 349;
constexpr int kTutorialCompleteX = 241;
// Offsets from the menu's top left corner. START covers x 198 to 268 and END 274 to 344, which
// leaves a gap between them where neither reacts.
constexpr int kTutorialMenuButtonTop = 489, kTutorialMenuButtonBottom = 516, kTutorialStartLeft = 198, kTutorialEndLeft = 274, kTutorialMenuButtonWidth = 70;
// Offsets from the pause panel's corner. The tops lie 34 apart and a row is 29 high, so a point in
// the strip between two rows belongs to neither.
constexpr int kTutorialPauseRowLeft = 18, kTutorialPauseRowRight = 214, kTutorialPauseRowTops[4] = {33, 67, 101, 135}, kTutorialPauseRowHeight = 29;
// The speed is in pixels a second and the period in seconds, so one period covers 2000 pixels of
// travel before the ticker starts again.
constexpr float kTutorialTickerSpeed = 100.0f, kTutorialTickerPeriod = 20.0f;
// DirectInput codes of the keys the diagram lights up while held.
constexpr int kDiagramSpace = 57, kDiagramShift = 42, kDiagramW = 17, kDiagramA = 30, kDiagramS = 31, kDiagramD = 32,
              kDiagramC = 46, kDiagramB = 48;

std::unique_ptr<CUIImage> TutorialEntry(const CGameData* archive, const char* name)
{
    return archive ? MakeImage(archive->Find(name)) : nullptr;
}

// The colour is set on every draw because an image keeps the last one. The digits, for example,
// are drawn blinking for lesson 9 and plain in the countdown. A null image draws nothing, so
// callers pass entries without testing them.
void DrawTutorialImage(CUIImage* image, float x, float y, D3DCOLOR colour = 0xFFFFFFFF)
{
    if (!image) return;
    image->SetColor(colour);
    DrawImageAt(image, x, y);
}

// A missing image counts as 0 wide, which lets the layout sums run without a test. A caller that
// divides by the width must check it first.
int TutorialImageWidth(const CUIImage* image)
{
    return image ? image->GetImgWidth() : 0;
}

int TutorialImageHeight(const CUIImage* image)
{
    return image ? image->GetImgHeight() : 0;
}

// Without a HUD the answer is opaque white, so hints and step images still show, only without
// blinking.
D3DCOLOR TutorialBlinkColour(float time, int mode)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->GetBlinkColor(time, mode, 1.0f, 0.0f) : 0xFFFFFFFF;
}

// Both edges count as inside, so a rectangle from 198 to 268 takes in 71 columns.
bool InsideTutorialRect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The lesson under a point of the menu, 0 for none (a row past its group selects nothing).
int TutorialLessonAt(int x, int y, int mx, int my)
{
    if (x < mx + kTutorialRowLeft || x > mx + kTutorialRowRight) return 0;
    for (const TUTORIAL_ROW_GROUP& group : kTutorialRowGroups)
    {
        const int top = my + group.top;
        // The bottom edge is inclusive here, so a point exactly at the end of a group still gets
        // in and is sorted out by the row test below.
        if (y < top || y > top + group.count * kTutorialRowHeight) continue;
        const int row = (y - top) / kTutorialRowHeight;
        // With the menu at y 0, a click at 192 gives (192 - 65) / 32 = 3, which is lesson 4. At
        // 193 the division gives 4, equal to the group's count, and the answer is 0.
        return row < group.count ? group.firstLesson + row : 0;
    }
    return 0;
}

template <size_t N>
void ForEachTutorialImage(std::unique_ptr<CUIImage> (&images)[N], auto&& action)
{
    for (auto& image : images)
        if (image) action(*image);
}
} // namespace

// Picks the number of places from the size of the value, then peels digits off from the left.
// 12.34 becomes 123 tenths in three places and gives "12.3"; 0.5 becomes 5 in two places and gives
// "0.5". Further decimals are cut, not rounded. RenderCountdown relies on getting nothing but
// digits and one point.
std::string CTutorial::CountdownText(float seconds)
{
    // Tenths of a second, as the digits show them: at least one whole digit and the tenths.
    const int value = static_cast<int>(seconds * 10.0f);
    // The count includes the tenths, so two places is the shortest text, such as "9.9".
    const int places = seconds >= 100.0f ? 4 : seconds >= 10.0f ? 3 : 2;
    std::string text;
    int rest = value;
    for (int place = places; place >= 1; --place)
    {
        int divisor = 1;
        for (int k = 1; k < place; ++k) divisor *= 10;
        // The leading place takes what is left above it, clamped to one digit image.
        const int digit = std::clamp(rest / divisor, 0, 9);
        // The full quotient is taken off, not the clamped digit, so the later places stay right.
        // 1234.5 leaves 12 for the first place, shown as 9, and the rest reads "34.5".
        rest -= (rest / divisor) * divisor;
        text += static_cast<char>('0' + digit);
        // Place 1 is the tenths, so the point belongs right after place 2, the units.
        if (place == 2) text += '.';
    }
    return text;
}

// Puts a fresh archive object in m_pArchive. InitDeviceObjects calls it after the old images and
// archive are gone and before the first lookup by name.
void CTutorial::OpenArchive()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "tutorial.tex");
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
}

// Loads the whole picture set by entry name. It starts by deleting the old set, so it can be
// called again at any time. An entry that yields no image leaves an empty pointer, which the
// drawing and size helpers accept, and the result is S_OK either way.
HRESULT CTutorial::InitDeviceObjects()
{
    DeleteDeviceObjects();
    OpenArchive();
    const CGameData* a = m_pArchive.get();
    m_pImages = std::make_unique<TUTORIAL_IMAGES>();
    TUTORIAL_IMAGES& im = *m_pImages;
    im.main = TutorialEntry(a, "main");
    im.chart = TutorialEntry(a, "chart");
    im.character = TutorialEntry(a, "cari");
    im.complete = TutorialEntry(a, "complete");
    im.selected = TutorialEntry(a, "selectc");
    char name[32];
    // The order is that of the panel's rows from top to bottom, and OnPausePanelMessage acts by
    // the same order: close, restart, lesson menu, finish.
    static constexpr const char* kRowNames[4] = {"ahead", "bhead", "mainsc", "ended"};
    // The state number is the last character of the entry name and the index used when drawing.
    // The mouse handlers set 0 for under the pointer, 1 for pressed and 3 for idle; 2 marks the
    // third pause row as disabled.
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "str%d", state);
        im.start[state] = TutorialEntry(a, name);
        std::snprintf(name, sizeof(name), "ende%d", state);
        im.end[state] = TutorialEntry(a, name);
        for (int row = 0; row < 4; ++row)
        {
            std::snprintf(name, sizeof(name), "%s%d", kRowNames[row], state);
            im.pauseRows[row][state] = TutorialEntry(a, name);
        }
    }
    im.pausePanel = TutorialEntry(a, "backa");
    im.diagram = TutorialEntry(a, "insertbk");
    im.leftButton = TutorialEntry(a, "clml");
    im.rightButton = TutorialEntry(a, "clmr");
    im.mouseMove = TutorialEntry(a, "clmx");
    im.space = TutorialEntry(a, "clsp");
    im.shift = TutorialEntry(a, "clsh");
    im.letter = TutorialEntry(a, "clsm");
    // Steps of all lessons lie in one flat array, with index running on from lesson to lesson.
    // StepImage finds the place again by adding up kStepCount, so lesson 2 step 1 is at
    // kStepCount[1].
    int index = 0;
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson)
        for (int step = 1; step <= kStepCount[lesson]; ++step, ++index)
        {
            std::snprintf(name, sizeof(name), "le%d-%d", lesson, step);
            im.instruction[index] = TutorialEntry(a, name);
            std::snprintf(name, sizeof(name), "me%d-%d", lesson, step);
            im.success[index] = TutorialEntry(a, name);
        }
    im.sp = TutorialEntry(a, "sp");
    im.booster = TutorialEntry(a, "boo");
    im.standardWeapon = TutorialEntry(a, "stanwe");
    im.specialWeapon = TutorialEntry(a, "speswe");
    im.bullets1 = TutorialEntry(a, "bull1");
    im.heat1 = TutorialEntry(a, "heat_1st");
    im.bullets2 = TutorialEntry(a, "bull2");
    im.heat2 = TutorialEntry(a, "heat_2nd");
    im.helpTicker = TutorialEntry(a, "helptex");
    for (int digit = 0; digit < 10; ++digit)
    {
        std::snprintf(name, sizeof(name), "%d", digit);
        im.digits[digit] = TutorialEntry(a, name);
    }
    im.point = TutorialEntry(a, "CL");
    im.ok = TutorialEntry(a, "ok");
    im.fail = TutorialEntry(a, "fail");
    return S_OK;
}

namespace
{
// Runs the action on every loaded picture, single ones and arrays alike. An image added to
// TUTORIAL_IMAGES must be added here too, or it is left out when the device is restored or
// invalidated. The list holds addresses because the owning pointers cannot be copied.
template <class Action>
void ForEachTutorialPicture(CTutorial::TUTORIAL_IMAGES& im, Action&& action)
{
    for (auto* single : {&im.main, &im.chart, &im.character, &im.complete, &im.selected, &im.pausePanel, &im.diagram,
                         &im.leftButton, &im.rightButton, &im.mouseMove, &im.space, &im.shift, &im.letter, &im.sp,
                         &im.booster, &im.standardWeapon, &im.specialWeapon, &im.bullets1, &im.heat1, &im.bullets2,
                         &im.heat2, &im.helpTicker, &im.point, &im.ok, &im.fail})
        if (*single) action(**single);
    ForEachTutorialImage(im.start, action);
    ForEachTutorialImage(im.end, action);
    for (auto& row : im.pauseRows) ForEachTutorialImage(row, action);
    ForEachTutorialImage(im.instruction, action);
    ForEachTutorialImage(im.success, action);
    ForEachTutorialImage(im.digits, action);
}
} // namespace

// Restores the pictures first and lays out the screens afterwards, since the layout asks the
// images for their sizes. Before InitDeviceObjects there is nothing to restore, and that counts as
// success.
HRESULT CTutorial::RestoreDeviceObjects()
{
    if (!m_pImages) return S_OK;
    ForEachTutorialPicture(*m_pImages, [](CUIImage& image) { image.RestoreDeviceObjects(); });
    // On a screen 768 high this gives 256 - 59 = 197. RenderCountdown derives its own height from
    // this value.
    m_nInstructionY = tutorial::ScreenHeight() / 3 - 59;
    // The menu, pause panel and diagram follow the screen size as the instruction image does; a
    // restore after a new screen size must not leave them where the old one put them.
    LayoutScreens();
    return S_OK;
}

// The image objects stay in m_pImages, so RestoreDeviceObjects can later bring back the same set
// without reading the archive again.
HRESULT CTutorial::InvalidateDeviceObjects()
{
    if (m_pImages) ForEachTutorialPicture(*m_pImages, [](CUIImage& image) { image.InvalidateDeviceObjects(); });
    return S_OK;
}

HRESULT CTutorial::DeleteDeviceObjects()
{
    // A bare pointer that owns nothing. It is cleared before the set goes, because pointers handed
    // out by StepImage end with m_pImages.
    m_pCurrentImage = nullptr;
    m_pImages.reset();
    m_pArchive.reset();
    return S_OK;
}

// Centres the chart on the left quarter of the screen and the pause panel on the whole of it, and
// puts the diagram in the bottom left corner. The halves are integer divisions, so the float
// positions hold whole pixels and the mouse handlers lose nothing when they cast them back.
// Without images the sizes count as 0, so this must run again once they are loaded.
void CTutorial::LayoutScreens()
{
    const int w = tutorial::ScreenWidth(), h = tutorial::ScreenHeight();
    const TUTORIAL_IMAGES* im = m_pImages.get();
    m_fMenuX = static_cast<float>(w / 4 - TutorialImageWidth(im ? im->chart.get() : nullptr) / 2);
    m_fMenuY = static_cast<float>(h / 2 - TutorialImageHeight(im ? im->chart.get() : nullptr) / 2);
    m_fPauseX = static_cast<float>((w - TutorialImageWidth(im ? im->pausePanel.get() : nullptr)) / 2);
    m_fPauseY = static_cast<float>(h / 2 - TutorialImageHeight(im ? im->pausePanel.get() : nullptr) / 2);
    m_nDiagramX = 0;
    m_nDiagramY = h - TutorialImageHeight(im ? im->diagram.get() : nullptr);
}

// Finds the instruction or success picture of the current step. Lesson 0, the menu, and a lesson
// or step out of range give null. The image stays owned by m_pImages, so the caller must not keep
// the pointer past DeleteDeviceObjects.
CUIImage* CTutorial::StepImage(bool success) const
{
    if (!m_pImages || m_nLesson < 1 || m_nLesson > LESSON_COUNT || m_nStep < 1 || m_nStep > kStepCount[m_nLesson])
        return nullptr;
    // Steps count from 1 and the array from 0. The loop then adds the steps of the lessons before
    // this one, in the order in which InitDeviceObjects filled the array.
    int index = m_nStep - 1;
    for (int lesson = 1; lesson < m_nLesson; ++lesson) index += kStepCount[lesson];
    return (success ? m_pImages->success : m_pImages->instruction)[index].get();
}

// Puts the ticker just past the right edge with its clock at 0. UpdateHelpTicker calls this again
// for every new pass.
void CTutorial::StartHelpTicker()
{
    m_bTickerVisible = 1;
    m_nTickerX = tutorial::ScreenWidth();
    m_fTickerTime = 0.0f;
}

void CTutorial::UpdateHelpTicker(float t)
{
    m_fTickerTime += t;
    // The place is worked out from the total time, not moved by a little each frame, so cutting to
    // whole pixels does not add up. On a screen 1024 wide, three seconds in, x is 1024 - 300 =
    // 724.
    m_nTickerX = static_cast<int>(static_cast<float>(tutorial::ScreenWidth()) - kTutorialTickerSpeed * m_fTickerTime);
    const int width = m_pImages ? TutorialImageWidth(m_pImages->helpTicker.get()) : 0;
    // Hidden once its right end has passed the left edge. The clock runs on while it is hidden,
    // and the next pass starts when the period is over.
    if (m_nTickerX < -width) m_bTickerVisible = 0;
    if (m_fTickerTime > kTutorialTickerPeriod) StartHelpTicker();
}

// Draws whatever the current state asks for, later pictures over earlier ones. The tests on the
// first line matter for the helpers as well, since they use m_pImages without checking it.
void CTutorial::Render()
{
    if (!m_bActive || !m_pImages) return;
    TUTORIAL_IMAGES& im = *m_pImages;
    if (m_bPausePanelOpen)
    {
        DrawTutorialImage(im.pausePanel.get(), m_fPauseX, m_fPauseY);
        for (int row = 0; row < 4; ++row)
            DrawTutorialImage(im.pauseRows[row][m_anPauseRowState[row]].get(), m_fPauseX + kTutorialPauseRowLeft,
                 m_fPauseY + static_cast<float>(kTutorialPauseRowTops[row]));
    }
    if (m_bInputDiagramShown) RenderInputDiagram();
    if (m_nLesson == 0)
        RenderLessonMenu();
    else
        RenderGaugeHints();
    // Mode 2 shows the picture at the instruction's place and mode 3 at the success place. In
    // other modes nothing is drawn, even with an image set.
    if (m_pCurrentImage && (m_nImageMode == 2 || m_nImageMode == 3))
    {
        const D3DCOLOR colour = TutorialBlinkColour(m_fPhaseTimer, 2);
        if (m_nImageMode == 2)
            DrawTutorialImage(m_pCurrentImage, static_cast<float>(m_nInstructionX), static_cast<float>(m_nInstructionY), colour);
        else
        {
            DrawTutorialImage(m_pCurrentImage, static_cast<float>(m_nSuccessX), static_cast<float>(m_nSuccessY), colour);
            // The success picture of lesson 9 carries the number of targets destroyed. The count
            // is clamped because it indexes ten digit images: 12 would show as 9.
            if (m_nLesson == 9)
                DrawTutorialImage(im.digits[std::clamp(m_nTargetsDestroyed, 0, 9)].get(), static_cast<float>(m_nSuccessX + 190),
                     static_cast<float>(m_nSuccessY + 15), colour);
        }
    }
    if (m_bTickerVisible && m_nPhase == PHASE_PLAY)
        DrawTutorialImage(im.helpTicker.get(), static_cast<float>(m_nTickerX), static_cast<float>(tutorial::ScreenHeight() - 30));
    // At 0 the digits vanish; "0.0" appears only for the last tenth of a second.
    if (m_fCountdown > 0.0f) RenderCountdown();
}

void CTutorial::RenderLessonMenu()
{
    TUTORIAL_IMAGES& im = *m_pImages;
    const int w = tutorial::ScreenWidth(), h = tutorial::ScreenHeight();
    // The size test keeps the divisions below from dividing by 0. A picture 512 wide on a screen
    // 1024 wide gets a scale of 2.
    if (CUIImage* main = im.main.get(); main && TutorialImageWidth(main) && TutorialImageHeight(main))
    {
        main->SetScale(static_cast<float>(w) / static_cast<float>(TutorialImageWidth(main)),
                       static_cast<float>(h) / static_cast<float>(TutorialImageHeight(main)));
        DrawTutorialImage(main, 0.0f, 0.0f);
    }
    DrawTutorialImage(im.character.get(), static_cast<float>(w - TutorialImageWidth(im.character.get())),
         static_cast<float>(h - TutorialImageHeight(im.character.get())));
    DrawTutorialImage(im.chart.get(), m_fMenuX, m_fMenuY);
    // Counts through the groups without starting over, so it indexes m_anResult directly, and row
    // + 1 is the lesson number. The first row of the second group is row 4, lesson 5.
    int row = 0;
    for (const TUTORIAL_ROW_GROUP& group : kTutorialRowGroups)
        for (int i = 0; i < group.count; ++i, ++row)
        {
            const float y = m_fMenuY + static_cast<float>(group.top + kTutorialRowHeight * i);
            if (m_anResult[row]) DrawTutorialImage(im.complete.get(), m_fMenuX + kTutorialCompleteX, y);
            if (m_nSelectedLesson == row + 1) DrawTutorialImage(im.selected.get(), m_fMenuX + kTutorialRowLeft, y);
        }
    DrawTutorialImage(im.start[m_nMenuStartState].get(), m_fMenuX + kTutorialStartLeft, m_fMenuY + kTutorialMenuButtonTop);
    DrawTutorialImage(im.end[m_nMenuEndState].get(), m_fMenuX + kTutorialEndLeft, m_fMenuY + kTutorialMenuButtonTop);
}

void CTutorial::RenderInputDiagram()
{
    TUTORIAL_IMAGES& im = *m_pImages;
    const float dx = static_cast<float>(m_nDiagramX), dy = static_cast<float>(m_nDiagramY);
    DrawTutorialImage(im.diagram.get(), dx, dy);
    // The second half of every second.
    const bool blinkOn = static_cast<int>(m_fPhaseTimer * 10.0f) % 10 >= 5;
    // One spot of the diagram: x and y are offsets from the diagram's corner, and held keeps the
    // spot lit through the dark half of the blink.
    struct HIGHLIGHT
    {
        int hint;
        CUIImage* image;
        float x, y;
        bool held;
    };
    // The six letter keys share one picture drawn at different places. The mouse buttons come from
    // members, the keys are asked for on every draw, and mouse movement has no held state, so it
    // can only blink.
    const HIGHLIGHT highlights[] = {
        {HINT_LBUTTON, im.leftButton.get(), 187, 36, m_bLeftButtonHeld != 0},
        {HINT_RBUTTON, im.rightButton.get(), 220, 36, m_bRightButtonHeld != 0},
        {HINT_MOUSE, im.mouseMove.get(), 181, 32, false},
        {HINT_SPACE, im.space.get(), 114, 210, AppIsKeyDown(kDiagramSpace) != 0},
        {HINT_SHIFT, im.shift.get(), 20, 165, AppIsKeyDown(kDiagramShift) != 0},
        {HINT_W, im.letter.get(), 106, 97, AppIsKeyDown(kDiagramW) != 0},
        {HINT_A, im.letter.get(), 80, 131, AppIsKeyDown(kDiagramA) != 0},
        {HINT_S, im.letter.get(), 114, 131, AppIsKeyDown(kDiagramS) != 0},
        {HINT_D, im.letter.get(), 148, 131, AppIsKeyDown(kDiagramD) != 0},
        {HINT_C, im.letter.get(), 114, 165, AppIsKeyDown(kDiagramC) != 0},
        {HINT_B, im.letter.get(), 183, 165, AppIsKeyDown(kDiagramB) != 0},
    };
    // The hint flag comes first: a key the step does not ask for stays dark even while it is held.
    // For a wanted key, 2.7 seconds gives 27 % 10 = 7 and lights it, while 3.2 gives 2 and lights
    // it only if held.
    for (const HIGHLIGHT& light : highlights)
        if (m_abHint[light.hint] && (blinkOn || light.held)) DrawTutorialImage(light.image, dx + light.x, dy + light.y);
}

// Points at HUD gauges during the setup phase of some lessons. Apart from lesson 6, the places are
// fixed screen pixels, so they must be adjusted here if those gauges move.
void CTutorial::RenderGaugeHints()
{
    if (m_nPhase != PHASE_SETUP) return;
    TUTORIAL_IMAGES& im = *m_pImages;
    const D3DCOLOR colour = TutorialBlinkColour(m_fPhaseTimer, 0);
    switch (m_nLesson)
    {
    case 3:
        if (m_nStep == 2) DrawTutorialImage(im.sp.get(), 103, 5, colour);
        break;
    case 4:
        DrawTutorialImage(im.booster.get(), 0, 13, colour);
        break;
    case 6:
    {
        // The weapon slots' hints stand above the item window's panel; of that window the other
        // windows can ask only the equipment view's place, the panel that holds the weapon slots,
        // so that is the panel they follow, wherever the player put it.
        POINT panel{};
        const IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
        // Without an item window, or when it gives no position, the hints are left out, as there
        // is no panel to stand above.
        if (!items || !items->GetEquipWindowPosition(panel)) break;
        DrawTutorialImage(im.standardWeapon.get(), static_cast<float>(panel.x + 2), static_cast<float>(panel.y - 103), colour);
        DrawTutorialImage(im.specialWeapon.get(), static_cast<float>(panel.x + 245), static_cast<float>(panel.y - 103),
                          colour);
        break;
    }
    case 7:
        DrawTutorialImage(im.bullets1.get(), 55, 179, colour);
        DrawTutorialImage(im.heat1.get(), 55, 188, colour);
        break;
    case 8:
        DrawTutorialImage(im.bullets2.get(), 55, 208, colour);
        DrawTutorialImage(im.heat2.get(), 55, 217, colour);
        break;
    default:
        break;
    }
}

void CTutorial::RenderCountdown()
{
    const std::string text = CountdownText(m_fCountdown);
    const int w = tutorial::ScreenWidth();
    // The start depends on the length so that the right end stays put while digits drop away.
    // "123.4" takes 4 * 34 + 11 = 147 from -107, "12.3" takes 113 from -73 and "1.2" takes 79 from
    // -39; each ends 40 right of the middle.
    int x = text.size() == 5 ? w / 2 - 107 : text.size() == 4 ? w / 2 - 73 : w / 2 - 39;
    // Cut to a whole pixel: an instruction height of 197 gives 78.8 and so 78.
    const float y = static_cast<float>(static_cast<int>(0.4f * static_cast<float>(m_nInstructionY)));
    for (char c : text)
    {
        if (c == '.')
        {
            DrawTutorialImage(m_pImages->point.get(), static_cast<float>(x), y);
            x += kTutorialPointWidth;
            continue;
        }
        DrawTutorialImage(m_pImages->digits[c - '0'].get(), static_cast<float>(x), y);
        x += kTutorialDigitWidth;
    }
}

// Handles the mouse on the lesson menu, with rectangles built from the same offsets that
// RenderLessonMenu draws with. It returns 1 for every message, whether or not something was hit.
int CTutorial::OnLessonMenuMessage(UINT msg, LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    const int mx = static_cast<int>(m_fMenuX), my = static_cast<int>(m_fMenuY);
    const bool onStart = InsideTutorialRect(p.x, p.y, mx + kTutorialStartLeft, my + kTutorialMenuButtonTop, mx + kTutorialStartLeft + kTutorialMenuButtonWidth,
                                my + kTutorialMenuButtonBottom);
    const bool onEnd = InsideTutorialRect(p.x, p.y, mx + kTutorialEndLeft, my + kTutorialMenuButtonTop, mx + kTutorialEndLeft + kTutorialMenuButtonWidth,
                              my + kTutorialMenuButtonBottom);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // State 0 is the picture for under the pointer, 3 the idle one. Both buttons are set on
        // every move, so leaving one also resets it.
        m_nMenuStartState = onStart ? 0 : 3;
        m_nMenuEndState = onEnd ? 0 : 3;
        break;
    case WM_LBUTTONDOWN:
        m_nMenuStartState = onStart ? 1 : 3;
        m_nMenuEndState = onEnd ? 1 : 3;
        // A press beside the rows gives 0 and keeps the earlier selection, so pressing START does
        // not lose the chosen lesson.
        if (const int lesson = TutorialLessonAt(p.x, p.y, mx, my)) m_nSelectedLesson = lesson;
        break;
    case WM_LBUTTONUP:
        // Only the place of the release counts; where the button went down is not remembered.
        if (onStart)
        {
            // A refused lesson leaves START pressed.
            StartSelectedLesson();
            m_nMenuStartState = 1;
        }
        else
            m_nMenuStartState = 3;
        if (onEnd)
        {
            m_nMenuEndState = 1;
            IInterfaceManager* manager = faces::InterfaceManager();
            // The prologue is tried only when it is wanted and a manager exists. If it starts
            // playing, no end request goes out from here; in the other cases the request is sent
            // at once, by the manager or, without one, directly to the field server.
            if (!(m_bPlayPrologue && manager && manager->PlayImageSequence("Prolog.tex", 4)))
            {
                if (manager)
                    manager->SendTutorialEnd();
                else
                    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::TutorialEnd());
            }
        }
        else
            m_nMenuEndState = 3;
        break;
    case WM_LBUTTONDBLCLK:
        // Windows sends a button press before the double click, and that press has already
        // selected the row, so StartSelectedLesson finds the lesson that was clicked.
        if (TutorialLessonAt(p.x, p.y, mx, my) != 0) StartSelectedLesson();
        break;
    default:
        break;
    }
    return 1;
}

// Finds the row under the pointer and changes its picture or carries out its action. The result is
// 2 when a press or release hits a usable row and 1 otherwise, including for every mouse move.
int CTutorial::OnPausePanelMessage(UINT msg, LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    // 0 for no row, else 1 to 4, so a row's state is at under - 1.
    int under = 0;
    for (int row = 0; row < 4; ++row)
    {
        const int top = static_cast<int>(m_fPauseY) + kTutorialPauseRowTops[row];
        const int left = static_cast<int>(m_fPauseX);
        // The edges themselves do not count: with the panel at y 0 the first row takes 34 to 61.
        if (p.x > left + kTutorialPauseRowLeft && p.x < left + kTutorialPauseRowRight && p.y > top && p.y < top + kTutorialPauseRowHeight)
            under = row + 1;
    }
    // State 2 switches the third row, the way back to the lesson menu, off. It is read before the
    // states change below, and the move handler leaves it alone so that the row is not switched on
    // by passing over it.
    const bool rowThreeEnabled = m_anPauseRowState[2] != 2;
    const bool usable = under != 0 && (under != 3 || rowThreeEnabled);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Rows go back to idle before the one under the pointer is lit, so at most one shows as
        // lit.
        for (int row = 0; row < 4; ++row)
            if (row != 2 || rowThreeEnabled) m_anPauseRowState[row] = 3;
        if (usable) m_anPauseRowState[under - 1] = 0;
        return 1;
    case WM_LBUTTONDOWN:
        if (usable) m_anPauseRowState[under - 1] = 1;
        return usable ? 2 : 1;
    case WM_LBUTTONUP:
        if (!usable) return 1;
        switch (under)
        {
        case 1:
            ClosePausePanel();
            break;
        case 2:
            RestartPhase();
            break;
        case 3:
            ReturnToLessonMenu();
            break;
        // Only row 4 gets here, since usable has already ruled out 0.
        default:
            Finish();
            break;
        }
        return 2;
    default:
        return 1;
    }
}
