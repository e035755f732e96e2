/*
 * Takes the in-game screen's windows, fonts and images through the stages of the Direct3D device.
 * The constructor claims the globals and registers the tick, draw and input orders;
 * InitDeviceObjects then opens the interface archive and makes the windows from it.
 * RestoreDeviceObjects and InvalidateDeviceObjects work as a pair around m_bRestored, and
 * DeleteDeviceObjects takes everything down, with the archive last. The remaining methods hand out
 * raw pointers to the owned windows or pass small requests on to them.
 */
#include "windows/hud/GameMain.h"

#include "core/GlobalClaim.h"
#include "data/ResourcePaths.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "data/ResourceStrings.h"
#include "data/GameData.h"
#include "data/OptionRecords.h"
#include "engine/TerrainMap.h"
#include "data/WorldRankManager.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "net/CharacterInfo.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "ui/MessageList.h"
#include "ui/OwnedWindowSteps.h"
#include "ui/TextureFont.h"
#include "ui/TooltipBox.h"
#include "ui/UIImage.h"
#include "windows/FacedWindow.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/city/SystemWindows.h"
#include "windows/hud/CenterNoticeImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/RespawnNotice.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/TargetHud.h"
#include "windows/hud/WeaponHud.h"
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/social/LoudspeakerTicker.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/RankingWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"
#include "windows/trade/TradeWindow.h"
#include "world/MyGear.h"

#include <cstdio>
#include <cstring>

namespace
{
using owned_window::Delete;
using owned_window::Invalidate;
using owned_window::Restore;

// Game option 8 hides the menu bar and the hot keys.
constexpr int kOptionKeysOff = 8;

// The game main's windows that open on demand start hidden.
template <class Window>
std::unique_ptr<Window> MakeWindow(CGameData* archive, BOOL shown = TRUE)
{
    // The archive is handed over before InitDeviceObjects, so the window has it while it sets
    // itself up. The shown state comes last and overrides whatever the set-up left.
    auto window = std::make_unique<Window>();
    window->SetGameData(archive);
    window->InitDeviceObjects();
    window->SetShown(shown);
    return window;
}

std::unique_ptr<CUIImage> MakeInterfaceImage(const CGameMain& main, const char* name)
{
    return MakeImage(main.FindImage(name));
}
} // namespace

CGameMain::CGameMain()
    : m_pTargetHud(std::make_unique<CTargetHud>()), m_pCenterNotice(std::make_unique<CCenterNoticeImage>()),
      m_pRespawnNotice(std::make_unique<CRespawnNotice>())
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    // The product is cut to a whole pixel: a height of 768 gives 447.99997 and so a top of 447.
    // Both panels start at the same top.
    m_Left.nTop = m_Right.nTop = static_cast<int>(height * 0.5833333);
    // The left side starts at 0 and the right one 101 pixels in from the screen's edge, at 923 on
    // a width of 1024.
    m_nWeaponHudRightX = static_cast<int>(GetAppBackBufferWidth()) - 101;
    // The player's own music is offered as the options say.
    if (g_pSystemOption) m_bMusicEnabled = g_pSystemOption->nShowMusicPlayer ? 1 : 0;
    // The families below reach the game main that holds the global, and only it.
    if (ClaimGlobal(g_pGameMain, this, "g_pGameMain")) g_pGameMainFace = this;
    faces::Bind(*this);
    if (g_pInterface)
    {
        // The pointer is kept so that the destructor can check that the interface still has this
        // same list before touching it.
        m_pWindowList = &g_pInterface->GetWindowList();
        // Registration happens once per object, before InitDeviceObjects has made the windows, so
        // making them again later adds no second set of entries.
        RegisterTickOrder(*m_pWindowList);
        RegisterDrawOrder(*m_pWindowList);
        RegisterInputOrder(*m_pWindowList);
    }
}

