// The lucky machine's pictures and input: the list of the building's machines (page 0) and the
// chosen machine with its reels, buttons and coin slot (page 1).
#include "windows/shops/LuckyMachineWindow.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// These are byte offsets into a machine record, whose fields are read with LuckyRecordField.
constexpr size_t kLuckyListBuildingOffset = 4;
constexpr size_t kLuckyListMachineOffset = 12;
constexpr size_t kLuckyListImageOffset = 24;
constexpr size_t kLuckyListTextOffset = 28;
constexpr size_t kLuckyListTextSize = 200;
constexpr int kLuckyBannerFrames = 4;
constexpr DWORD kLuckyBannerFrameMs = 1000;
constexpr int kLuckySymbolPitch = 32;
constexpr int kLuckyRowPitch = 52;

// Building and machine together identify a machine; picture and text are not compared.
bool LuckySameMachine(const LUCKY_MACHINE_RECORD& a, const LUCKY_MACHINE_RECORD& b)
{
    return LuckyRecordField(a, kLuckyListBuildingOffset) == LuckyRecordField(b, kLuckyListBuildingOffset) &&
           LuckyRecordField(a, kLuckyListMachineOffset) == LuckyRecordField(b, kLuckyListMachineOffset);
}

std::unique_ptr<CUIImageButton> LuckyButton(const char* base)
{
    auto button = std::make_unique<CUIImageButton>();
    button->LoadImages(base);
    return button;
}

void LuckyRestore(CUIImageButton* button)
{
    if (button) button->RestoreDeviceObjects();
}

void LuckyDrawAt(CUIImage* image, int x, int y)
{
    if (!image) return;
    image->Move(static_cast<float>(x), static_cast<float>(y));
    image->Render();
}

// The position is set at every draw. The same numbers stand in RestoreDeviceObjects, and both have
// to change together or a button is hit-tested away from its picture until it is drawn.
void LuckyDrawButton(CUIImageButton* button, int x, int y)
{
    if (!button || !button->IsShow()) return;
    button->SetBtnPosition(static_cast<float>(x), static_cast<float>(y));
    button->Render();
}

void LuckyDrawIcon(int32_t imageNumber, int x, int y)
{
    IItemWindow* items = shopwin::ItemWindow();
    if (!items) return;
    char name[16];
    // The icon name is the number padded to eight digits: 1234 becomes "00001234".
    std::snprintf(name, sizeof(name), "%08d", imageNumber);
    items->DrawItemIconByName(name, x, y, 1.0f);
}
} // namespace

HRESULT CLuckyMachineWindow::InitDeviceObjects()
{
    char name[16];
    m_pQuestion = MakeImage(FindImage("question"));
    m_pMultiReelBack = MakeImage(FindImage("LMMBG"));
    m_pOneReelBack = MakeImage(FindImage("LMNBG"));
    // The order matters to RenderMachinePage: frames 0 and 1 are the blink pair for several reels,
    // 2 and 3 the pair for a single reel.
    for (size_t i = 0; i < m_pFrames.size(); ++i)
    {
        std::snprintf(name, sizeof(name), "LMEBG%d", static_cast<int>(i));
        m_pFrames[i] = MakeImage(FindImage(name));
    }
    for (size_t i = 0; i < m_pNotices.size(); ++i)
    {
        std::snprintf(name, sizeof(name), "LMLBG%d", static_cast<int>(i));
        m_pNotices[i] = MakeImage(FindImage(name));
    }
    m_pStartButton = LuckyButton("gamble");
    m_pTakeButton = LuckyButton("takeB");
    m_pBackButton = LuckyButton("lpre");
    m_pScrollBack = LuckyButton("lspre");
    m_pScrollOn = LuckyButton("lsnex");
    m_pListBack = MakeImage(FindImage("lbk1"));
    return S_OK;
}

