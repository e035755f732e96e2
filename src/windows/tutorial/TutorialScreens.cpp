// The tutorial's own screens over the 3D view: the lesson menu, the pause panel, the keyboard and
// mouse diagram, the step images, the gauge hints, the help ticker and the countdown digits.
#include "windows/tutorial/Tutorial.h"

#include "data/GameData.h"
#include "data/ResourcePaths.h"
#include "platform/Messages.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/InterfaceManager.h"
#include "faces/WorldServices.h"
#include "net/MessageTypes.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/tutorial/TutorialInternal.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kTextureFolder = 4;
constexpr int kDigitWidth = 34, kPointWidth = 11;
constexpr int kRowHeight = 32;
// The menu's rows: lessons 1 to 4, 5 to 9 and 10, each group with its top and its row count.
struct LESSON_ROW_GROUP
{
    int top;
    int count;
    int firstLesson;
};
constexpr LESSON_ROW_GROUP kRowGroups[] = {{65, 4, 1}, {231, 5, 5}, {429, 1, 10}};
constexpr int kRowLeft = 19, kRowRight = 349;
constexpr int kCompleteX = 241;
constexpr int kMenuButtonTop = 489, kMenuButtonBottom = 516, kStartLeft = 198, kEndLeft = 274, kMenuButtonWidth = 70;
constexpr int kPauseRowLeft = 18, kPauseRowRight = 214, kPauseRowTops[4] = {33, 67, 101, 135}, kPauseRowHeight = 29;
constexpr float kTickerSpeed = 100.0f, kTickerPeriod = 20.0f;
// DirectInput codes of the keys the diagram lights up while held.
constexpr int kDiagramSpace = 57, kDiagramShift = 42, kDiagramW = 17, kDiagramA = 30, kDiagramS = 31, kDiagramD = 32,
              kDiagramC = 46, kDiagramB = 48;

std::unique_ptr<CUIImage> Entry(const CGameData* archive, const char* name)
{
    return archive ? MakeImage(archive->Find(name)) : nullptr;
}

void Draw(CUIImage* image, float x, float y, D3DCOLOR colour = 0xFFFFFFFF)
{
    if (!image) return;
    image->SetColor(colour);
    DrawImageAt(image, x, y);
}

int Width(const CUIImage* image)
{
    return image ? image->GetImgWidth() : 0;
}

int Height(const CUIImage* image)
{
    return image ? image->GetImgHeight() : 0;
}

D3DCOLOR BlinkColour(float time, int mode)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->GetBlinkColor(time, mode, 1.0f, 0.0f) : 0xFFFFFFFF;
}

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The lesson under a point of the menu, 0 for none (a row past its group selects nothing).
int LessonAt(int x, int y, int mx, int my)
{
    if (x < mx + kRowLeft || x > mx + kRowRight) return 0;
    for (const LESSON_ROW_GROUP& group : kRowGroups)
    {
        const int top = my + group.top;
        if (y < top || y > top + group.count * kRowHeight) continue;
        const int row = (y - top) / kRowHeight;
        return row < group.count ? group.firstLesson + row : 0;
    }
    return 0;
}

template <size_t N>
void ForEach(std::unique_ptr<CUIImage> (&images)[N], auto&& action)
{
    for (auto& image : images)
        if (image) action(*image);
}
} // namespace

std::string CTutorial::CountdownText(float seconds)
{
    // Tenths of a second, as the digits show them: at least one whole digit and the tenths.
    const int value = static_cast<int>(seconds * 10.0f);
    const int places = seconds >= 100.0f ? 4 : seconds >= 10.0f ? 3 : 2;
    std::string text;
    int rest = value;
    for (int place = places; place >= 1; --place)
    {
        int divisor = 1;
        for (int k = 1; k < place; ++k) divisor *= 10;
        // The leading place takes what is left above it, clamped to one digit image.
        const int digit = std::clamp(rest / divisor, 0, 9);
        rest -= (rest / divisor) * divisor;
        text += static_cast<char>('0' + digit);
        if (place == 2) text += '.';
    }
    return text;
}

void CTutorial::OpenArchive()
{
    std::string path;
    GetResourcePath(path, kTextureFolder, "tutorial.tex");
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
}