CGameMain::~CGameMain()
{
    // The interface manager lets go of its global before its windows go, and its list with them.
    if (m_pWindowList && g_pInterface && &g_pInterface->GetWindowList() == m_pWindowList)
        m_pWindowList->RemoveOwner(this);
    // The bindings are undone in the reverse order of the constructor: the family first, then the
    // face, then the global itself.
    faces::Unbind(*this);
    ReleaseGlobal(g_pGameMainFace, this);
    ReleaseGlobal(g_pGameMain, this);
}

bool CGameMain::IsFlightInputAllowed() const
{
    // The qualifier is needed: the bare name would find this method again and recurse without end.
    return gamemain::IsFlightInputAllowed();
}

int CGameMain::OpenInterfaceArchive(const char* path)
{
    // Assigning a new archive frees the one before it. Windows keep the raw pointer they were
    // given, so they need the new one after this call, as InitDeviceObjects does for those it
    // makes. The result is always 0.
    m_pInterfaceArchive = std::make_unique<CGameData>();
    m_pInterfaceArchive->SetFile(path, 0, nullptr, 0, 1);
    SetGameData(m_pInterfaceArchive.get());
    return 0;
}

// The fixed order in which the windows are made: later windows may look up earlier ones.
HRESULT CGameMain::InitDeviceObjects()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "interface.tex");
    // This comes before any window or image is made, because FindImage finds nothing without the
    // archive.
    OpenInterfaceArchive(path.c_str());
    CGameData* archive = m_pInterfaceArchive.get();
    // These three already exist from the constructor, so they are only given the archive and set
    // up, not made.
    for (CUIWindow* shared :
         std::initializer_list<CUIWindow*>{m_pTargetHud.get(), m_pCenterNotice.get(), m_pRespawnNotice.get()})
    {
        shared->SetGameData(archive);
        shared->InitDeviceObjects();
    }

    m_pMainHud = MakeWindow<CMainHud>(archive);
    m_pMessageBoxManager = MakeWindow<CMessageBoxManager>(archive);
    m_pWeaponHud = std::make_unique<CWeaponHud>();
    m_pWeaponHud->InitDeviceObjects();
    // The main HUD gets a plain pointer and no ownership, so the weapon HUD has to exist first,
    // and DeleteDeviceObjects clears the link before freeing it.
    m_pMainHud->SetWeaponHud(m_pWeaponHud.get());
    // With a device the fonts are always made anew; without one they are made only if there are
    // none yet. The first gets a texture 1024 wide, the other two 512.
    if (IDirect3DDevice9* device = GetAppDevice(); device || !m_pFonts[0])
    {
        constexpr UINT kTextureWidths[3] = {1024, 512, 512};
        for (size_t i = 0; i < m_pFonts.size(); ++i)
        {
            m_pFonts[i] = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, kTextureWidths[i], 32, 0, 0);
            m_pFonts[i]->InitDeviceObjects(device);
        }
    }
    m_pQuickSlotBar = MakeWindow<CQuickSlotBar>(archive);
    m_pRadarWindow = MakeWindow<CRadarWindow>(archive);
    m_pStatusIconBar = MakeWindow<CStatusIconBar>(archive);
    m_pHitDirectionHud = MakeWindow<CHitDirectionHud>(archive);
    CreateImages();
    m_pOutpostStatusWindow = MakeWindow<COutpostStatusWindow>(archive);
    m_pWaitMarkImages[0] = MakeInterfaceImage(*this, "rq_enb");
    m_pWaitMarkImages[1] = MakeInterfaceImage(*this, "rq_ent");
    m_pAltitudeImages[0] = MakeInterfaceImage(*this, "altig");
    m_pAltitudeImages[1] = MakeInterfaceImage(*this, "altip");
    // The war maps' boards stand on the map already loaded when the windows are made again.
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>(); boards && g_pTerrainMap)
        boards->OnMapLoaded(static_cast<uint16_t>(g_pTerrainMap->m_nMapNumber));
    // An existing tooltip box is kept, unlike the windows above, which are replaced on each call.
    if (!m_pToolTipBox)
    {
        m_pToolTipBox = std::make_unique<CUITooltipBox>();
        m_pToolTipBox->SetGameData(archive);
        m_pToolTipBox->InitDeviceObjects();
    }
    // The option says "off" while the flag says "on", so the value is turned round: option 0 sets
    // the flag to 1.
    gamemain::SetKeyFlag(GetAppOption(kOptionKeysOff) ? 0 : 1);
    return S_OK;
}