HRESULT CLuckyMachineWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pQuestion.get(), m_pMultiReelBack.get(), m_pOneReelBack.get(), m_pListBack.get()})
        if (image) image->RestoreDeviceObjects();
    // The frames and notices are listed one by one here and in InvalidateDeviceObjects, so a
    // larger array needs both lists extended.
    for (auto* images : {&m_pFrames[0], &m_pFrames[1], &m_pFrames[2], &m_pFrames[3], &m_pNotices[0], &m_pNotices[1]})
        if (*images) (*images)->RestoreDeviceObjects();
    for (CUIImageButton* button :
         {m_pStartButton.get(), m_pTakeButton.get(), m_pBackButton.get(), m_pScrollBack.get(), m_pScrollOn.get()})
        LuckyRestore(button);
    // The buttons hit-test where they are drawn, from the first message on.
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const struct
    {
        CUIImageButton* button;
        int x, y;
    } places[] = {{m_pTakeButton.get(), x0 + 469, height - 241},
                  {m_pStartButton.get(), x0 + 626, height - 241},
                  {m_pBackButton.get(), x0 + 613, height - 101},
                  {m_pScrollBack.get(), x0 + 44, height - 336},
                  {m_pScrollOn.get(), x0 + 768, height - 336}};
    for (const auto& place : places)
        if (place.button) place.button->SetBtnPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    // From here on AddListEntry restores new entries itself; those already in the list are
    // restored below.
    m_bRestored = 1;
    for (auto& entry : m_vecMachineList)
    {
        LuckyRestore(entry->pButton.get());
        for (CUISmallButton* banner : {entry->pBannerA.get(), entry->pBannerB.get()})
            if (banner) banner->RestoreDeviceObjects();
        // Each entry has its own flag because entries come and go while the window stays restored.
        entry->bRestored = 1;
    }
    // The list buttons depend on the screen size, so they are placed again after each restore.
    PlaceListButtons();
    return S_OK;
}

HRESULT CLuckyMachineWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    for (CUIImage* image : {m_pQuestion.get(), m_pMultiReelBack.get(), m_pOneReelBack.get(), m_pListBack.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto* images : {&m_pFrames[0], &m_pFrames[1], &m_pFrames[2], &m_pFrames[3], &m_pNotices[0], &m_pNotices[1]})
        if (*images) (*images)->InvalidateDeviceObjects();
    for (CUIImageButton* button :
         {m_pStartButton.get(), m_pTakeButton.get(), m_pBackButton.get(), m_pScrollBack.get(), m_pScrollOn.get()})
        if (button) button->InvalidateDeviceObjects();
    for (auto& entry : m_vecMachineList)
    {
        // An entry that was not restored is skipped, so restore and invalidate stay in pairs.
        if (!entry->bRestored) continue;
        entry->pButton->InvalidateDeviceObjects();
        for (CUISmallButton* banner : {entry->pBannerA.get(), entry->pBannerB.get()})
            if (banner) banner->InvalidateDeviceObjects();
        entry->bRestored = 0;
    }
    m_bRestored = 0;
    return S_OK;
}

HRESULT CLuckyMachineWindow::DeleteDeviceObjects()
{
    // Invalidating comes first and clears the entry flags, so FreeMachineList does not invalidate
    // the entries a second time.
    InvalidateDeviceObjects();
    FreeMachineList();
    for (auto* image : {&m_pQuestion, &m_pMultiReelBack, &m_pOneReelBack, &m_pListBack}) image->reset();
    for (auto& image : m_pFrames) image.reset();
    for (auto& image : m_pNotices) image.reset();
    for (auto* button : {&m_pStartButton, &m_pTakeButton, &m_pBackButton, &m_pScrollBack, &m_pScrollOn})
    {
        if (*button) (*button)->DeleteDeviceObjects();
        button->reset();
    }
    return S_OK;
}

// Also called on a live window by BuildMachineList and ScrollList, so restored entries are
// invalidated here before they go. Pointers and references to entries are no longer valid
// afterwards.
void CLuckyMachineWindow::FreeMachineList()
{
    for (auto& entry : m_vecMachineList)
    {
        if (entry->bRestored)
        {
            entry->pButton->InvalidateDeviceObjects();
            for (CUISmallButton* banner : {entry->pBannerA.get(), entry->pBannerB.get()})
                if (banner) banner->InvalidateDeviceObjects();
        }
        entry->pButton->DeleteDeviceObjects();
    }
    m_vecMachineList.clear();
}

// The banner "<image>_<picture>" is a strip of frames side by side, one shown at a time; a machine
// may have none.
std::unique_ptr<CUISmallButton> CLuckyMachineWindow::MakeBanner(int32_t imageNumber, int picture) const
{
    char name[16];
    std::snprintf(name, sizeof(name), "%d_%d", imageNumber, picture);
    // Without the picture the result is null, so users of a banner have to test for it.
    if (!FindImage(name)) return nullptr;
    auto banner = std::make_unique<CUISmallButton>(kLuckyBannerFrames, kLuckyBannerFrameMs);
    banner->SetImages(name, nullptr, nullptr, nullptr);
    return banner;
}

