/*
 * Lets the player read about two nations side by side and choose one, with a popup asking for
 * confirmation. BuildTexts wraps the fixed texts into one list of lines per nation; each column
 * draws 18 of them from the position of its own scroll bar. A click on a nation's button opens the
 * popup through ShowConfirm, which remembers the choice, and OnConfirmAnswer sends it with the
 * quest in progress. While the popup is visible, WndProc gives it all handled mouse messages.
 * Init, restore, invalidate and delete follow the life of the graphics device, and texts and
 * positions are rebuilt at every restore.
 */
#include "windows/account/InfluenceSelectWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "world/MyGear.h"

#include <cstdio>
#include <map>

namespace
{
constexpr int kInfluenceClickSound = 55;
constexpr int kInfluenceChooseSound = 81;
// Tied to the two heights below: 306 / 17 is 18, so the scroll bars' page is as long as what
// RenderTexts draws. Change the three together.
constexpr int kInfluencePageLines = 18;
constexpr int kInfluenceWrapWidth = 312;
constexpr int kInfluenceLineStep = 17;
constexpr int kInfluenceColumnHeight = 306;
constexpr int kInfluenceTrackWidth = 11;
constexpr int kInfluenceTrackLength = 355;
constexpr const char* kInfluenceFirstName = "本杰明";
constexpr const char* kInfluenceSecondName = "艾林顿";

// Per nation: the text after each of the headings "[说明]", "[背景]" and "[空中呐喊]".
struct INFLUENCE_TEXTS
{
    const char* paragraphs[3];
};
constexpr const char* kInfluenceHeadings[3] = {"[说明]", "[背景]", "[空中呐喊]"};
// The order is that of the columns: entry 0 belongs to the left column and m_pNationButtons[0],
// entry 1 to the right ones. Within an entry, the paragraphs follow the order of the headings.
constexpr INFLUENCE_TEXTS kInfluenceTexts[2] = {
    {{"B.C.U以本杰明城为中心，在周围的山地和海岸建立了多处前线基地，控制着通往北方矿区的航线。它的对手是以艾林顿为据点的A.N.I，"
      "两国的战机在边境空域几乎每天都会相遇。",
      "本杰明原是旧联邦的工业城市。联邦瓦解之后，城中的工厂主和工会组成议会，以保卫城市和航线为名建立了自己的军队，"
      "这就是B.C.U的开始。议会至今掌握着军费和物资的分配。",
      "B.C.U的空中力量以雇佣飞行员为主，只要签下合同，不问出身。议会按战绩付酬，优秀的飞行员可以获得最新的机体和专属的整备组。"}},
    {{"A.N.I以艾林顿城为中心，占据着南方的平原与群岛，拥有大片的农田和港口。它与北方的B.C.U争夺边境的资源，"
      "双方的前哨站沿着河谷一字排开。",
      "艾林顿在联邦时代是军港。联邦瓦解时，留守的舰队和城中的居民结成同盟，推举舰队司令为领袖，建立了A.N.I。"
      "军队至今是国家的核心，纪律严明。",
      "A.N.I的空军由正规部队和志愿者组成的航空团构成。志愿者经过训练后与正规飞行员并肩作战，立功者可以获得军衔和土地。"}},
};

POINT InfluenceRawPoint(LPARAM lParam)
{
    return UiPointOf(lParam);
}

void InfluenceClick()
{
    // Played at the origin, so it needs no own craft, unlike the choice sound.
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kInfluenceClickSound, D3DVECTOR{0, 0, 0}, FALSE);
}

std::unique_ptr<CUIImageButton> MakeInfluenceButton(const char* normal, const char* down, const char* over,
                                                    const char* disabled)
{
    auto button = std::make_unique<CUIImageButton>();
    // The order is normal, down, over, disabled. The popup's image names are therefore passed with
    // the endings 00, 01, 03, 02.
    button->SetImages(normal, down, over, disabled);
    return button;
}

std::unique_ptr<CTextureFont> MakeInfluenceFont()
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}
} // namespace

// ---- the confirmation popup ----

CInfluenceInfoWindow::CInfluenceInfoWindow() = default;

// The picture, the font and the buttons go with the popup as its children.
CInfluenceInfoWindow::~CInfluenceInfoWindow()
{
    ClearLines();
}