HRESULT CTutorial::InitDeviceObjects()
{
    DeleteDeviceObjects();
    OpenArchive();
    const CGameData* a = m_pArchive.get();
    m_pImages = std::make_unique<TUTORIAL_IMAGES>();
    TUTORIAL_IMAGES& im = *m_pImages;
    im.main = Entry(a, "main");
    im.chart = Entry(a, "chart");
    im.character = Entry(a, "cari");
    im.complete = Entry(a, "complete");
    im.selected = Entry(a, "selectc");
    char name[32];
    static constexpr const char* kRowNames[4] = {"ahead", "bhead", "mainsc", "ended"};
    for (int state = 0; state < 4; ++state)
    {
        std::snprintf(name, sizeof(name), "str%d", state);
        im.start[state] = Entry(a, name);
        std::snprintf(name, sizeof(name), "ende%d", state);
        im.end[state] = Entry(a, name);
        for (int row = 0; row < 4; ++row)
        {
            std::snprintf(name, sizeof(name), "%s%d", kRowNames[row], state);
            im.pauseRows[row][state] = Entry(a, name);
        }
    }
    im.pausePanel = Entry(a, "backa");
    im.diagram = Entry(a, "insertbk");
    im.leftButton = Entry(a, "clml");
    im.rightButton = Entry(a, "clmr");
    im.mouseMove = Entry(a, "clmx");
    im.space = Entry(a, "clsp");
    im.shift = Entry(a, "clsh");
    im.letter = Entry(a, "clsm");
    int index = 0;
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson)
        for (int step = 1; step <= kStepCount[lesson]; ++step, ++index)
        {
            std::snprintf(name, sizeof(name), "le%d-%d", lesson, step);
            im.instruction[index] = Entry(a, name);
            std::snprintf(name, sizeof(name), "me%d-%d", lesson, step);
            im.success[index] = Entry(a, name);
        }
    im.sp = Entry(a, "sp");
    im.booster = Entry(a, "boo");
    im.standardWeapon = Entry(a, "stanwe");
    im.specialWeapon = Entry(a, "speswe");
    im.bullets1 = Entry(a, "bull1");
    im.heat1 = Entry(a, "heat_1st");
    im.bullets2 = Entry(a, "bull2");
    im.heat2 = Entry(a, "heat_2nd");
    im.helpTicker = Entry(a, "helptex");
    for (int digit = 0; digit < 10; ++digit)
    {
        std::snprintf(name, sizeof(name), "%d", digit);
        im.digits[digit] = Entry(a, name);
    }
    im.point = Entry(a, "CL");
    im.ok = Entry(a, "ok");
    im.fail = Entry(a, "fail");
    return S_OK;
}

namespace
{
template <class Action>
void ForEachImage(CTutorial::TUTORIAL_IMAGES& im, Action&& action)
{
    for (auto* single : {&im.main, &im.chart, &im.character, &im.complete, &im.selected, &im.pausePanel, &im.diagram,
                         &im.leftButton, &im.rightButton, &im.mouseMove, &im.space, &im.shift, &im.letter, &im.sp,
                         &im.booster, &im.standardWeapon, &im.specialWeapon, &im.bullets1, &im.heat1, &im.bullets2,
                         &im.heat2, &im.helpTicker, &im.point, &im.ok, &im.fail})
        if (*single) action(**single);
    ForEach(im.start, action);
    ForEach(im.end, action);
    for (auto& row : im.pauseRows) ForEach(row, action);
    ForEach(im.instruction, action);
    ForEach(im.success, action);
    ForEach(im.digits, action);
}
} // namespace

HRESULT CTutorial::RestoreDeviceObjects()
{
    if (!m_pImages) return S_OK;
    ForEachImage(*m_pImages, [](CUIImage& image) { image.RestoreDeviceObjects(); });
    m_nInstructionY = tutorial::ScreenHeight() / 3 - 59;
    LayoutScreens();
    return S_OK;
}

HRESULT CTutorial::InvalidateDeviceObjects()
{
    if (m_pImages) ForEachImage(*m_pImages, [](CUIImage& image) { image.InvalidateDeviceObjects(); });
    return S_OK;
}

HRESULT CTutorial::DeleteDeviceObjects()
{
    m_pCurrentImage = nullptr;
    m_pImages.reset();
    m_pArchive.reset();
    return S_OK;
}

void CTutorial::LayoutScreens()
{
    const int w = tutorial::ScreenWidth(), h = tutorial::ScreenHeight();
    const TUTORIAL_IMAGES* im = m_pImages.get();
    m_fMenuX = static_cast<float>(w / 4 - Width(im ? im->chart.get() : nullptr) / 2);
    m_fMenuY = static_cast<float>(h / 2 - Height(im ? im->chart.get() : nullptr) / 2);
    m_fPauseX = static_cast<float>((w - Width(im ? im->pausePanel.get() : nullptr)) / 2);
    m_fPauseY = static_cast<float>(h / 2 - Height(im ? im->pausePanel.get() : nullptr) / 2);
    m_nDiagramX = 0;
    m_nDiagramY = h - Height(im ? im->diagram.get() : nullptr);
}

