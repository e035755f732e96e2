/*
 * Draws the city screen and routes its input: the strips, the bar of building buttons, the text
 * panel, and the window of the building the pilot is in. AddBuilding fills the list, UpdateNpcList
 * gives each bar index a state, and a click travels from BarInput to EnterFromBar. The current
 * building and the mode then decide what Render draws and which window WndProc offers a message
 * first. Buttons are hit-tested against the coordinates they are drawn at, so both places must
 * change together. InitDeviceObjects empties the building list, so buildings can only be added
 * after it.
 */
#include "windows/city/CityWindow.h"

#include "core/ColorText.h"
#include "data/GameData.h"
#include "data/QuestManager.h"
#include "engine/SoundManager.h"
#include "faces/CharacterWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HandlerServices.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxActions.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/VoiceProtocol.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/city/CityText.h"
#include "windows/city/OptionWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Distance between the left edges of neighbouring buttons. With a button width of 65 it leaves a
// gap of 2 pixels.
constexpr int kCityBarSpacing = 67;
constexpr int kCityBarButtonWidth = 65;
// Counted in bytes, not characters: a line holds at most 37 two-byte GBK characters.
constexpr int kCityPanelLineBytes = 75;
constexpr int kCityPanelVisibleLines = 4;
constexpr int kCityButtonSound = 74;
constexpr DWORD kCityPanelTextColour = 0xDEDEDE;
constexpr const char* kCityGoalHeader = "[任务目标]";

constexpr int kCityDuelRequestBox = 33;
constexpr int kCitySkillShopKind = 14;
// The question before the shop building opens.
constexpr int kCityShopQuestionBox = 72;
// The item shop's web page, centred on the screen.
constexpr int kItemShopPageWidth = 660;
constexpr int kItemShopPageHeight = 550;
// Boxes that stay open when the pilot leaves a building.
constexpr int kCityKeptBoxes[] = {52, 55, 88, 91, 104, 105};

int CityOwnLevel()
{
    // Without a pilot the level is 0, so the bar hides each kind for which CityBarLevelFor asks a
    // level.
    return g_pMyGear ? g_pMyGear->Pilot().Level() : 0;
}

// The bar hides a building from pilots below the level its kind asks for.
int CityBarLevelFor(int kind)
{
    // Kinds 3, 4, 5, 8 and 10 to 14 carry the same levels as gates in kCityWindowDraws. A level
    // changed here leaves the window's own gate as it was, so look at both.
    switch (kind)
    {
    case 3:
    case 4:
    case 5:
    case 8:
    case 11:
    case 12:
    case 15:
        return 10;
    case 10:
        return 3;
    case 13:
        return 8;
    case 14:
        return 5;
    default:
        return 0;
    }
}

POINT CityMousePoint(LPARAM lParam)
{
    // The halves are read as signed 16-bit values, so a point left of or above the window stays
    // negative: 0xFFFF becomes -1, not 65535, and misses the hit tests instead of landing far to
    // the right.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}

void CityAskCashBalance()
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterGetCashMoneyCount());
}

// The caller hears the call refused; the call is over on this side.
void CityRejectVoiceCall()
{
    IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
    if (!voice) return;
    // The refusal carries the call's id, so it has to be built before SetVoiceCall clears that id.
    IMRequests::Send(g_pIMSocketManager, IMRequests::VoiceRefuse(voice::kRefusedByCallee, voice->GetVoiceCallId()));
    voice->SetVoiceCall(0, 0);
}

void CityPlaySound(int number)
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, D3DVECTOR{}, FALSE);
}

std::unique_ptr<CUIImage> CityImage(const CUIWindow& window, const char* name)
{
    return MakeImage(window.FindImage(name));
}

// Runs one device step, given as a member pointer, over a fixed array of pictures. Empty slots are
// skipped, so it may be called before the pictures are made or after they are released.
template <size_t N>
void CityForEach(std::unique_ptr<CUIImage> (&images)[N], HRESULT (CUIImage::*step)())
{
    for (auto& image : images)
        if (image) (image.get()->*step)();
}

// A fixed text field of a record, cut at its terminator or the field's end.
std::string CityRecordText(const std::array<uint8_t, BUILDING_RECORD_SIZE>& info, size_t offset, size_t size)
{
    return CityFieldText(info.data() + offset, size);
}
} // namespace

int32_t CITY_BUILDING_ENTRY::Number() const
{
    int32_t number;
    // The record is a plain byte array, so numbers are copied out rather than read through a cast
    // pointer, which would break the alignment and aliasing rules.
    std::memcpy(&number, Info.data(), sizeof(number));
    return number;
}

int32_t CITY_BUILDING_ENTRY::NpcNumber() const
{
    int32_t number;
    std::memcpy(&number, Info.data() + 48, sizeof(number));
    return number;
}

std::string CITY_BUILDING_ENTRY::Name() const
{
    // The name takes bytes 4 to 43 of the record; the kind follows directly at byte 44, where
    // AddBuilding writes it.
    return CityRecordText(Info, 4, 40);
}

std::string CITY_BUILDING_ENTRY::TalkText() const
{
    // The talk text runs from byte 92 up to the last 8 bytes of the record, which are not part of
    // it.
    return CityRecordText(Info, 92, BUILDING_RECORD_SIZE - 92 - 8);
}

CCityWindow::CCityWindow() = default;

CCityWindow::~CCityWindow()
{
    // The call names the class because a destructor never reaches an override in a derived class;
    // the qualified form makes that visible.
    CCityWindow::DeleteDeviceObjects();
}

int CCityWindow::X0() const
{
    // Left edge of the 720 pixel wide panel, centred on the screen: at a width of 1024 it is (1024
    // - 720) / 2 = 152. The panel, its buttons and the building frames are placed from it.
    return static_cast<int>((GetAppBackBufferWidth() - 720u) / 2u);
}

int CCityWindow::ScreenHeight() const
{
    return static_cast<int>(GetAppBackBufferHeight());
}