void CGameMain::CreateImages()
{
    char name[32]; // room for any int, so the compiler sees no truncation
    for (int k = 0; k < 5; ++k)
        for (int s = 0; s < 4; ++s)
        {
            // The first digit is the button and the second its picture, so m_pMenuImages[2][3]
            // comes from "mnbtn23".
            std::snprintf(name, sizeof(name), "mnbtn%d%d", k, s);
            m_pMenuImages[k][s] = MakeInterfaceImage(*this, name);
        }
    // The two button objects survive a repeated call and only have their pictures set again; the
    // plain images are replaced.
    if (!m_pFaqButton) m_pFaqButton = std::make_unique<CUIImageButton>();
    m_pFaqButton->SetImages("op_faq3", "op_faq1", "op_faq0", "op_faq2");
    if (!m_pCouponButton) m_pCouponButton = std::make_unique<CUIImageButton>();
    m_pCouponButton->LoadImages("couponB");
    m_pCouponButton->EnableBtn(0);
    m_pCouponButton->ShowWindow(0);
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(name, sizeof(name), "boxtip%d", i);
        m_pGaugeImages[i] = MakeInterfaceImage(*this, name);
    }
}

HRESULT CGameMain::RestoreDeviceObjects()
{
    // The flag keeps the first group from being restored twice. The steps after this block run on
    // every call.
    if (!m_bRestored)
    {
        RestoreFirstGroup();
        m_bRestored = 1;
    }
    if (IShopWindows* shops = faces::Shops()) shops->RestoreHelpWindow();
    Restore(m_pOutpostStatusWindow);
    for (size_t i = 0; i < m_pAltitudeImages.size(); ++i)
    {
        // A missing image is passed over and its stored size stays as it was.
        if (!m_pAltitudeImages[i]) continue;
        m_pAltitudeImages[i]->RestoreDeviceObjects();
        // Sizes are packed as width and height pairs: image 0 fills elements 0 and 1, image 1
        // fills 2 and 3.
        m_nAltitudeImageSize[i * 2] = m_pAltitudeImages[i]->GetImgWidth();
        m_nAltitudeImageSize[i * 2 + 1] = m_pAltitudeImages[i]->GetImgHeight();
    }
    return S_OK;
}

// Restores what m_bRestored guards. InvalidateFirstGroup goes through the same members, so a
// window added here needs a line there and one in DeleteDeviceObjects too.
void CGameMain::RestoreFirstGroup()
{
    for (CUIWindow* shared :
         std::initializer_list<CUIWindow*>{m_pTargetHud.get(), m_pCenterNotice.get(), m_pRespawnNotice.get()})
        shared->RestoreDeviceObjects();
    Restore(m_pMainHud);
    Restore(m_pWeaponHud);
    Restore(m_pToolTipBox);
    Restore(m_pMessageBoxManager);
    Restore(m_pQuickSlotBar);
    Restore(m_pRadarWindow);
    Restore(m_pStatusIconBar);
    Restore(m_pHitDirectionHud);
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    for (auto& image : m_pHelpImages) Restore(image);
    for (auto& image : m_pGaugeImages) Restore(image);
    for (auto& row : m_pMenuImages)
        for (auto& image : row) Restore(image);
    // The button positions are worked out at each restore, so they follow a changed screen size.
    // At 1024 by 768 the FAQ button lands at (737, 733) and the coupon button 35 pixels to its
    // left, at (702, 733).
    const float width = static_cast<float>(gamemain::ScreenWidth());
    const float height = static_cast<float>(gamemain::ScreenHeight());
    if (m_pFaqButton)
    {
        m_pFaqButton->RestoreDeviceObjects();
        m_pFaqButton->SetBtnPosition(width - 287.0f, height - 35.0f);
    }
    if (m_pCouponButton)
    {
        m_pCouponButton->RestoreDeviceObjects();
        m_pCouponButton->SetBtnPosition(width - 322.0f, height - 35.0f);
    }
    for (auto& image : m_pWaitMarkImages) Restore(image);
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>()) boards->RestoreDeviceObjects();
}