// Each part is made only while its pointer is null, so a repeated call adds no second child.
HRESULT CInfluenceInfoWindow::InitDeviceObjects()
{
    if (!m_pBackground)
    {
        m_pBackground = AddNewChild<CUIImage>();
        m_pBackground->SetImageData(FindInterfaceImage("inftex"));
    }
    // release() hands the object to the popup's child list; the member is then a plain pointer
    // that must not be deleted.
    if (!m_pFont) m_pFont = static_cast<CTextureFont*>(AddChild(MakeInfluenceFont().release()));
    if (!m_pOKButton)
        m_pOKButton = static_cast<CUIImageButton*>(
            AddChild(MakeInfluenceButton("shlaok00", "shlaok01", "shlaok03", "shlaok02").release()));
    if (!m_pCancelButton)
        m_pCancelButton = static_cast<CUIImageButton*>(
            AddChild(MakeInfluenceButton("shmcan00", "shmcan01", "shmcan03", "shmcan02").release()));
    return S_OK;
}

HRESULT CInfluenceInfoWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    PlaceButtons();
    return S_OK;
}

// The position is in screen coordinates, not relative to the popup: Render uses it as it is. Lines
// already added do not move when Show gets another place. A null text becomes an empty line.
void CInfluenceInfoWindow::AddLine(int x, int y, const char* text)
{
    auto line = std::make_unique<CInfluenceInfoLine>();
    line->x = x;
    line->y = y;
    CopyGbkText(line->text, sizeof(line->text), text ? text : "");
    m_pLines.push_back(std::move(line));
}

void CInfluenceInfoWindow::ClearLines()
{
    m_pLines.clear();
}

// The buttons keep their own screen positions, so this has to run whenever the popup's corner
// changes. With the corner at (268, 255), OK goes to (431, 391) and Cancel to (520, 391).
void CInfluenceInfoWindow::PlaceButtons()
{
    if (m_pOKButton) m_pOKButton->SetBtnPosition(static_cast<float>(m_nX + 163), static_cast<float>(m_nY + 136));
    if (m_pCancelButton) m_pCancelButton->SetBtnPosition(static_cast<float>(m_nX + 252), static_cast<float>(m_nY + 136));
}

void CInfluenceInfoWindow::Show(int visible, int x, int y)
{
    m_bVisible = visible;
    // Hiding keeps the last position, so the coordinates passed along with visible 0 are ignored.
    if (visible)
    {
        m_nX = x;
        m_nY = y;
    }
    PlaceButtons();
}

void CInfluenceInfoWindow::Render()
{
    if (!m_bVisible) return;
    // The picture is drawn first, as the text and buttons lie on top of it.
    DrawImageAt(m_pBackground, static_cast<float>(m_nX), static_cast<float>(m_nY));
    if (m_pFont)
        for (const auto& line : m_pLines)
            m_pFont->DrawText(static_cast<float>(line->x), static_cast<float>(line->y), 0xFFFFFF, line->text);
    if (m_pOKButton) m_pOKButton->Render();
    if (m_pCancelButton) m_pCancelButton->Render();
}