HRESULT CCityWindow::InitDeviceObjects()
{
    char name[32];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The nine frame pieces are stored row by row, so sh_npc12 lands in slot 1 * 3 + 2 =
            // 5. DrawPanelFrame reads them back with the same formula.
            std::snprintf(name, sizeof(name), "sh_npc%d%d", row, column);
            m_pFrame[row * 3 + column] = CityImage(*this, name);
        }
    m_pTopStrip[0] = CityImage(*this, "sh_up0");
    m_pTopStrip[1] = CityImage(*this, "sh_up1");
    m_pBottomStrip[0] = CityImage(*this, "sh_base0");
    m_pBottomStrip[1] = CityImage(*this, "sh_base1");
    for (int state = 0; state < 4; ++state)
    {
        // The last digit is the button state, so the leave button loads shnpc060 to shnpc063. The
        // state value later serves directly as the index into these pictures.
        std::snprintf(name, sizeof(name), "shnpc%02d%d", 6, state);
        m_pLeaveButton[state] = CityImage(*this, name);
        constexpr const char* kArenaPrefixes[4] = {"createb", "appb", "hurrytm", "canb"};
        for (int button = 0; button < 4; ++button)
        {
            std::snprintf(name, sizeof(name), "%s%d", kArenaPrefixes[button], state);
            m_pArenaButtons[button][state] = CityImage(*this, name);
        }
    }
    m_pShopRefreshImage = CityImage(*this, "renewsh");
    for (auto& font : m_pLineFonts)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 1024, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
    }
    // A device re-initialisation starts the city from scratch: the server sends the list again.
    DeleteBuildings();
    // Goes together with emptying the building list: the windows are kept by kind and would
    // otherwise survive with device objects from before the initialisation.
    DeleteBuildingWindows();
    const int x0 = X0();
    // The bar scrolls by text lines and shows four at a time. Its item count is set by
    // ShowMissionGoal whenever a text is split.
    m_pScrollBar = std::make_unique<CScrollBar>(0, x0 + 703, ScreenHeight() - 174, 65, kCityPanelVisibleLines, 11,
                                                38, nullptr, 0);
    m_pScrollBar->SetGameData(GetGameData());
    m_pScrollBar->InitDeviceObjects();
    if (!m_pCityQuestWindow)
        if (IMissionWindows* missions = faces::Missions())
        {
            m_pCityQuestWindow = missions->CreateCityQuestWindow(*this, GetGameData());
            // A second, non-owning view of the same window, used for the quest calls, while
            // m_pCityQuestWindow owns it. It is null if the window does not offer that interface,
            // so its users test it separately.
            m_pCityQuest = dynamic_cast<ICityQuestWindow*>(m_pCityQuestWindow.get());
        }
    if (m_pCityQuestWindow) m_pCityQuestWindow->InitDeviceObjects();
    return S_OK;
}

HRESULT CCityWindow::RestoreDeviceObjects()
{
    // The flag makes a repeated restore do nothing. Objects made later, such as bar buttons,
    // building windows and the NPC picture, are restored where they are made and do not wait for
    // this pass.
    if (m_bRestored) return S_OK;
    CityForEach(m_pFrame, &CUIImage::RestoreDeviceObjects);
    CityForEach(m_pTopStrip, &CUIImage::RestoreDeviceObjects);
    CityForEach(m_pBottomStrip, &CUIImage::RestoreDeviceObjects);
    CityForEach(m_pLeaveButton, &CUIImage::RestoreDeviceObjects);
    for (auto& button : m_pArenaButtons)
        CityForEach(button, &CUIImage::RestoreDeviceObjects);
    if (m_pShopRefreshImage) m_pShopRefreshImage->RestoreDeviceObjects();
    if (m_pNpcImage) m_pNpcImage->RestoreDeviceObjects();
    for (auto& font : m_pLineFonts)
        if (font) font->RestoreDeviceObjects();
    for (auto& building : m_vecBuilding)
        for (auto& image : building->pButtons)
            if (image) image->RestoreDeviceObjects();
    for (auto& [kind, window] : m_mapBuildingWindow)
        window->RestoreDeviceObjects();
    if (m_pCityQuestWindow) m_pCityQuestWindow->RestoreDeviceObjects();
    if (m_pScrollBar)
    {
        m_pScrollBar->RestoreDeviceObjects();
        const int x0 = X0();
        // The wheel works over the text only: four lines of 15 pixels, from 165 down to 105 pixels
        // above the bottom edge, the same place where RenderPanel draws them.
        m_pScrollBar->SetWheelArea(x0 + 22, ScreenHeight() - 165, x0 + 697, ScreenHeight() - 105);
    }
    m_bRestored = 1;
    return S_OK;
}