void CLuckyMachineWindow::AddListEntry(const LUCKY_MACHINE_RECORD& info, int32_t imageNumber)
{
    auto entry = std::make_unique<LIST_ENTRY>();
    entry->Info = info;
    entry->pButton = std::make_unique<CUIImageButton>();
    char names[4][16];
    // A placeholder uses one picture for all four button states and has no banners.
    if (imageNumber == LUCKY_PLACEHOLDER_IMAGE)
        for (auto& name : names) std::snprintf(name, sizeof(name), "%d", imageNumber);
    else
    {
        static constexpr int kStates[4] = {3, 1, 0, 2}; // normal, down, over, disabled
        // Picture number 7 gives "7_3", "7_1", "7_0" and "7_2", in the order SetImages takes the
        // states.
        for (int i = 0; i < 4; ++i) std::snprintf(names[i], sizeof(names[i]), "%d_%d", imageNumber, kStates[i]);
        entry->pBannerA = MakeBanner(imageNumber, 5);
        entry->pBannerB = MakeBanner(imageNumber, 6);
    }
    entry->pButton->SetImages(names[0], names[1], names[2], names[3]);
    // The entry stays hidden until PlaceListButtons finds it in the visible row and gives it a
    // position.
    entry->pButton->ShowWindow(0);
    // On a restored window the entry has to catch up at once; otherwise the next
    // RestoreDeviceObjects takes care of it.
    if (m_bRestored)
    {
        entry->pButton->RestoreDeviceObjects();
        for (CUISmallButton* banner : {entry->pBannerA.get(), entry->pBannerB.get()})
            if (banner) banner->RestoreDeviceObjects();
        entry->bRestored = 1;
    }
    m_vecMachineList.push_back(std::move(entry));
}

// Brings the list in line with the current building. For the same building and InfluenceType,
// existing entries stay and only new machines are added; a change of either starts over. Without
// the cache the list consists of placeholders.
void CLuckyMachineWindow::BuildMachineList()
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    const uint8_t characterKey = own ? own->InfluenceType : 0;
    if (characterKey != m_byListCharacterKey || m_nBuildingNumber != m_nListBuilding) FreeMachineList();
    m_byListCharacterKey = characterKey;
    m_nListBuilding = m_nBuildingNumber;
    for (int i = 0; g_pInfoCache && i < g_pInfoCache->GetLuckyMachineCount(); ++i)
    {
        LUCKY_MACHINE_RECORD record;
        std::memcpy(record.data(), g_pInfoCache->GetLuckyMachine(i), record.size());
        if (LuckyRecordField(record, kLuckyListBuildingOffset) != m_nBuildingNumber) continue;
        // The list may still be filled from an earlier call, so a machine already in it is not
        // added twice.
        const bool listed = std::any_of(m_vecMachineList.begin(), m_vecMachineList.end(),
                                        [&](const auto& entry) { return LuckySameMachine(entry->Info, record); });
        if (!listed) AddListEntry(record, LuckyRecordField(record, kLuckyListImageOffset));
    }
    // Placeholders fill the list up to the visible row, so the row has no gaps even with few
    // machines.
    while (m_vecMachineList.size() < LUCKY_LIST_VISIBLE)
    {
        LUCKY_MACHINE_RECORD placeholder{};
        const int32_t image = LUCKY_PLACEHOLDER_IMAGE;
        // Only the picture number is written, and it is what marks the record as a placeholder;
        // all other bytes stay zero.
        std::memcpy(placeholder.data() + kLuckyListImageOffset, &image, sizeof(image));
        AddListEntry(placeholder, LUCKY_PLACEHOLDER_IMAGE);
    }
    PlaceListButtons();
}

// An index past the end is answered with false, not read.
bool CLuckyMachineWindow::IsListEntryPlaceholder(size_t index) const
{
    return index < m_vecMachineList.size() &&
           LuckyRecordField(m_vecMachineList[index]->Info, kLuckyListImageOffset) == LUCKY_PLACEHOLDER_IMAGE;
}