HRESULT CGameMain::InvalidateDeviceObjects()
{
    // Without a restore before it there is nothing to release, so a second call in a row does
    // nothing.
    if (!m_bRestored) return S_OK;
    InvalidateFirstGroup();
    if (IShopWindows* shops = faces::Shops()) shops->InvalidateHelpWindow();
    Invalidate(m_pOutpostStatusWindow);
    for (auto& image : m_pAltitudeImages) Invalidate(image);
    // Cleared so that the next RestoreDeviceObjects takes the first group again.
    m_bRestored = 0;
    return S_OK;
}

void CGameMain::InvalidateFirstGroup()
{
    for (CUIWindow* shared :
         std::initializer_list<CUIWindow*>{m_pTargetHud.get(), m_pCenterNotice.get(), m_pRespawnNotice.get()})
        shared->InvalidateDeviceObjects();
    Invalidate(m_pMainHud);
    Invalidate(m_pWeaponHud);
    Invalidate(m_pToolTipBox);
    Invalidate(m_pMessageBoxManager);
    Invalidate(m_pQuickSlotBar);
    Invalidate(m_pRadarWindow);
    Invalidate(m_pStatusIconBar);
    Invalidate(m_pHitDirectionHud);
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    for (auto& image : m_pHelpImages) Invalidate(image);
    for (auto& image : m_pGaugeImages) Invalidate(image);
    for (auto& row : m_pMenuImages)
        for (auto& image : row) Invalidate(image);
    Invalidate(m_pFaqButton);
    Invalidate(m_pCouponButton);
    for (auto& image : m_pWaitMarkImages) Invalidate(image);
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>()) boards->InvalidateDeviceObjects();
}

// Runs whether or not the objects were restored. The three windows from the constructor only drop
// their device objects and stay alive; the game main's other windows are deleted and have to be
// made again by InitDeviceObjects.
HRESULT CGameMain::DeleteDeviceObjects()
{
    for (CUIWindow* shared :
         std::initializer_list<CUIWindow*>{m_pTargetHud.get(), m_pCenterNotice.get(), m_pRespawnNotice.get()})
        shared->DeleteDeviceObjects();
    Delete(m_pHitDirectionHud);
    Delete(m_pStatusIconBar);
    Delete(m_pQuickSlotBar);
    // The main HUD's plain pointer is cleared while the weapon HUD still exists, so it is not left
    // dangling when that window goes.
    if (m_pMainHud) m_pMainHud->SetWeaponHud(nullptr);
    Delete(m_pMainHud);
    Delete(m_pRadarWindow);
    Delete(m_pMessageBoxManager);
    Delete(m_pWeaponHud);
    Delete(m_pOutpostStatusWindow);
    // The help window belongs to the shop family, so it is closed through that family's own call
    // and not deleted here.
    if (IShopWindows* shops = faces::Shops(); shops && shops->HelpWindow()) shops->ShowHelpWindow(0, nullptr);
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>()) boards->DeleteDeviceObjects();
    Delete(m_pToolTipBox);
    for (auto& font : m_pFonts)
    {
        if (!font) continue;
        font->InvalidateDeviceObjects();
        font->DeleteDeviceObjects();
        font.reset();
    }
    DeleteImages();
    // The game main drops its own pointer before the archive is freed. The archive goes after the
    // windows and images because they were set up from it.
    SetGameData(nullptr);
    m_pInterfaceArchive.reset();
    m_bRestored = 0;
    return S_OK;
}