HRESULT CCityWindow::InvalidateDeviceObjects()
{
    // Nothing to give back unless a restore went before, so DeleteDeviceObjects and the destructor
    // can call this at any time, even twice.
    if (!m_bRestored) return S_OK;
    CityForEach(m_pFrame, &CUIImage::InvalidateDeviceObjects);
    CityForEach(m_pTopStrip, &CUIImage::InvalidateDeviceObjects);
    CityForEach(m_pBottomStrip, &CUIImage::InvalidateDeviceObjects);
    CityForEach(m_pLeaveButton, &CUIImage::InvalidateDeviceObjects);
    for (auto& button : m_pArenaButtons)
        CityForEach(button, &CUIImage::InvalidateDeviceObjects);
    if (m_pShopRefreshImage) m_pShopRefreshImage->InvalidateDeviceObjects();
    if (m_pNpcImage) m_pNpcImage->InvalidateDeviceObjects();
    for (auto& font : m_pLineFonts)
        if (font) font->InvalidateDeviceObjects();
    for (auto& building : m_vecBuilding)
        for (auto& image : building->pButtons)
            if (image) image->InvalidateDeviceObjects();
    for (auto& [kind, window] : m_mapBuildingWindow)
        window->InvalidateDeviceObjects();
    if (m_pCityQuestWindow) m_pCityQuestWindow->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CCityWindow::DeleteDeviceObjects()
{
    // Device resources are given up while the objects holding them still exist; the resets below
    // then destroy the objects.
    InvalidateDeviceObjects();
    for (auto& image : m_pFrame)
        image.reset();
    for (auto& image : m_pTopStrip)
        image.reset();
    for (auto& image : m_pBottomStrip)
        image.reset();
    for (auto& image : m_pLeaveButton)
        image.reset();
    for (auto& button : m_pArenaButtons)
        for (auto& image : button)
            image.reset();
    for (auto& font : m_pLineFonts)
        if (font)
        {
            font->DeleteDeviceObjects();
            font.reset();
        }
    // Both helpers invalidate what they hold themselves, because InitDeviceObjects calls them too,
    // without an InvalidateDeviceObjects before.
    DeleteBuildings();
    DeleteBuildingWindows();
    if (m_pCityQuestWindow) m_pCityQuestWindow->DeleteDeviceObjects();
    // Cleared before its owner is reset, so the plain pointer never refers to a destroyed window.
    m_pCityQuest = nullptr;
    m_pCityQuestWindow.reset();
    if (m_pScrollBar)
    {
        m_pScrollBar->DeleteDeviceObjects();
        m_pScrollBar.reset();
    }
    ReleaseNpcImage();
    m_pShopRefreshImage.reset();
    return S_OK;
}

void CCityWindow::DeleteBuildings()
{
    for (auto& building : m_vecBuilding)
        for (auto& image : building->pButtons)
            if (image) image->InvalidateDeviceObjects();
    m_vecBuilding.clear();
    // The states are keyed by position in the list, so they mean nothing once the list is emptied
    // and would be applied to whichever buildings come next.
    m_mapNpcButtonState.clear();
    // This pointer refers into the list just cleared. Left set, the next Render or Tick would read
    // a destroyed entry.
    m_pCurrentBuilding = nullptr;
}

void CCityWindow::DeleteBuildingWindows()
{
    for (auto& [kind, window] : m_mapBuildingWindow)
    {
        window->InvalidateDeviceObjects();
        window->DeleteDeviceObjects();
    }
    m_mapBuildingWindow.clear();
}

void CCityWindow::ReleaseNpcImage()
{
    // The picture goes before the archive, because LoadNpcImage feeds it with an entry that
    // belongs to that archive.
    if (m_pNpcImage) m_pNpcImage->InvalidateDeviceObjects();
    m_pNpcImage.reset();
    m_pNpcArchive.reset();
}

// Adds a bar entry from the city's list. Only number and kind are written; name, NPC and talk text
// come later with the full record, through UpdateBuildingInfo, EnterFromBar or EnterBuilding. The
// new button stays hidden until UpdateNpcList has given its index a state.
void CCityWindow::AddBuilding(uint32_t number, uint8_t kind)
{
    // A number already listed is ignored. Besides a doubled button, a second entry would shift the
    // whole row, since BarButtonX centres by the count of entries.
    if (FindBuildingByNumber(static_cast<int32_t>(number))) return;
    auto building = std::make_unique<CITY_BUILDING_ENTRY>();
    std::memcpy(building->Info.data(), &number, sizeof(number));
    building->Info[44] = kind;
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        // Picture names join the kind, padded to two digits, and the state: kind 5 in state 2 is
        // shbtn052. If the picture is not found, the slot still gets an image object, only without
        // data.
        std::snprintf(name, sizeof(name), "shbtn%02d%d", kind, state);
        building->pButtons[state] = std::make_unique<CUIImage>();
        if (CGameDataEntry* entry = FindImage(name)) building->pButtons[state]->SetImageData(entry);
        building->pButtons[state]->RestoreDeviceObjects();
    }
    m_vecBuilding.push_back(std::move(building));
}

void CCityWindow::UpdateBuildingInfo(std::span<const uint8_t> record)
{
    if (record.size() < BUILDING_RECORD_SIZE) return;
    int32_t number;
    std::memcpy(&number, record.data(), sizeof(number));
    CITY_BUILDING_ENTRY* building = FindBuildingByNumber(number);
    if (!building) return;
    // The record is written into the existing entry, so m_pCurrentBuilding and other pointers to
    // it stay valid.
    std::memcpy(building->Info.data(), record.data(), BUILDING_RECORD_SIZE);
    ShowMissionGoal(building->TalkText().c_str(), 0);
}

void CCityWindow::UpdateNpcList(int level)
{
    // A pilot of exactly the asked level sees the button: at level 3 kind 10 shows, while kind 14,
    // which asks for 5, stays hidden. Each run also puts visible buttons back to normal, dropping
    // a hover or press.
    for (size_t i = 0; i < m_vecBuilding.size(); ++i)
        m_mapNpcButtonState[static_cast<int>(i)] =
            level < CityBarLevelFor(m_vecBuilding[i]->Kind()) ? CITY_BUTTON_HIDDEN : CITY_BUTTON_NORMAL;
}

void CCityWindow::UpdateNpcList()
{
    UpdateNpcList(CityOwnLevel());
}

CITY_BUILDING_ENTRY* CCityWindow::FindBuildingByNumber(int32_t number)
{
    for (auto& building : m_vecBuilding)
        if (building->Number() == number) return building.get();
    return nullptr;
}

int CCityWindow::GetBarButtonState(size_t index) const
{
    auto found = m_mapNpcButtonState.find(static_cast<int>(index));
    // An index without a state counts as hidden, the same rule BarInput applies, so a building is
    // neither drawn nor clickable before the level has been checked.
    return found == m_mapNpcButtonState.end() ? CITY_BUTTON_HIDDEN : found->second;
}