// Shows the entries that fall into the visible row and hides the rest. It has to run after every
// change to the page, the first visible entry or the list, since the buttons are also hit-tested
// where it puts them.
void CLuckyMachineWindow::PlaceListButtons()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    bool placeholderShown = false;
    for (size_t i = 0; i < m_vecMachineList.size(); ++i)
    {
        // k is the place in the row. With m_nFirstVisible = 2, entry 2 gets k = 0 and x0 + 148,
        // entry 3 gets k = 1 and x0 + 265.
        const int k = static_cast<int>(i) - m_nFirstVisible;
        const bool visible = m_nPage == LUCKY_PAGE_LIST && k >= 0 && k < LUCKY_LIST_VISIBLE;
        CUIImageButton& button = *m_vecMachineList[i]->pButton;
        button.ShowWindow(visible ? 1 : 0);
        if (!visible) continue;
        button.SetBtnPosition(static_cast<float>(x0 + 148 + 117 * k), static_cast<float>(height - 369));
        placeholderShown = placeholderShown || IsListEntryPlaceholder(i);
    }
    // A placeholder in view means the machines do not fill the row, so there is nothing to scroll
    // to.
    for (CUIImageButton* scroll : {m_pScrollBack.get(), m_pScrollOn.get()})
        if (scroll) scroll->EnableBtn(placeholderShown ? 0 : 1);
}

// PlaceListButtons switches both scroll buttons together, so asking one is enough.
bool CLuckyMachineWindow::AreScrollButtonsEnabled() const
{
    return m_pScrollBack && m_pScrollBack->GetState() != UI_BUTTON_DISABLED;
}

void CLuckyMachineWindow::ScrollList(int step)
{
    // The last start position still fills the row; with no more entries than places it is 0 and
    // the list cannot scroll.
    const int last = std::max(0, static_cast<int>(m_vecMachineList.size()) - LUCKY_LIST_VISIBLE);
    m_nFirstVisible = std::clamp(m_nFirstVisible + step, 0, last);
    // Every entry is destroyed and made again, so no reference to one may be held across this
    // call.
    FreeMachineList();
    BuildMachineList();
}

void CLuckyMachineWindow::SetPage(int page)
{
    // The page has to be set first: PlaceListButtons and IsBackButtonShown both read it.
    m_nPage = page;
    PlaceListButtons();
    for (CUIImageButton* scroll : {m_pScrollBack.get(), m_pScrollOn.get()})
        if (scroll) scroll->ShowWindow(page == LUCKY_PAGE_LIST ? 1 : 0);
    if (m_pBackButton) m_pBackButton->ShowWindow(IsBackButtonShown() ? 1 : 0);
}

bool CLuckyMachineWindow::IsBackButtonShown() const
{
    // With a single machine there is no list to return to.
    return m_nPage == LUCKY_PAGE_MACHINE && !m_bSingleMachine;
}

// Returns null when the chosen machine is not in the list. The pointer is good only until the list
// is freed.
const CLuckyMachineWindow::LIST_ENTRY* CLuckyMachineWindow::CurrentListEntry() const
{
    for (const auto& entry : m_vecMachineList)
        if (LuckySameMachine(entry->Info, m_CurrentMachine)) return entry.get();
    return nullptr;
}

void CLuckyMachineWindow::Render()
{
    if (m_nPage == LUCKY_PAGE_LIST) RenderListPage();
    if (m_nPage == LUCKY_PAGE_MACHINE) RenderMachinePage();
    // Drawn last, so that it lies on top of the page. The jackpot notice is not drawn here; it has
    // its own call, RenderJackpotNotice.
    if (IsBackButtonShown()) LuckyDrawButton(m_pBackButton.get(), shopwin::BuildingX0() + 613, shopwin::ScreenHeight() - 101);
}

void CLuckyMachineWindow::RenderListPage()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    LuckyDrawAt(m_pListBack.get(), x0, height - 456);
    LuckyDrawButton(m_pScrollBack.get(), x0 + 44, height - 336);
    LuckyDrawButton(m_pScrollOn.get(), x0 + 768, height - 336);
    for (const auto& entry : m_vecMachineList)
        if (entry->pButton->IsShow()) entry->pButton->Render();
}

void CLuckyMachineWindow::RenderMachinePage()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const bool oneReel = GetReelCount() == 1;
    // The banner follows the blink phase, and either of the two may be null. It is drawn before
    // the frame, which starts at the same corner and so lies over it.
    if (!m_bSingleMachine)
        if (const LIST_ENTRY* entry = CurrentListEntry())
            if (CUISmallButton* banner = m_nBlinkPhase == 0 ? entry->pBannerA.get() : entry->pBannerB.get())
            {
                banner->SetBtnPosition(static_cast<float>(x0), static_cast<float>(height - 648));
                banner->Render();
            }
    // The blink phase is 0 or 1; adding 2 selects the pair for a single reel.
    LuckyDrawAt(m_pFrames[static_cast<size_t>(m_nBlinkPhase + (oneReel ? 2 : 0))].get(), x0, height - 648);
    LuckyDrawAt(oneReel ? m_pOneReelBack.get() : m_pMultiReelBack.get(), x0 + 426, height - 456);
    RenderReels();
    LuckyDrawButton(m_pTakeButton.get(), x0 + 469, height - 241);
    LuckyDrawButton(m_pStartButton.get(), x0 + 626, height - 241);
    // The coin is drawn only if its template is known and has a picture. The corner matches the
    // coin slot tested in MachinePageInput.
    if (m_pCoin)
        if (const ITEM_INFO* info = m_pCoin->GetItemTemplate(); info && info->ImageNum != 0)
            LuckyDrawIcon(static_cast<int32_t>(info->ImageNum), x0 + 561, height - 280);
}