int CInfluenceInfoWindow::OnLButtonDown(WPARAM, LPARAM lParam)
{
    if (!m_bVisible) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    // Both results are stored before they are combined, so Cancel sees the press even when OK has
    // taken it.
    const bool ok = m_pOKButton && m_pOKButton->OnLButtonDown(point.x, point.y);
    const bool cancel = m_pCancelButton && m_pCancelButton->OnLButtonDown(point.x, point.y);
    return ok || cancel ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CInfluenceInfoWindow::OnMouseMove()
{
    if (!m_bVisible) return UI_MESSAGE_NOT_CONSUMED;
    // Uses the current cursor position, as the method is given no message parameters. The move is
    // reported as not consumed even over a button.
    const POINT point = UiCursorPoint();
    for (CUIImageButton* button : {m_pOKButton, m_pCancelButton})
        if (button) button->OnMouseMove(point.x, point.y);
    return UI_MESSAGE_NOT_CONSUMED;
}

// Writes answer only when a button reports a completed click: 1 for OK, 0 for Cancel. In the other
// cases it stays as the caller set it and the message is not consumed. Cancel is not asked once OK
// has answered.
int CInfluenceInfoWindow::OnLButtonUp(WPARAM, LPARAM lParam, int& answer)
{
    if (!m_bVisible) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    if (m_pOKButton && m_pOKButton->OnLButtonUp(point.x, point.y) == 1)
        answer = 1;
    else if (m_pCancelButton && m_pCancelButton->OnLButtonUp(point.x, point.y) == 1)
        answer = 0;
    else
        return UI_MESSAGE_NOT_CONSUMED;
    InfluenceClick();
    return UI_MESSAGE_CONSUMED;
}

// ---- the choice window ----

CInfluenceSelectWindow::CInfluenceSelectWindow(const INationShares* missionWindow) : m_pMissionWindow(missionWindow) {}

CInfluenceSelectWindow::~CInfluenceSelectWindow()
{
    // The class is named because a virtual call from a destructor does not reach a derived class
    // anyway.
    CInfluenceSelectWindow::DeleteDeviceObjects();
}

// Gives 0 while there is no picture, so the centring sums still work; on a screen 1024 wide the
// left edge would then be 512.
int CInfluenceSelectWindow::BackgroundWidth() const
{
    return m_pBackground ? m_pBackground->GetImgWidth() : 0;
}

int CInfluenceSelectWindow::BackgroundHeight() const
{
    return m_pBackground ? m_pBackground->GetImgHeight() : 0;
}

HRESULT CInfluenceSelectWindow::InitDeviceObjects()
{
    if (!m_pBackground) m_pBackground = MakeImage(FindInterfaceImage("mfrc_bk"));
    for (auto* font : {&m_pMeasureFont1, &m_pTextFont1, &m_pMeasureFont2, &m_pTextFont2}) *font = MakeInfluenceFont();
    for (auto& bar : m_pScrollBars)
        if (!bar)
        {
            bar = std::make_unique<CStepScrollBar>();
            // The page length given here has to equal the number of lines that RenderTexts shows.
            bar->Create(kInfluencePageLines, "c_scrlb");
        }
    for (auto& button : m_pNationButtons)
        if (!button) button = MakeInfluenceButton("frc_nr", "frc_psh", "frc_ov", "frc_nr");
    if (!m_pConfirmPopup)
    {
        m_pConfirmPopup = std::make_unique<CInfluenceInfoWindow>();
        m_pConfirmPopup->InitDeviceObjects();
    }
    return S_OK;
}

HRESULT CInfluenceSelectWindow::RestoreDeviceObjects()
{
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    // Restored before the lines below read its size.
    if (m_pBackground) m_pBackground->RestoreDeviceObjects();
    // Centres the window only where the picture is smaller than the screen: 1024 and 800 give 512
    // - 400 = 112. Otherwise the coordinate keeps its earlier value.
    if (BackgroundWidth() < width) m_fX = static_cast<float>(width / 2 - BackgroundWidth() / 2);
    if (BackgroundHeight() < height) m_fY = static_cast<float>(height / 2 - BackgroundHeight() / 2);
    for (auto* font : {&m_pMeasureFont1, &m_pTextFont1, &m_pMeasureFont2, &m_pTextFont2})
        if (*font) (*font)->RestoreDeviceObjects();
    for (auto& bar : m_pScrollBars)
        if (bar) bar->RestoreDeviceObjects();
    for (auto& button : m_pNationButtons)
        if (button) button->RestoreDeviceObjects();
    // Placed after m_fX and m_fY are settled, since the offsets count from the window's corner.
    if (m_pNationButtons[0]) m_pNationButtons[0]->SetBtnPosition(m_fX + 133, m_fY + 488);
    if (m_pNationButtons[1]) m_pNationButtons[1]->SetBtnPosition(m_fX + 509, m_fY + 488);
    // Comes after the fonts are restored, because wrapping measures with them, and after the
    // window's position is set, because the scroll bars are laid out from it.
    BuildTexts();
    if (m_pConfirmPopup) m_pConfirmPopup->RestoreDeviceObjects();
    return S_OK;
}

// The objects themselves stay, so RestoreDeviceObjects can follow without another
// InitDeviceObjects.
HRESULT CInfluenceSelectWindow::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    for (auto* font : {&m_pMeasureFont1, &m_pTextFont1, &m_pMeasureFont2, &m_pTextFont2})
        if (*font) (*font)->InvalidateDeviceObjects();
    for (auto& bar : m_pScrollBars)
        if (bar) bar->InvalidateDeviceObjects();
    for (auto& button : m_pNationButtons)
        if (button) button->InvalidateDeviceObjects();
    if (m_pConfirmPopup) m_pConfirmPopup->InvalidateDeviceObjects();
    return S_OK;
}