int CCityWindow::BarButtonX(size_t index) const
{
    const int n = static_cast<int>(m_vecBuilding.size());
    const int width = static_cast<int>(GetAppBackBufferWidth());
    // Centres the row on the screen; for an odd count half a button, 33 pixels, is taken off as
    // well. With a width of 1024 and 3 buttons the first stands at 512 - 67 - 33 + 1 = 413 and the
    // others at 480 and 547. Hidden buttons and entries without pictures keep their place, so the
    // row shows gaps rather than closing up.
    return static_cast<int>(index) * kCityBarSpacing + width / 2 - (n / 2) * kCityBarSpacing - (n % 2) * 33 + 1;
}

// Fills the panel's lines. Without append the text replaces what was there; with append an empty
// line and the goal header are put below the old lines first. The scroll bar then goes back to the
// top and learns the new line count.
void CCityWindow::ShowMissionGoal(const char* text, int append)
{
    // In the city war building a stored city war text takes the place of whatever the caller
    // passes, for as long as it is not empty.
    if (m_pCurrentBuilding && m_pCurrentBuilding->Kind() == CITY_BUILDING_CITYWAR && m_szCityWarText[0])
        text = m_szCityWarText;
    if (append)
    {
        m_vecPanelLine.emplace_back();
        char header[64];
        std::snprintf(header, sizeof(header), "\\g%s\\g", kCityGoalHeader);
        m_vecPanelLine.emplace_back(header);
    }
    else
        m_vecPanelLine.clear();
    // An empty text ends here, after the old lines were cleared or the header was added, and
    // leaves the scroll bar as it is.
    if (!text || !text[0]) return;
    SplitTextByLength(text, kCityPanelLineBytes, m_vecPanelLine);
    if (m_pScrollBar)
    {
        m_pScrollBar->Reset();
        m_pScrollBar->SetItemCount(static_cast<int>(m_vecPanelLine.size()));
    }
}

void CCityWindow::SetCityWarText(const char* text)
{
    // A null text is stored as an empty one, which switches the replacement in ShowMissionGoal off
    // again.
    CopyGbkText(m_szCityWarText, sizeof(m_szCityWarText), text ? text : "");
}

// Closes the open message boxes except the kept ones, answering on the pilot's behalf where
// another side waits for a reply. It runs when the leave button is pressed, and for every message
// that reaches a building in mode CITY_MODE_NONE, so it must be harmless to repeat.
void CCityWindow::CancelMessageBoxes()
{
    IHudWindows* main = faces::Hud();
    IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr;
    if (boxes)
    {
        // The shop question stays while the chat window still waits to open the shop building.
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        const bool keepShopQuestion = chat && chat->IsShopRetryPending();
        // The types are collected first and closed afterwards, so that no box disappears while
        // ForEachOpenBox is still walking through them.
        std::vector<int> closing;
        boxes->ForEachOpenBox([&](CMessageBox& box) {
            const int type = box.m_nType;
            for (int kept : kCityKeptBoxes)
                if (type == kept) return;
            if (type == kCityShopQuestionBox && keepShopQuestion) return;
            // A duel request is refused as its own cancel button refuses it.
            if (type == kCityDuelRequestBox) box.OnConfirm(1);
            closing.push_back(type);
        });
        // What hangs on a box is settled before the box goes: a trade is rejected, a voice call
        // refused, the wait for a revival ended, the quit countdown stopped.
        for (int type : closing)
        {
            switch (type)
            {
            case 18:
                if (ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>()) trade->SendRejectTrade();
                break;
            case 30:
                CityRejectVoiceCall();
                break;
            case 32:
            case 76:
            case 77:
                EndReviveWait();
                break;
            case 81:
                if (auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>()))
                    options->StopQuitCountdown("取消并结束游戏");
                break;
            default:
                break;
            }
            boxes->CloseBox(type);
        }
    }
    // This part and the input mode below do not depend on the message boxes and run even when
    // there are none.
    for (int kind : {10, 11})
        if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(kind) : nullptr) lab->ClearHeldItem();
    AppSetImeMode(0, TRUE);
}

void CCityWindow::Tick()
{
    if (m_pCurrentBuilding)
    {
        const int kind = m_pCurrentBuilding->Kind();
        const int state = GetAppGameState();
        // Only these two kinds get a tick from here. The test is a range of game states, so it
        // relies on the order of the state values between field and city.
        if ((kind == 24 || kind == 100) && state >= GAME_STATE_FIELD && state <= GAME_STATE_CITY)
            if (CUIWindow* window = GetBuildingWindow(kind)) window->Tick();
    }
    if (m_bLeaveWhenBlocked && !IsAppWorldInputAllowed())
    {
        // The flag is taken back before the command runs, so one request leads to one attempt to
        // leave.
        m_bLeaveWhenBlocked = 0;
        if (m_pCurrentBuilding) BuildingCommand(2);
    }
}

void CCityWindow::DrawTopBar()
{
    const float width = static_cast<float>(GetAppBackBufferWidth());
    if (m_pTopStrip[1] && m_pTopStrip[1]->GetImgWidth() > 0)
    {
        // A scale is the wanted size divided by the picture's size: a picture 64 wide on a screen
        // of 1024 gets 16. The width was tested above, and the maximum with 1 keeps a picture
        // without height from dividing by zero.
        m_pTopStrip[1]->SetScale(width / m_pTopStrip[1]->GetImgWidth(), 28.0f / std::max(1, m_pTopStrip[1]->GetImgHeight()));
        DrawImageAt(m_pTopStrip[1].get(), 0, 0);
    }
    if (m_pTopStrip[0] && m_pTopStrip[0]->GetImgWidth() > 0)
    {
        m_pTopStrip[0]->SetScale(width / m_pTopStrip[0]->GetImgWidth(), 1.0f / std::max(1, m_pTopStrip[0]->GetImgHeight()));
        DrawImageAt(m_pTopStrip[0].get(), 0, 28);
    }
}