void CLuckyMachineWindow::RenderReels()
{
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    const int reels = GetReelCount();
    for (int reel = 0; reel < reels; ++reel)
    {
        // A single reel takes the middle row, 52 pixels below the first.
        const int row = reels == 1 ? 1 : reel;
        const int y = height - 434 + kLuckyRowPitch * row;
        const std::vector<LUCKY_SYMBOL>& strip = m_Strips[reel];
        // Before a spin the row shows question marks, so the strip's content is not revealed.
        if (m_nState == LUCKY_STATE_IDLE)
        {
            for (int k = 0; k < LUCKY_VISIBLE_SYMBOLS; ++k) LuckyDrawAt(m_pQuestion.get(), x0 + 465 + kLuckySymbolPitch * k, y);
            continue;
        }
        // The pay line is the fourth symbol; a strip shorter than the row shows each symbol once.
        const int shown = std::min<int>(LUCKY_VISIBLE_SYMBOLS, static_cast<int>(strip.size()));
        for (int k = 0; k < shown; ++k)
        {
            // The remainder wraps the row around the strip: at position 8 on a strip of 9, k = 3
            // shows symbol 2, the one IsReelOnTarget checks.
            const LUCKY_SYMBOL& symbol = strip[static_cast<size_t>(m_Reels[reel].nPosition + k) % strip.size()];
            LuckyDrawIcon(symbol.ImageNumber, x0 + 465 + kLuckySymbolPitch * k, y);
        }
    }
}

// For the first four seconds the two notices alternate with the blink phase. In the fifth only the
// first is drawn, in a colour taken from the HUD, until Tick ends the jackpot.
void CLuckyMachineWindow::RenderJackpotNotice()
{
    if (!m_bJackpotActive) return;
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    if (m_fJackpotTimer < 4.0f)
    {
        LuckyDrawAt(m_pNotices[static_cast<size_t>(m_nBlinkPhase)].get(), x0, height - 648);
        return;
    }
    CUIImage* notice = m_pNotices[0].get();
    if (!notice) return;
    const IHudWindows* main = faces::Hud();
    m_dwJackpotColour = main ? main->GetBlinkColor(m_fJackpotTimer, 1, 5.0f, 4.0f) : 0xFFFFFFFF;
    notice->SetColor(m_dwJackpotColour);
    LuckyDrawAt(notice, x0, height - 648);
    // The same picture is used in the flashing phase, so its colour has to be put back to plain
    // white.
    notice->SetColor(0xFFFFFFFF);
}

int CLuckyMachineWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = shopwin::PointOf(lParam);
    if (IsBackButtonShown() && m_pBackButton)
    {
        // A mouse move goes on to the page as well, so the page's own buttons can follow it too.
        if (msg == WM_MOUSEMOVE) m_pBackButton->OnMouseMove(point.x, point.y);
        if (msg == WM_LBUTTONDOWN && m_pBackButton->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;
        if (msg == WM_LBUTTONUP && m_pBackButton->OnLButtonUp(point.x, point.y))
        {
            shopwin::PlayClick();
            OnBackButton();
            // Returning here keeps the same release from also reaching the page that OnBackButton
            // may have opened.
            return UI_MESSAGE_CONSUMED;
        }
    }
    if (m_nPage == LUCKY_PAGE_LIST) return ListPageInput(msg, point);
    if (m_nPage == LUCKY_PAGE_MACHINE) return MachinePageInput(msg, point);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CLuckyMachineWindow::ListPageInput(UINT msg, POINT point)
{
    const int x = point.x, y = point.y;
    if (msg == WM_MOUSEMOVE)
    {
        for (CUIImageButton* scroll : {m_pScrollBack.get(), m_pScrollOn.get()})
            if (scroll) scroll->OnMouseMove(x, y);
        std::string description;
        for (const auto& entry : m_vecMachineList)
        {
            if (!entry->pButton->IsShow()) continue;
            entry->pButton->OnMouseMove(x, y);
            if (entry->pButton->IsInside(x, y))
            {
                const char* text = reinterpret_cast<const char*>(entry->Info.data() + kLuckyListTextOffset);
                // The text field need not end with a zero, so the length is cut at 200 bytes.
                description.assign(text, strnlen(text, kLuckyListTextSize));
            }
        }
        shopwin::SetToolTip(x, y, description.empty() ? nullptr : description.c_str());
        // Moves are not consumed, so other windows still see them.
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (msg == WM_LBUTTONDOWN)
    {
        int taken = 0;
        // The results are collected with |=, so every visible button gets the press instead of
        // stopping at the first that takes it.
        for (CUIImageButton* scroll : {m_pScrollBack.get(), m_pScrollOn.get()})
            if (scroll && scroll->IsShow()) taken |= scroll->OnLButtonDown(x, y);
        for (const auto& entry : m_vecMachineList)
            if (entry->pButton->IsShow()) taken |= entry->pButton->OnLButtonDown(x, y);
        return taken ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    // Only a button release gets this far, as WndProc lets just three messages through.
    for (int step : {-1, 1})
        if (CUIImageButton* scroll = step < 0 ? m_pScrollBack.get() : m_pScrollOn.get();
            scroll && scroll->IsShow() && scroll->OnLButtonUp(x, y))
        {
            // Scrolling rebuilds the list, but the scroll buttons are not part of it and stay
            // valid.
            ScrollList(step);
            shopwin::PlayClick();
            return UI_MESSAGE_CONSUMED;
        }
    for (size_t i = 0; i < m_vecMachineList.size(); ++i)
    {
        CUIImageButton& button = *m_vecMachineList[i]->pButton;
        if (!button.IsShow() || !button.OnLButtonUp(x, y)) continue;
        // A release on a placeholder is used up without choosing anything.
        if (IsListEntryPlaceholder(i)) return UI_MESSAGE_CONSUMED;
        // The record is copied so that it does not depend on the entry, which a rebuild of the
        // list would destroy.
        const LUCKY_MACHINE_RECORD chosen = m_vecMachineList[i]->Info;
        SelectMachine(chosen);
        shopwin::PlayClick();
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CLuckyMachineWindow::MachinePageInput(UINT msg, POINT point)
{
    const int x = point.x, y = point.y;
    const int x0 = shopwin::BuildingX0(), height = shopwin::ScreenHeight();
    // The bounds are strict, so the slot covers 29 by 29 pixels: x0 + 562 to x0 + 590 across.
    const bool onCoinSlot = x0 + 561 < x && x < x0 + 591 && height - 280 < y && y < height - 250;
    const auto overStart = [&] { return m_pStartButton && m_pStartButton->IsInside(x, y); };
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (CUIImageButton* button : {m_pStartButton.get(), m_pTakeButton.get()})
            if (button) button->OnMouseMove(x, y);
        if (overStart() || onCoinSlot)
        {
            // If the mouse is over both, the text for the coin slot wins.
            shopwin::SetToolTip(x, y, onCoinSlot ? "请投入幸运币。" : "开始");
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // A press on the slot is consumed even with empty hands; the coin itself is placed on the
        // release.
        int taken = onCoinSlot ? 1 : 0;
        for (CUIImageButton* button : {m_pStartButton.get(), m_pTakeButton.get()})
            if (button) taken |= button->OnLButtonDown(x, y);
        return taken ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        break;
    }
    // The buttons come before the coin slot, so a release that one of them takes does not drop the
    // held item.
    if (m_pStartButton && m_pStartButton->OnLButtonUp(x, y))
    {
        shopwin::PlayClick();
        StartMachine();
        return UI_MESSAGE_CONSUMED;
    }
    if (m_pTakeButton && m_pTakeButton->OnLButtonUp(x, y))
    {
        shopwin::PlayClick();
        TakePrizes();
        return UI_MESSAGE_CONSUMED;
    }
    IItemWindow* items = shopwin::ItemWindow();
    // Something happens only with an item in hand over the slot; any other release is passed on.
    // Whether the item is accepted is left to DropOnCoinSlot.
    if (CItem* held = items ? items->GetPickedInventoryItem() : nullptr; held && onCoinSlot)
    {
        DropOnCoinSlot(*held);
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}