void CGameMain::DeleteImages()
{
    for (auto& row : m_pMenuImages)
        for (auto& image : row) Delete(image);
    // These three arrays have the same type, two images each, so one loop over their addresses
    // serves them. The gauge array holds three and needs its own loop.
    for (auto* images : {&m_pHelpImages, &m_pWaitMarkImages, &m_pAltitudeImages})
        for (auto& image : *images) Delete(image);
    for (auto& image : m_pGaugeImages) Delete(image);
    Delete(m_pFaqButton);
    Delete(m_pCouponButton);
    // The images are gone, so the flag must not go on saying that they are shown.
    m_bHelpImagesShown = 0;
}

// This and the similar getters below lend a pointer and keep the ownership. It is null until
// InitDeviceObjects has run, and a later run puts a new window in its place, so callers should ask
// again and not store it.
IMessageBoxes* CGameMain::MessageBoxes()
{
    return m_pMessageBoxManager.get();
}
IMainHud* CGameMain::MainHud()
{
    return m_pMainHud.get();
}
IQuickSlotBar* CGameMain::QuickSlotBar()
{
    return m_pQuickSlotBar.get();
}
IStatusIconBar* CGameMain::StatusIconBar()
{
    return m_pStatusIconBar.get();
}
IWeaponHud* CGameMain::WeaponHud()
{
    return m_pWeaponHud.get();
}
IHitDirectionHud* CGameMain::HitDirectionHud()
{
    return m_pHitDirectionHud.get();
}
IRadarWindow* CGameMain::RadarWindow()
{
    return m_pRadarWindow.get();
}
IOutpostStatusWindow* CGameMain::OutpostStatusWindow()
{
    return m_pOutpostStatusWindow.get();
}
void CGameMain::RadarPassThrough()
{
    // Before the radar window exists the request is dropped without an error.
    if (m_pRadarWindow) m_pRadarWindow->ApplyMapScale();
}

// The target HUD, the centre notice and the respawn notice come from the constructor, so these
// getters have a window to give even before InitDeviceObjects.
ITargetHud* CGameMain::TargetHud()
{
    return m_pTargetHud.get();
}
ICenterNoticeImage* CGameMain::CenterNotice()
{
    return m_pCenterNotice.get();
}
IRespawnNotice* CGameMain::RespawnNotice()
{
    return m_pRespawnNotice.get();
}
void CGameMain::ShowCenterNotice(int image, int flag, float seconds, float fade)
{
    // No null check is needed, since the notice is made in the constructor. Only the image, the
    // flag and the two times come from the caller; the rest is fixed.
    m_pCenterNotice->Show(image, flag, nullptr, 0, 0, 1, seconds, fade);
}

int CGameMain::GetCenterNoticeImage() const
{
    return m_pCenterNotice->GetShownIndex();
}

void CGameMain::NextQuickSlotPage()
{
    if (m_pQuickSlotBar) m_pQuickSlotBar->NextPage();
}

int32_t CGameMain::GetQuickSlotItem(int row, int slot) const
{
    // The indices are checked before GetSlot, which returns a reference and so has no way to say
    // "none". Both count from 0, so a row equal to QUICK_SLOT_PAGES is already refused.
    if (!m_pQuickSlotBar || row < 0 || row >= QUICK_SLOT_PAGES || slot < 0 || slot >= QUICK_SLOT_COUNT) return 0;
    const SLOT_RECORD& record = m_pQuickSlotBar->GetSlot(row, slot);
    // An empty slot answers 0, just as a bad index or a missing bar does, so a caller cannot tell
    // these cases apart.
    return record.Item ? record.Item->ItemNum : 0;
}

void CGameMain::SetCursorIcon(int shown, int x, int y)
{
    // The flag is also what HasItemAtCursor answers. The position is stored even when the icon is
    // being hidden.
    m_bCursorIconShown = shown;
    m_nCursorIconX = x;
    m_nCursorIconY = y;
}

CGameDataEntry* CGameMain::FindImage(std::string_view name) const
{
    // Answers null while no archive is open, which is the case before InitDeviceObjects and again
    // after DeleteDeviceObjects.
    return m_pInterfaceArchive ? m_pInterfaceArchive->Find(name) : nullptr;
}