void CCityWindow::DrawBottomBar()
{
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(ScreenHeight());
    if (m_pBottomStrip[0] && m_pBottomStrip[0]->GetImgWidth() > 0)
    {
        m_pBottomStrip[0]->SetScale(width / m_pBottomStrip[0]->GetImgWidth(),
                                    1.0f / std::max(1, m_pBottomStrip[0]->GetImgHeight()));
        DrawImageAt(m_pBottomStrip[0].get(), 0, height - 62);
    }
    if (m_pBottomStrip[1] && m_pBottomStrip[1]->GetImgWidth() > 0)
    {
        m_pBottomStrip[1]->SetScale(width / m_pBottomStrip[1]->GetImgWidth(),
                                    60.0f / std::max(1, m_pBottomStrip[1]->GetImgHeight()));
        DrawImageAt(m_pBottomStrip[1].get(), 0, height - 60);
    }
}

// The interface draws the city's strips under the HUD, in the city state only.
void CCityWindow::RenderCityStrips()
{
    DrawTopBar();
    DrawBottomBar();
}

void CCityWindow::RenderBar()
{
    const int y = ScreenHeight() - 54;
    for (size_t i = 0; i < m_vecBuilding.size(); ++i)
    {
        const int state = GetBarButtonState(i);
        m_mapNpcButtonState[static_cast<int>(i)] = state;
        const CITY_BUILDING_ENTRY& building = *m_vecBuilding[i];
        // The hidden state has to be sorted out before the next line uses the state as an index
        // into the pictures. An entry first met in EnterBuilding was made without pictures and is
        // skipped too.
        if (state == CITY_BUTTON_HIDDEN || !building.HasButtons()) continue;
        DrawImageAt(building.pButtons[state].get(), static_cast<float>(BarButtonX(i)), static_cast<float>(y));
    }
}

// Draws a frame of any size from nine pieces: the corners keep 6 by 6 pixels, the edges stretch in
// one direction and the middle in both. For the panel of 720 by 104 the middle piece becomes 708
// by 92. Width and height must be above 12, or the middle has no size left.
void CCityWindow::DrawPanelFrame(int x, int y, int w, int h)
{
    constexpr int piece = 6;
    const int xs[3] = {x, x + piece, x + w - piece};
    const int ys[3] = {y, y + piece, y + h - piece};
    const float widths[3] = {piece, static_cast<float>(w - 2 * piece), piece};
    const float heights[3] = {piece, static_cast<float>(h - 2 * piece), piece};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            CUIImage* image = m_pFrame[row * 3 + column].get();
            if (!image || image->GetImgWidth() <= 0 || image->GetImgHeight() <= 0) continue;
            image->SetScale(widths[column] / image->GetImgWidth(), heights[row] / image->GetImgHeight());
            DrawImageAt(image, static_cast<float>(xs[column]), static_cast<float>(ys[row]));
        }
}

// The building windows and the quest list stand in the message boxes' frame, not the panel's.
void CCityWindow::DrawBoxFrame(int x, int y, int w, int h)
{
    IHudWindows* main = faces::Hud();
    if (IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr) boxes->LayoutFrame(x, y, w, h, 0);
}

// Expects a current building; Render has tested that before the call.
void CCityWindow::RenderPanel()
{
    const int x0 = X0();
    const int height = ScreenHeight();
    DrawPanelFrame(x0, height - 180, 720, 104);
    DrawImageAt(m_pLeaveButton[m_nPanelButtonState[PANEL_LEAVE]].get(), static_cast<float>(x0 + 640),
                static_cast<float>(height - 103));
    if (m_pCurrentBuilding->Kind() == CITY_BUILDING_CITYWAR && m_szCityWarText[0]) ShowMissionGoal(m_szCityWarText, 0);
    const int first = m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
    for (int k = 0; k < kCityPanelVisibleLines; ++k)
    {
        const size_t line = static_cast<size_t>(first + k);
        if (line >= m_vecPanelLine.size() || !m_pLineFonts[k]) break;
        m_pLineFonts[k]->DrawText(static_cast<float>(x0 + 22), static_cast<float>(height - 165 + 15 * k),
                                  kCityPanelTextColour, m_vecPanelLine[line].c_str());
    }
    // With four lines or fewer there is nothing to scroll. WndProc uses the same condition, so the
    // bar takes no input while it is not drawn.
    if (m_pScrollBar && m_vecPanelLine.size() > kCityPanelVisibleLines) m_pScrollBar->Render();
}

void CCityWindow::Render()
{
    // The bar lies over the HUD's experience strip, which the interface draws before this window.
    if (GetAppGameState() == GAME_STATE_CITY) RenderBar();
    // An entry that came from the city's list alone has only number and kind. The name arrives
    // with the full record, and until then nothing of the building is drawn.
    if (!m_pCurrentBuilding || m_pCurrentBuilding->Name().empty()) return;
    const int kind = m_pCurrentBuilding->Kind();
    if (kind != 100 && kind != 21) RenderPanel();
    const int x0 = X0();
    const int height = ScreenHeight();
    switch (m_nMode)
    {
    case CITY_MODE_ARENA:
    {
        // This order must match the prefixes in InitDeviceObjects, create, apply, hurry, cancel,
        // because one index picks state, place and picture. The places are the upper left corners
        // of the rectangles tested in PanelInput.
        const int states[4] = {m_nPanelButtonState[PANEL_CREATE], m_nPanelButtonState[PANEL_APPLY],
                               m_nPanelButtonState[PANEL_HURRY], m_nPanelButtonState[PANEL_CANCEL]};
        const POINT places[4] = {{x0 + 572, height - 103}, {x0 + 572, height - 126}, {x0 + 572, height - 154},
                                 {x0 + 640, height - 126}};
        for (int button = 0; button < 4; ++button)
            DrawImageAt(m_pArenaButtons[button][states[button]].get(), static_cast<float>(places[button].x),
                        static_cast<float>(places[button].y));
        RenderBuildingWindow();
        break;
    }
    case CITY_MODE_QUEST:
        // The frame ends at 488 - 308 = 180 pixels above the bottom edge, exactly on the panel's
        // upper edge.
        DrawBoxFrame(x0, height - 488, 468, 308);
        if (m_pCityQuestWindow) m_pCityQuestWindow->Render();
        break;
    case CITY_MODE_WINDOW:
    case CITY_MODE_CITY_WAR:
    case CITY_MODE_CASH_SHOP:
    case CITY_MODE_WAR_POINT_SHOP:
    case CITY_MODE_NATION:
    case CITY_MODE_LUCKY_MACHINE:
        RenderBuildingWindow();
        break;
    default:
        break;
    }
}