CUIImage* CTutorial::StepImage(bool success) const
{
    if (!m_pImages || m_nLesson < 1 || m_nLesson > LESSON_COUNT || m_nStep < 1 || m_nStep > kStepCount[m_nLesson])
        return nullptr;
    int index = m_nStep - 1;
    for (int lesson = 1; lesson < m_nLesson; ++lesson) index += kStepCount[lesson];
    return (success ? m_pImages->success : m_pImages->instruction)[index].get();
}

void CTutorial::StartHelpTicker()
{
    m_bTickerVisible = 1;
    m_nTickerX = tutorial::ScreenWidth();
    m_fTickerTime = 0.0f;
}

void CTutorial::UpdateHelpTicker(float t)
{
    m_fTickerTime += t;
    m_nTickerX = tutorial::ScreenWidth() - static_cast<int>(kTickerSpeed * m_fTickerTime);
    const int width = m_pImages ? Width(m_pImages->helpTicker.get()) : 0;
    if (m_nTickerX < -width) m_bTickerVisible = 0;
    if (m_fTickerTime > kTickerPeriod) StartHelpTicker();
}

void CTutorial::Render()
{
    if (!m_bActive || !m_pImages) return;
    TUTORIAL_IMAGES& im = *m_pImages;
    if (m_bPausePanelOpen)
    {
        Draw(im.pausePanel.get(), m_fPauseX, m_fPauseY);
        for (int row = 0; row < 4; ++row)
            Draw(im.pauseRows[row][m_anPauseRowState[row]].get(), m_fPauseX + kPauseRowLeft,
                 m_fPauseY + static_cast<float>(kPauseRowTops[row]));
    }
    if (m_bInputDiagramShown) RenderInputDiagram();
    if (m_nLesson == 0)
        RenderLessonMenu();
    else
        RenderGaugeHints();
    if (m_pCurrentImage && (m_nImageMode == 2 || m_nImageMode == 3))
    {
        const D3DCOLOR colour = BlinkColour(m_fPhaseTimer, 2);
        if (m_nImageMode == 2)
            Draw(m_pCurrentImage, static_cast<float>(m_nInstructionX), static_cast<float>(m_nInstructionY), colour);
        else
        {
            Draw(m_pCurrentImage, static_cast<float>(m_nSuccessX), static_cast<float>(m_nSuccessY), colour);
            if (m_nLesson == 9)
                Draw(im.digits[std::clamp(m_nTargetsDestroyed, 0, 9)].get(), static_cast<float>(m_nSuccessX + 190),
                     static_cast<float>(m_nSuccessY + 15), colour);
        }
    }
    if (m_bTickerVisible && m_nPhase == PHASE_PLAY)
        Draw(im.helpTicker.get(), static_cast<float>(m_nTickerX), static_cast<float>(tutorial::ScreenHeight() - 30));
    if (m_fCountdown > 0.0f) RenderCountdown();
}

void CTutorial::RenderLessonMenu()
{
    TUTORIAL_IMAGES& im = *m_pImages;
    const int w = tutorial::ScreenWidth(), h = tutorial::ScreenHeight();
    if (CUIImage* main = im.main.get(); main && Width(main) && Height(main))
    {
        main->SetScale(static_cast<float>(w) / static_cast<float>(Width(main)),
                       static_cast<float>(h) / static_cast<float>(Height(main)));
        Draw(main, 0.0f, 0.0f);
    }
    Draw(im.character.get(), static_cast<float>(w - Width(im.character.get())),
         static_cast<float>(h - Height(im.character.get())));
    Draw(im.chart.get(), m_fMenuX, m_fMenuY);
    int row = 0;
    for (const LESSON_ROW_GROUP& group : kRowGroups)
        for (int i = 0; i < group.count; ++i, ++row)
        {
            const float y = m_fMenuY + static_cast<float>(group.top + kRowHeight * i);
            if (m_anResult[row]) Draw(im.complete.get(), m_fMenuX + kCompleteX, y);
            if (m_nSelectedLesson == row + 1) Draw(im.selected.get(), m_fMenuX + kRowLeft, y);
        }
    Draw(im.start[m_nMenuStartState].get(), m_fMenuX + kStartLeft, m_fMenuY + kMenuButtonTop);
    Draw(im.end[m_nMenuEndState].get(), m_fMenuX + kEndLeft, m_fMenuY + kMenuButtonTop);
}