// Invalidates first, then destroys. The pointers end up null, which is what InitDeviceObjects
// tests before making the parts again, and a second run, such as the destructor's after an
// explicit delete, finds nothing left to release.
HRESULT CInfluenceSelectWindow::DeleteDeviceObjects()
{
    CInfluenceSelectWindow::InvalidateDeviceObjects();
    m_pBackground.reset();
    for (auto* font : {&m_pMeasureFont1, &m_pTextFont1, &m_pMeasureFont2, &m_pTextFont2})
        if (*font)
        {
            (*font)->DeleteDeviceObjects();
            font->reset();
        }
    for (auto& bar : m_pScrollBars) bar.reset();
    for (auto& button : m_pNationButtons) button.reset();
    if (m_pConfirmPopup) m_pConfirmPopup->DeleteDeviceObjects();
    m_pConfirmPopup.reset();
    return S_OK;
}

// Runs at every restore, so it starts by emptying both columns; otherwise the texts would be
// appended once more each time. For each nation it adds a heading and its wrapped paragraph three
// times over, then tells the scroll bar how many lines there are.
void CInfluenceSelectWindow::BuildTexts()
{
    m_vecFirstNationLines.clear();
    m_vecSecondNationLines.clear();
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    m_nTextX = width / 2 - BackgroundWidth() / 2;
    m_nTextY = height / 2 - BackgroundHeight() / 2;
    CTextureFont* measures[2] = {m_pMeasureFont1.get(), m_pMeasureFont2.get()};
    std::vector<std::string>* columns[2] = {&m_vecFirstNationLines, &m_vecSecondNationLines};
    for (int nation = 0; nation < 2; ++nation)
    {
        // Wrapping measures every prefix: the width of each character is asked of the font once.
        CTextureFont* font = measures[nation];
        // Made anew for each nation, as each column measures with its own font.
        std::map<std::string, int> widths;
        const auto measure = [font, &widths](std::string_view text)
        {
            int width = 0;
            // Steps by whole GBK characters, one or two bytes each, so that a two-byte character
            // is never measured in halves. A step of 0 ends the loop.
            for (size_t at = 0; const size_t step = GbkCharSize(text, at); at += step)
            {
                const std::string character(text.substr(at, step));
                auto known = widths.find(character);
                if (known == widths.end())
                {
                    // Starts at zero, so without a font every character counts as 0 wide.
                    SIZE size{};
                    if (font) font->GetTextExtent(&size, character.c_str());
                    known = widths.emplace(character, static_cast<int>(size.cx)).first;
                }
                width += known->second;
            }
            return width;
        };
        for (int part = 0; part < 3; ++part)
        {
            columns[nation]->push_back(kInfluenceHeadings[part]);
            // Appends to the column behind the heading, so the headings scroll with the text and
            // count as lines.
            WrapColoredText(kInfluenceTexts[nation].paragraphs[part], kInfluenceWrapWidth, *columns[nation], measure, 0);
        }
        if (m_pScrollBars[nation]) m_pScrollBars[nation]->SetRange(static_cast<int>(columns[nation]->size()));
    }
    LayoutScrollBars();
}

// Gives each bar its track and the half of the window in which the wheel moves it. With a picture
// 800 wide, the left bar answers from m_fX to m_fX + 400 and the right one from there to m_fX +
// 800, both over the full height. BuildTexts calls this, so the places follow the window at each
// restore.
void CInfluenceSelectWindow::LayoutScrollBars()
{
    const float half = static_cast<float>(BackgroundWidth() / 2);
    for (int column = 0; column < 2; ++column)
    {
        CStepScrollBar* bar = m_pScrollBars[column].get();
        if (!bar) continue;
        const float trackX = m_fX + (column == 0 ? 378.0f : 748.0f), trackY = m_fY + 86.0f;
        bar->SetTrack(trackX, trackY, kInfluenceTrackWidth, kInfluenceTrackLength);
        bar->SetWheelArea(static_cast<int>(m_fX + column * half), static_cast<int>(m_fY),
                          static_cast<int>(m_fX + (column + 1) * half), static_cast<int>(m_fY) + BackgroundHeight());
        bar->SetThumbAreaAroundThumb(100);
    }
}

