/*
 * Holds the city window and the game screen's on-demand windows, and answers queries about them
 * with null, 0, -1 or false when the window concerned does not exist. Construction binds the
 * holder and publishes it through one global pointer. The game windows go through create, restore,
 * invalidate and delete, and creating them also registers callbacks that must leave the window
 * list before this object dies. Account windows are not owned here: calls for them go to the
 * account holder bound at that moment.
 */
#include "windows/city/CityWindows.h"

#include "core/GlobalClaim.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/city/SystemWindows.h"
#include "windows/GameMainFace.h"
#include "windows/WindowOrder.h"
#include "windows/city/CityWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/account/AccountWindows.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/MusicPlayerWindow.h"

namespace
{
using owned_window::Invalidate;
using owned_window::Restore;

// Does not own the holder: the constructor claims it and the destructor releases it.
CCityWindows* g_pBoundCityWindows = nullptr;

// The game main's windows that open on demand start hidden.
template <class Window>
std::unique_ptr<Window> MakeHiddenCityWindow(CGameData* archive)
{
    // The archive is set before InitDeviceObjects because that step may already need it: the FAQ
    // window hands GetGameData() to its scroll bars there. Hiding comes last, and for the coupon
    // window it also switches the text input off and clears the chat input.
    auto window = std::make_unique<Window>();
    window->SetGameData(archive);
    window->InitDeviceObjects();
    window->SetShown(FALSE);
    return window;
}
} // namespace

CCityWindows::CCityWindows()
{
    // The global is claimed only when the bind succeeds, so Bound() does not return a holder that
    // the faces refused.
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundCityWindows, this, "g_pBoundCityWindows");
}

CCityWindows::~CCityWindows()
{
    // The list's callbacks capture this object, so they are removed before the members go. A list
    // that was given must therefore still be alive here, unless DeleteGameWindows has already let
    // go of it.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundCityWindows, this);
    faces::Unbind(*this);
}

CCityWindows* CCityWindows::Bound()
{
    return g_pBoundCityWindows;
}

// In the order the game main made them.
void CCityWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    using owned_window::TickIf;
    // A second create starts by dropping the earlier windows and their registrations, so no
    // callback is listed twice.
    DeleteGameWindows();
    m_pOptionWindow = MakeHiddenCityWindow<COptionWindow>(archive);
    m_pCouponWindow = MakeHiddenCityWindow<CCouponWindow>(archive);
    m_pFaqWindow = MakeHiddenCityWindow<CFaqWindow>(archive);
    m_pJoystickSetupWindow = MakeHiddenCityWindow<CJoystickSetupWindow>(archive);
    m_pWindowList = list;
    // Without a list the windows exist and can be used directly, but nothing ticks, draws or feeds
    // them input from here.
    if (!list) return;
    // Asks the game main on each call rather than keeping a copy, so the tick and input entries
    // follow its flag at once.
    const auto faqShown = [] { return g_pGameMainFace && g_pGameMainFace->IsFaqShown(); };
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_COUPON, nullptr, nullptr, [this] { TickIf(m_pCouponWindow); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_FAQ, nullptr, nullptr,
               [this, faqShown]
               {
                   if (faqShown()) TickIf(m_pFaqWindow);
               }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_COUPON, nullptr,
               [this](bool)
               {
                   if (m_pCouponWindow && m_pCouponWindow->IsShown()) m_pCouponWindow->Render();
               }});
    // Only the pointer is tested here, since the coupon window's own WndProc passes everything on
    // while hidden.
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_COUPON,
               [this](UINT msg, WPARAM wParam, LPARAM lParam)
               { return m_pCouponWindow ? m_pCouponWindow->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED; }});
    // The FAQ takes input on the city's screen only.
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_FAQ,
               [this, faqShown](UINT msg, WPARAM wParam, LPARAM lParam)
               {
                   const bool city = g_pGameMainFace && g_pGameMainFace->IsCityInputWalk();
                   return city && faqShown() && m_pFaqWindow ? m_pFaqWindow->WndProc(msg, wParam, lParam)
                                                              : UI_MESSAGE_NOT_CONSUMED;
               }});
}

void CCityWindows::RestoreGameWindows()
{
    // The option window stands for its whole group: if it has not been made, the group is not
    // restored and the flag stays 0, so a later call can still do it.
    if (!m_bRestored && m_pOptionWindow)
    {
        Restore(m_pJoystickSetupWindow);
        Restore(m_pOptionWindow);
        Restore(m_pFaqWindow);
        m_bRestored = 1;
    }
    Restore(m_pCouponWindow);
}

void CCityWindows::InvalidateGameWindows()
{
    // The flag guards the coupon window too, so a second invalidate in a row does nothing.
    if (!m_bRestored) return;
    Invalidate(m_pJoystickSetupWindow);
    Invalidate(m_pOptionWindow);
    Invalidate(m_pFaqWindow);
    Invalidate(m_pCouponWindow);
    m_bRestored = 0;
}

void CCityWindows::DeleteGameWindows()
{
    using owned_window::Delete;
    // Registrations go first, while the list pointer is still known. Clearing the flag at the end
    // lets the next set of windows be restored.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    Delete(m_pOptionWindow);
    Delete(m_pFaqWindow);
    Delete(m_pCouponWindow);
    Delete(m_pJoystickSetupWindow);
    m_bRestored = 0;
}