namespace
{
// How a building's window is drawn: in which states (a level gate L: always in the shop state, in
// the city from level L on; kCityNoGate: in the shop and city states; kCityAlsoField: in the field too)
// and in which layout.
enum CITY_WINDOW_LAYOUT
{
    CITY_LAYOUT_NONE,    // nothing drawn
    CITY_LAYOUT_SHOP,    // the refresh picture, the window, the item window
    CITY_LAYOUT_FRAMED,  // a frame, the window
    CITY_LAYOUT_SKILLS,  // a frame, the window, the pilot's skills and SPI
    CITY_LAYOUT_NATION,  // the two frames of the nation and outpost pages, the window
    CITY_LAYOUT_PLAIN,   // the window alone
};
// Both special gates also work as plain levels in CityWindowShown: even level 0, which stands for
// no pilot, reaches 0 and -1. The negative value differs only in the field.
constexpr int kCityNoGate = 0;
constexpr int kCityAlsoField = -1;
// A frame's place: x from x0, top above the screen's bottom edge, and size.
struct CITY_FRAME
{
    int x, top, width, height;
};
struct CITY_WINDOW_DRAW
{
    int kind;
    int gate;
    CITY_WINDOW_LAYOUT layout;
    CITY_FRAME frame;
};
// One row for each kind; a kind without a row is not drawn by RenderBuildingWindow, so a new
// building window needs its row here. In the rows that give a frame, top minus height is 180, for
// instance 516 - 336, which sets the frame directly on the panel.
constexpr CITY_WINDOW_DRAW kCityWindowDraws[] = {
    {0, kCityNoGate, CITY_LAYOUT_SHOP, {}},          {1, kCityNoGate, CITY_LAYOUT_SHOP, {}},
    {2, kCityNoGate, CITY_LAYOUT_SHOP, {}},          {6, kCityNoGate, CITY_LAYOUT_SHOP, {}},
    {15, kCityNoGate, CITY_LAYOUT_SHOP, {}},         {17, kCityNoGate, CITY_LAYOUT_SHOP, {}},
    {19, kCityNoGate, CITY_LAYOUT_SHOP, {}},         {10, 3, CITY_LAYOUT_SHOP, {}},
    {11, 10, CITY_LAYOUT_SHOP, {}},              {13, 8, CITY_LAYOUT_SHOP, {}},
    {3, 10, CITY_LAYOUT_NONE, {}},               {4, 10, CITY_LAYOUT_NONE, {}},
    {8, 10, CITY_LAYOUT_NONE, {}},               {12, 10, CITY_LAYOUT_NONE, {}},
    {5, 10, CITY_LAYOUT_FRAMED, {0, 381, 233, 201}},
    {9, kCityNoGate, CITY_LAYOUT_FRAMED, {0, 516, 423, 336}},
    {14, 5, CITY_LAYOUT_SKILLS, {0, 455, 720, 275}},
    {16, kCityNoGate, CITY_LAYOUT_FRAMED, {0, 455, 445, 275}},
    {18, kCityNoGate, CITY_LAYOUT_FRAMED, {0, 458, 567, 278}},
    {22, kCityNoGate, CITY_LAYOUT_NATION, {}},       {23, kCityNoGate, CITY_LAYOUT_NATION, {}},
    {24, kCityNoGate, CITY_LAYOUT_PLAIN, {}},        {100, kCityAlsoField, CITY_LAYOUT_PLAIN, {}},
};

bool CityWindowShown(const CITY_WINDOW_DRAW& draw, int state)
{
    // In the shop state the gate no longer counts. In the city state the pilot's level must reach
    // it: the kind 14 window appears from level 5 on. In states other than shop, field and city
    // nothing is shown.
    if (state == GAME_STATE_SHOP) return true;
    if (state == GAME_STATE_FIELD) return draw.gate == kCityAlsoField;
    return state == GAME_STATE_CITY && CityOwnLevel() >= draw.gate;
}
} // namespace