void CInfluenceSelectWindow::Render()
{
    DrawImageAt(m_pBackground.get(), m_fX, m_fY);
    for (auto& button : m_pNationButtons)
        if (button) button->Render();
    RenderTexts();
    // Drawn last, so that the popup covers the window.
    if (m_pConfirmPopup) m_pConfirmPopup->Render();
}

void CInfluenceSelectWindow::RenderTexts()
{
    CTextureFont* fonts[2] = {m_pTextFont1.get(), m_pTextFont2.get()};
    for (int column = 0; column < 2; ++column)
    {
        const std::vector<std::string>& lines = GetLines(column);
        // A negative position is raised to 0 before the cast, which would otherwise turn it into a
        // huge index.
        const size_t first = m_pScrollBars[column] ? static_cast<size_t>(std::max(0, m_pScrollBars[column]->GetPosition())) : 0;
        const int x = m_nTextX + (column == 0 ? 40 : 410);
        for (int k = 0; fonts[column] && kInfluenceLineStep * k < kInfluenceColumnHeight && first + k < lines.size(); ++k)
            fonts[column]->DrawText(static_cast<float>(x), static_cast<float>(m_nTextY + 130 + kInfluenceLineStep * k), 0xFFFFFF,
                                    lines[first + static_cast<size_t>(k)].c_str());
    }
    for (auto& bar : m_pScrollBars)
        if (bar) bar->Render();
}