void CTutorial::RenderInputDiagram()
{
    TUTORIAL_IMAGES& im = *m_pImages;
    const float dx = static_cast<float>(m_nDiagramX), dy = static_cast<float>(m_nDiagramY);
    Draw(im.diagram.get(), dx, dy);
    // The second half of every second.
    const bool blinkOn = static_cast<int>(m_fPhaseTimer * 10.0f) % 10 >= 5;
    struct HIGHLIGHT
    {
        int hint;
        CUIImage* image;
        float x, y;
        bool held;
    };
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
    for (const HIGHLIGHT& light : highlights)
        if (m_abHint[light.hint] && (blinkOn || light.held)) Draw(light.image, dx + light.x, dy + light.y);
}

void CTutorial::RenderGaugeHints()
{
    if (m_nPhase != PHASE_SETUP) return;
    TUTORIAL_IMAGES& im = *m_pImages;
    const D3DCOLOR colour = BlinkColour(m_fPhaseTimer, 0);
    switch (m_nLesson)
    {
    case 3:
        if (m_nStep == 2) Draw(im.sp.get(), 103, 5, colour);
        break;
    case 4:
        Draw(im.booster.get(), 0, 13, colour);
        break;
    case 7:
        Draw(im.bullets1.get(), 55, 179, colour);
        Draw(im.heat1.get(), 55, 188, colour);
        break;
    case 8:
        Draw(im.bullets2.get(), 55, 208, colour);
        Draw(im.heat2.get(), 55, 217, colour);
        break;
    default:
        break;
    }
}

void CTutorial::RenderCountdown()
{
    const std::string text = CountdownText(m_fCountdown);
    const int w = tutorial::ScreenWidth();
    int x = text.size() == 5 ? w / 2 - 107 : text.size() == 4 ? w / 2 - 73 : w / 2 - 39;
    const float y = static_cast<float>(static_cast<int>(0.4f * static_cast<float>(m_nInstructionY)));
    for (char c : text)
    {
        if (c == '.')
        {
            Draw(m_pImages->point.get(), static_cast<float>(x), y);
            x += kPointWidth;
            continue;
        }
        Draw(m_pImages->digits[c - '0'].get(), static_cast<float>(x), y);
        x += kDigitWidth;
    }
}

int CTutorial::OnLessonMenuMessage(UINT msg, LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    const int mx = static_cast<int>(m_fMenuX), my = static_cast<int>(m_fMenuY);
    const bool onStart = Inside(p.x, p.y, mx + kStartLeft, my + kMenuButtonTop, mx + kStartLeft + kMenuButtonWidth,
                                my + kMenuButtonBottom);
    const bool onEnd = Inside(p.x, p.y, mx + kEndLeft, my + kMenuButtonTop, mx + kEndLeft + kMenuButtonWidth,
                              my + kMenuButtonBottom);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_nMenuStartState = onStart ? 0 : 3;
        m_nMenuEndState = onEnd ? 0 : 3;
        break;
    case WM_LBUTTONDOWN:
        m_nMenuStartState = onStart ? 1 : 3;
        m_nMenuEndState = onEnd ? 1 : 3;
        if (const int lesson = LessonAt(p.x, p.y, mx, my)) m_nSelectedLesson = lesson;
        break;
    case WM_LBUTTONUP:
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
            if (!(m_bPlayPrologue && manager && manager->PlayImageSequence("Prolog.tex", 4)))
            {
                if (manager)
                    manager->SendTutorialEnd();
                else
                    tutorial::SendField(T_FC_TUTORIAL_END, nullptr, 0);
            }
        }
        else
            m_nMenuEndState = 3;
        break;
    case WM_LBUTTONDBLCLK:
        if (LessonAt(p.x, p.y, mx, my) != 0) StartSelectedLesson();
        break;
    default:
        break;
    }
    return 1;
}

int CTutorial::OnPausePanelMessage(UINT msg, LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    int under = 0;
    for (int row = 0; row < 4; ++row)
    {
        const int top = static_cast<int>(m_fPauseY) + kPauseRowTops[row];
        const int left = static_cast<int>(m_fPauseX);
        if (p.x > left + kPauseRowLeft && p.x < left + kPauseRowRight && p.y > top && p.y < top + kPauseRowHeight)
            under = row + 1;
    }
    const bool rowThreeEnabled = m_anPauseRowState[2] != 2;
    const bool usable = under != 0 && (under != 3 || rowThreeEnabled);
    switch (msg)
    {
    case WM_MOUSEMOVE:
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
        default:
            Finish();
            break;
        }
        return 2;
    default:
        return 1;
    }
}