void CCityWindow::RenderBuildingWindow()
{
    const int kind = m_pCurrentBuilding->Kind();
    CUIWindow* window = GetBuildingWindow(kind);
    if (!window) return;
    const CITY_WINDOW_DRAW* draw = nullptr;
    for (const CITY_WINDOW_DRAW& each : kCityWindowDraws)
        if (each.kind == kind) draw = &each;
    // The window can exist without being drawn: the kind may have no row, an empty layout, or a
    // gate the pilot does not pass in the present state.
    if (!draw || draw->layout == CITY_LAYOUT_NONE || !CityWindowShown(*draw, GetAppGameState())) return;
    const int x0 = X0();
    const int height = ScreenHeight();
    switch (draw->layout)
    {
    case CITY_LAYOUT_SHOP:
        DrawImageAt(m_pShopRefreshImage.get(), static_cast<float>(x0 + 426), static_cast<float>(height - 455));
        window->Render();
        // The item window is drawn last and so lies over the shop window where they meet.
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->Render();
        return;
    case CITY_LAYOUT_FRAMED:
    case CITY_LAYOUT_SKILLS:
        DrawBoxFrame(x0 + draw->frame.x, height - draw->frame.top, draw->frame.width, draw->frame.height);
        window->Render();
        if (draw->layout == CITY_LAYOUT_SKILLS)
        {
            if (ICharacterInfoWindow* character = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
                character->RenderSkillShopGrid();
            if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->DrawMoneyAt(x0 + 301, height - 220);
        }
        return;
    case CITY_LAYOUT_NATION:
    {
        // The war information page is wider than the others.
        const INationWindow* nation = GetNationWindow(kind);
        // The number of the wide page differs between the two kinds. On it the right frame is 536
        // wide, and 184 + 536 fills the panel's 720; on other pages, or without a nation window,
        // both frames end at 522.
        const int widePage = kind == CITY_BUILDING_NATION ? 4 : 3;
        DrawBoxFrame(x0, height - 455, 184, 275);
        DrawBoxFrame(x0 + 184, height - 455, nation && nation->GetPage() == widePage ? 536 : 338, 275);
        window->Render();
        return;
    }
    default:
        window->Render();
        return;
    }
}

// Offers a message from the topmost layer down: the item shop page, the panel's scroll bar, the
// building's window, and then the bar and panel buttons. The first layer to consume it ends the
// chain. Bar and panel never consume, so a click handled by them still goes on to whoever called.
int CCityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsAppItemShopShown() && ItemShopWndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_pCurrentBuilding)
    {
        if (m_nMode != CITY_MODE_CASH_SHOP && m_pScrollBar && m_vecPanelLine.size() > kCityPanelVisibleLines &&
            m_pScrollBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        if (BuildingWindowInput(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    IItemWindows* items = faces::Items();
    // The cash shop opened over the field takes Escape alone; the field behind it has the rest.
    if (m_pCurrentBuilding && m_pCurrentBuilding->Kind() == 100 && GetAppGameState() != GAME_STATE_CITY)
    {
        const bool escape = msg == WM_KEYDOWN && wParam == VK_ESCAPE;
        if (escape) EscapeInBuilding();
        if (items) items->ClearItemToolTip();
        return escape ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && m_pCurrentBuilding) EscapeInBuilding();
        // Shift leaves the item tool tip standing while the item window is open; other keys clear
        // it.
        if (wParam == VK_SHIFT)
            if (IItemWindow* window = faces::Window<&IItemWindows::ItemWindow>(); window && window->IsShown())
                return UI_MESSAGE_NOT_CONSUMED;
        if (items) items->ClearItemToolTip();
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    {
        const POINT point = CityMousePoint(lParam);
        BarInput(msg, point.x, point.y);
        // Tested only after BarInput, because a click on the bar can open one of the special
        // buildings, which leaves the current building and clears the pointer that PanelInput
        // needs.
        if (m_pCurrentBuilding) PanelInput(msg, point.x, point.y);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Escape closes what stands over the building before it leaves it: the item shop's page (its close
// box only hides it), or the option window left open as the pilot walked in (it draws over the
// building and takes no keys of its own). Leaving under it would take the building from beneath the
// window on top.
void CCityWindow::EscapeInBuilding()
{
    if (IsAppItemShopShown())
    {
        CityAskCashBalance();
        AppShowItemShop(0);
        return;
    }
    if (ICityWindows* family = faces::City(); family && family->IsOptionWindowShown())
    {
        family->HideOptionWindow();
        return;
    }
    BuildingCommand(2);
}

int CCityWindow::ItemShopWndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_LBUTTONDOWN) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = CityMousePoint(lParam);
    // On a screen of 1024 by 768 the page starts at 182, 109, and the close box covers x from 824
    // to 842 and y from 91 to 109, edges included.
    const int xs = (static_cast<int>(GetAppBackBufferWidth()) - kItemShopPageWidth) / 2;
    const int ys = (ScreenHeight() - kItemShopPageHeight) / 2;
    // The close box sits above the page's top right corner.
    if (point.x < xs + kItemShopPageWidth - 18 || point.x > xs + kItemShopPageWidth || point.y < ys - 18 || point.y > ys)
        return UI_MESSAGE_NOT_CONSUMED;
    AppHideItemShop();
    CityAskCashBalance();
    return UI_MESSAGE_CONSUMED;
}

// Hands the message to the windows that belong to the current mode. A current building is
// required, as most branches read its kind without testing it.
int CCityWindow::BuildingWindowInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (m_nMode)
    {
    case CITY_MODE_NONE:
        CancelMessageBoxes();
        return UI_MESSAGE_NOT_CONSUMED;
    case CITY_MODE_WINDOW:
    case CITY_MODE_WAR_POINT_SHOP:
    case CITY_MODE_CASH_SHOP:
    {
        const int kind = m_pCurrentBuilding->Kind();
        if (CUIWindow* window = GetBuildingWindow(kind);
            window && window->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
        if (m_nMode == CITY_MODE_CASH_SHOP) return UI_MESSAGE_NOT_CONSUMED;
        constexpr int kWithItemWindow[] = {0, 1, 6, 10, 11, 13, 15, 17, 19};
        // For these kinds the item window stands beside the shop, so it gets whatever the
        // building's window has not consumed, and its answer is final. If there is no item window
        // the message falls through.
        for (int withItems : kWithItemWindow)
            if (kind == withItems)
                if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
                    return items->WndProc(msg, wParam, lParam);
        // The skill shop lists the pilot's own skills beside its goods.
        if (kind == kCitySkillShopKind)
            if (ICharacterInfoWindow* character = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
                return character->SkillShopGridWndProc(msg, wParam, lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case CITY_MODE_QUEST:
        return m_pCityQuestWindow ? m_pCityQuestWindow->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case CITY_MODE_ARENA:
    case CITY_MODE_NATION:
    case CITY_MODE_CITY_WAR:
    case CITY_MODE_LUCKY_MACHINE:
    {
        CUIWindow* window = GetBuildingWindow(m_pCurrentBuilding->Kind());
        return window ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Updates the state of each visible button and enters a building when one is clicked. The row
// tested is 19 pixels high and the edges do not count: a button drawn at 413 reacts from 414 to
// 477.
int CCityWindow::BarInput(UINT msg, int x, int y)
{
    const int top = ScreenHeight() - 54;
    const bool inRow = top < y && y < top + 19;
    // The list's size stands for no building, since no valid index can equal it.
    size_t entered = m_vecBuilding.size();
    for (size_t i = 0; i < m_vecBuilding.size(); ++i)
    {
        // A building without a state yet is hidden until the level sets one.
        int& state = m_mapNpcButtonState.try_emplace(static_cast<int>(i), CITY_BUTTON_HIDDEN).first->second;
        if (state == CITY_BUTTON_HIDDEN) continue;
        const int left = BarButtonX(i);
        const bool hit = inRow && left < x && x < left + kCityBarButtonWidth;
        switch (msg)
        {
        case WM_MOUSEMOVE:
            // Leaving the button drops its press. Coming back gives only the hover state, so a
            // release after dragging off and on again does not enter.
            if (!hit)
                state = CITY_BUTTON_NORMAL;
            else if (state != CITY_BUTTON_PRESSED)
                state = CITY_BUTTON_HOVER;
            break;
        case WM_LBUTTONDOWN:
            if (!inRow) break;
            if (hit) CityPlaySound(kCityButtonSound);
            state = hit ? CITY_BUTTON_PRESSED : CITY_BUTTON_NORMAL;
            break;
        case WM_LBUTTONUP:
            if (!inRow) break;
            // A release on the button it was pressed on enters the building, on the city's bar.
            if (hit && state == CITY_BUTTON_PRESSED && GetAppGameState() == GAME_STATE_CITY) entered = i;
            state = hit ? CITY_BUTTON_HOVER : CITY_BUTTON_NORMAL;
            break;
        default:
            break;
        }
    }
    // The entry waits until the loop has finished, so every button has its new state and the list
    // is not being walked while EnterFromBar changes the current building.
    if (entered < m_vecBuilding.size()) EnterFromBar(entered);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CCityWindow::PanelInput(UINT msg, int x, int y)
{
    const int x0 = X0();
    const int height = ScreenHeight();
    // Three rows of the panel: A holds the leave and create buttons, B apply and cancel, C the
    // taller hurry button.
    const bool rowA = height - 103 < y && y < height - 84;
    const bool rowB = height - 126 < y && y < height - 107;
    const bool rowC = height - 154 < y && y < height - 128;
    struct PanelHit
    {
        int button;
        bool hit;
        int command;
    };
    // The last value is the command for BuildingCommand, and its numbers do not follow the button
    // order: hurry sends 6 and cancel 5. The arena buttons are tracked in other buildings as well,
    // where BuildingCommand ignores their commands.
    const PanelHit hits[PANEL_BUTTON_COUNT] = {
        {PANEL_LEAVE, rowA && x0 + 640 < x && x < x0 + 705, 2},
        {PANEL_CREATE, rowA && x0 + 572 < x && x < x0 + 637, 3},
        {PANEL_APPLY, rowB && x0 + 572 < x && x < x0 + 637, 4},
        {PANEL_HURRY, rowC && x0 + 572 < x && x < x0 + 706, 6},
        {PANEL_CANCEL, rowB && x0 + 640 < x && x < x0 + 705, 5},
    };
    for (const PanelHit& entry : hits)
    {
        int& state = m_nPanelButtonState[entry.button];
        switch (msg)
        {
        case WM_MOUSEMOVE:
            // The leave button keeps its press while the mouse moves within it, so the release
            // that follows still counts.
            if (entry.button == PANEL_LEAVE && entry.hit && state == CITY_BUTTON_PRESSED) break;
            state = entry.hit ? CITY_BUTTON_HOVER : CITY_BUTTON_NORMAL;
            break;
        case WM_LBUTTONDOWN:
            if (!entry.hit)
            {
                state = CITY_BUTTON_NORMAL;
                break;
            }
            state = CITY_BUTTON_PRESSED;
            if (entry.button == PANEL_LEAVE)
            {
                CityPlaySound(kCityButtonSound);
                CancelMessageBoxes();
            }
            break;
        case WM_LBUTTONUP:
        {
            // The cash shop is shown without the panel, so a release where a button would be must
            // not trigger anything.
            if (m_nMode == CITY_MODE_CASH_SHOP) break;
            const bool wasPressed = state == CITY_BUTTON_PRESSED;
            state = CITY_BUTTON_NORMAL;
            // The hurry button fires on release alone; the others only after a press on them.
            if (entry.hit && (wasPressed || entry.button == PANEL_HURRY))
            {
                BuildingCommand(entry.command);
                // The command may have left the building. The remaining buttons are then skipped,
                // as they belong to a panel that is no longer there.
                if (!m_pCurrentBuilding) return;
            }
            break;
        }
        default:
            break;
        }
    }
}

int CCityWindow::GetCurrentBuildingKind() const
{
    // The 0 given without a building is also a valid kind, so callers that must tell the two apart
    // need another test, such as the result of FindCurrentNpc.
    return m_pCurrentBuilding ? m_pCurrentBuilding->Kind() : 0;
}

int32_t CCityWindow::GetBuildingNpc() const
{
    return m_pCurrentBuilding ? m_pCurrentBuilding->NpcNumber() : 0;
}

void CCityWindow::ResetCityQuestList()
{
    if (m_pCityQuest) m_pCityQuest->Reset();
}

void CCityWindow::AddCityQuest(int32_t questNumber)
{
    const CQuestInfo* quest = g_pQuestManager ? g_pQuestManager->FindQuestInfo(questNumber) : nullptr;
    // A quest number the quest manager does not know is passed over silently, as is any quest
    // while there is no quest window.
    if (m_pCityQuest && quest) m_pCityQuest->AddQuest(*quest);
}

void CCityWindow::ClearCurrentQuestEntry()
{
    if (m_pCityQuest) m_pCityQuest->ClearPendingMark();
}

bool CCityWindow::FindCurrentNpc(int32_t& npc) const
{
    // Without a building the caller's variable keeps its old value, so the result must be checked
    // before it is used.
    if (!m_pCurrentBuilding) return false;
    npc = m_pCurrentBuilding->NpcNumber();
    return true;
}