ICityWindow* CCityWindows::CityWindow()
{
    return m_pCityWindow.get();
}

IWarehouseWindow* CCityWindows::WarehouseWindow()
{
    // The warehouse belongs to the city window and is reached through it, so this pointer is good
    // only as long as that window.
    return m_pCityWindow ? m_pCityWindow->GetWarehouseWindow() : nullptr;
}

ICouponWindow* CCityWindows::CouponWindow()
{
    return m_pCouponWindow.get();
}

int CCityWindows::GetOpenBuildingKind() const
{
    const CITY_BUILDING_ENTRY* building = m_pCityWindow ? m_pCityWindow->GetCurrentBuilding() : nullptr;
    // No open building gives -1, whereas the index below gives 0 in the same case.
    return building ? building->Kind() : -1;
}

int32_t CCityWindows::GetOpenBuildingIndex() const
{
    const CITY_BUILDING_ENTRY* building = m_pCityWindow ? m_pCityWindow->GetCurrentBuilding() : nullptr;
    return building ? building->Number() : 0;
}

bool CCityWindows::HasBuildingWindow(int kind) const
{
    return m_pCityWindow && m_pCityWindow->GetBuildingWindow(kind);
}

CUIWindow* CCityWindows::GetBuildingWindow(int kind) const
{
    return m_pCityWindow ? m_pCityWindow->GetBuildingWindow(kind) : nullptr;
}

uint64_t CCityWindows::GetWarehouseSelectedItem() const
{
    const CWarehouseWindow* warehouse = m_pCityWindow ? m_pCityWindow->GetWarehouseWindow() : nullptr;
    return warehouse ? warehouse->GetSelectedItem() : 0;
}

ISecondaryPasswordManager* CCityWindows::SecondaryPasswordManager()
{
    // Looked up on every call, as the account holder may come and go independently of this one.
    const CAccountWindows* account = CAccountWindows::Bound();
    return account ? account->GetSecondaryPasswordManager() : nullptr;
}

IMusicPlayerWindow* CCityWindows::MusicPlayerWindow()
{
    const CAccountWindows* account = CAccountWindows::Bound();
    return account ? account->GetMusicPlayerWindow() : nullptr;
}

IOptionWindow* CCityWindows::OptionWindow()
{
    return m_pOptionWindow.get();
}

IWindow* CCityWindows::JoystickSetupWindow()
{
    return m_pJoystickSetupWindow.get();
}

IFaqWindow* CCityWindows::FaqWindow()
{
    return m_pFaqWindow.get();
}

void CCityWindows::CreateCityWindow(CGameData* archive)
{
    // Unlike the on-demand windows, this one is neither hidden here nor put into the window list.
    m_pCityWindow = std::make_unique<CCityWindow>();
    m_pCityWindow->SetGameData(archive);
    m_pCityWindow->InitDeviceObjects();
}

void CCityWindows::RestoreCityWindow()
{
    if (m_pCityWindow) m_pCityWindow->RestoreDeviceObjects();
}

void CCityWindows::InvalidateCityWindow()
{
    if (m_pCityWindow) m_pCityWindow->InvalidateDeviceObjects();
}

void CCityWindows::DeleteCityWindow()
{
    if (!m_pCityWindow) return;
    // Device objects are released while the window still exists; after the reset the accessors
    // give null, and a repeated delete returns early.
    m_pCityWindow->DeleteDeviceObjects();
    m_pCityWindow.reset();
}

BOOL CCityWindows::IsJoystickSetupOpen() const
{
    return m_pJoystickSetupWindow && m_pJoystickSetupWindow->IsShown();
}

void CCityWindows::SaveJoystickSettings(const std::string& name)
{
    if (m_pJoystickSetupWindow) m_pJoystickSetupWindow->SaveAs(name.c_str());
}

void CCityWindows::RenderJoystickSetup()
{
    // The open test also covers a missing window, so the pointer needs no test of its own.
    if (IsJoystickSetupOpen()) m_pJoystickSetupWindow->Render();
}

int CCityWindows::IsOptionWindowShown() const
{
    return m_pOptionWindow && m_pOptionWindow->IsShown();
}

// Hidden through the game main's toggle, which releases the block its opening raised.
void CCityWindows::HideOptionWindow()
{
    // The shown test is essential: toggling a hidden option window would open it.
    if (IsOptionWindowShown() && g_pGameMainFace) g_pGameMainFace->ToggleOptionWindow();
}

void CCityWindows::CloseCommunityAndOptionWindows()
{
    // The community window is hidden directly, while the option window has to go through the game
    // main's toggle.
    if (IWindow* community = faces::Window<&ISocialWindows::CommunityWindow>()) community->SetShown(FALSE);
    HideOptionWindow();
}

void CCityWindows::AskUnlockSecondaryPassword()
{
    if (CAccountWindows* account = CAccountWindows::Bound()) account->AskUnlockSecondaryPassword();
}

void CCityWindows::ApplySecondaryPasswordResult(int unlock, int success)
{
    if (CAccountWindows* account = CAccountWindows::Bound())
        account->ApplySecondaryPasswordResult(unlock, success);
}

void CCityWindows::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    if (CAccountWindows* account = CAccountWindows::Bound())
        account->ApplySecondaryPasswordUpdate(success, firstSet);
}