// Handles wheel, left button and move; other messages are passed on. The popup is modal for these
// four: while it is visible, the scroll bars and nation buttons behind it see none of them.
int CInfluenceSelectWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CInfluenceInfoWindow* popup = m_pConfirmPopup.get();
    const bool confirming = popup && popup->IsVisible();
    switch (msg)
    {
    case WM_MOUSEWHEEL:
    {
        if (confirming) return popup->OnMouseWheel();
        // The wheel message carries screen coordinates in lParam, unlike the button messages, so
        // the cursor position is asked for instead.
        const POINT point = UiCursorPoint();
        for (auto& bar : m_pScrollBars)
            if (bar && bar->IsInWheelArea(point.x, point.y))
            {
                bar->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        if (confirming) return popup->OnLButtonDown(wParam, lParam);
        const POINT point = InfluenceRawPoint(lParam);
        for (auto& bar : m_pScrollBars)
            if (bar && bar->HitThumb(point.x, point.y))
            {
                // The flag marks the bar as being dragged; moves act on it until the button is
                // released or the pointer leaves the thumb's area.
                bar->SetOwnerFlag(1);
                return UI_MESSAGE_CONSUMED;
            }
        for (auto& button : m_pNationButtons)
            if (button && button->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_MOUSEMOVE:
    {
        if (confirming) return popup->OnMouseMove();
        const POINT point = UiCursorPoint();
        // Done before the drag below, which may return early, so the buttons' hover state is kept
        // up to date during a drag as well.
        for (auto& button : m_pNationButtons)
            if (button) button->OnMouseMove(point.x, point.y);
        for (auto& bar : m_pScrollBars)
            if (bar && bar->GetOwnerFlag())
            {
                // Leaving the area ends the drag for good: coming back with the button still down
                // does not resume it, as only a new press sets the flag.
                if (!bar->IsInThumbArea(point.x, point.y))
                {
                    bar->SetOwnerFlag(0);
                    return UI_MESSAGE_NOT_CONSUMED;
                }
                bar->DragThumb(0, point.y);
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        if (confirming)
        {
            // The popup replaces -1 with 0 or 1 whenever it consumes the release, so
            // OnConfirmAnswer gets a real answer.
            int answer = -1;
            if (popup->OnLButtonUp(wParam, lParam, answer) != UI_MESSAGE_CONSUMED) return UI_MESSAGE_NOT_CONSUMED;
            OnConfirmAnswer(answer);
            return UI_MESSAGE_CONSUMED;
        }
        // Both drags end wherever the release falls, before the buttons are tried.
        for (auto& bar : m_pScrollBars)
            if (bar) bar->SetOwnerFlag(0);
        const POINT point = InfluenceRawPoint(lParam);
        // A completed click only opens the confirmation; nothing is requested until the popup is
        // answered.
        for (int column = 0; column < 2; ++column)
            if (m_pNationButtons[column] && m_pNationButtons[column]->OnLButtonUp(point.x, point.y) == 1)
            {
                if (column == 0)
                    OnChooseFirstNation();
                else
                    OnChooseSecondNation();
                InfluenceClick();
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Asks for confirmation with the first nation's share deciding the wording. Only a share above 50
// counts as crowded: exactly 50 does not, and a missing share source counts as 0. Without an own
// craft the sound is left out, but the popup still opens.
void CInfluenceSelectWindow::OnChooseFirstNation()
{
    const float share = m_pMissionWindow ? m_pMissionWindow->GetNationRatio1() : 0.0f;
    if (CSoundManager* sound = GetAppSoundManager(); sound && g_pMyGear)
        sound->PlayEffectSound(kInfluenceChooseSound, D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z},
                               TRUE);
    ShowConfirm(INFLUENCE_FIRST_NATION, share > 50.0f);
}

// The same steps with the second nation's share.
void CInfluenceSelectWindow::OnChooseSecondNation()
{
    const float share = m_pMissionWindow ? m_pMissionWindow->GetNationRatio2() : 0.0f;
    if (CSoundManager* sound = GetAppSoundManager(); sound && g_pMyGear)
        sound->PlayEffectSound(kInfluenceChooseSound, D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z},
                               TRUE);
    ShowConfirm(INFLUENCE_SECOND_NATION, share > 50.0f);
}

// Fills and shows the popup. The nation is stored first, as OnConfirmAnswer later gets only yes or
// no. Old lines are cleared so that a second question does not pile up on the first. Without a
// popup nothing is stored or shown.
void CInfluenceSelectWindow::ShowConfirm(int influence, int crowded)
{
    if (!m_pConfirmPopup) return;
    m_nChosenInfluence = influence;
    m_pConfirmPopup->ClearLines();
    const float first = m_pMissionWindow ? m_pMissionWindow->GetNationRatio1() : 0.0f;
    const float second = m_pMissionWindow ? m_pMissionWindow->GetNationRatio2() : 0.0f;
    const bool isFirst = influence == INFLUENCE_FIRST_NATION;
    const char* name = isFirst ? kInfluenceFirstName : kInfluenceSecondName;
    const float share = isFirst ? first : second;
    // With the window at (112, 84) the popup's corner is (268, 255), and the lines start at (316,
    // 332), then 347 and 362 downwards.
    const int px = static_cast<int>(m_fX) + 156, py = static_cast<int>(m_fY) + 171;
    char line[INFLUENCE_LINE_SIZE];
    int y = py + 77;
    const auto add = [&](const char* text)
    {
        m_pConfirmPopup->AddLine(px + 48, y, text);
        y += 15;
    };
    if (crowded)
    {
        std::snprintf(line, sizeof(line), "目前势力分布情况:本杰明\\e%d\\e%%,艾林顿\\e%d\\e%%.", static_cast<int>(first),
                      static_cast<int>(second));
        add(line);
        // The surcharge shown is the whole part of the share less 50: a share of 63.7 gives 13. It
        // cannot be negative here, as crowded means a share above 50.
        std::snprintf(line, sizeof(line), "\\y%s\\y势力的商店价格贵\\r%d\\r%%的情况下", name, static_cast<int>(share) - 50);
        add(line);
        std::snprintf(line, sizeof(line), "还要选择\\y%s\\y势力吗?", name);
        add(line);
    }
    else
    {
        add("国家选择后无法变更。");
        std::snprintf(line, sizeof(line), "确定选择\\y%s\\y国家吗？", name);
        add(line);
    }
    // Comes after the lines are in place; it also moves the buttons to the new corner.
    m_pConfirmPopup->Show(1, px, py);
}

// Sends the stored nation as the result of the first quest in progress when the answer is 1; any
// other answer just closes the popup. If no nation is stored or no quest is in progress, the
// method returns before closing, so the popup stays up with its lines.
void CInfluenceSelectWindow::OnConfirmAnswer(int answer)
{
    if (answer == 1)
    {
        const CQuestInfo* quest = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
        if (m_nChosenInfluence == -1 || !quest) return;
        g_pQuestManager->RequestQuestSuccess(quest->QUEST_INDEX, m_nChosenInfluence);
    }
    CloseConfirm();
}

// Drops the lines along with hiding; ShowConfirm writes new ones for the next question. The stored
// nation is not reset here, only overwritten by the next choice.
void CInfluenceSelectWindow::CloseConfirm()
{
    if (!m_pConfirmPopup) return;
    m_pConfirmPopup->ClearLines();
    m_pConfirmPopup->Show(0, 0, 0);
}
