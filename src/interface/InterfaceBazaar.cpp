// The personal-shop windows that the interface owns, the placeholder picture of privileged
// pilots, and small services around the city's buildings and the take-off.
#include "interface/Interface.h"

#include "faces/CharacterWindows.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "interface/InterfaceFaces.h"
#include "ui/MessageList.h"
#include "faces/WindowMaker.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
constexpr DWORD kFallbackNoticeColour = 0xFFF6;
constexpr DWORD kSecurityNoticeColour = 0xFFF6;

// A shop opens the inventory below the middle of the screen and the equipment view to its right,
// always there; closing forgets nothing the field's own item key remembers.
void ShowItemWindows(bool show)
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!items) return;
    if (!show)
    {
        items->ShowItemWindows(nullptr, nullptr, 0, 0);
        return;
    }
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    // The offsets count from a 720-pixel block centred on the screen and from the bottom edge. On
    // a 1024 by 768 back buffer the inventory goes to (152, 313) and the equipment view to (578,
    // 38); a buffer lower than 730 gives the equipment view a negative top.
    const POINT inventory{(width - 720) / 2, height - 455};
    const POINT equipment{(width - 720) / 2 + 426, height - 730};
    items->ShowItemWindows(&inventory, &equipment, 0, 0);
}

void CloseGameMainWindows()
{
    if (IHudWindows* main = faces::Hud()) main->CloseAllWindows();
}

// The visited shop's craft, looked up by its client index: it may have left the scene since.
COtherGear* FindVisitedShopCraft()
{
    if (!g_pCityPilot || !g_pScene) return nullptr;
    // Looking the index up anew avoids following a pointer to a craft that the scene has dropped.
    // An index without an entry gives null, so callers must test the result.
    const auto found = g_pScene->m_OtherGears.find(g_pCityPilot->m_nVisitedClientIndex);
    return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
}

// The own shop's skills in use.
std::vector<CSkill*> OwnShopSkills()
{
    // The list is empty without an own craft or a skill manager. It holds the manager's own skill
    // pointers, so the callers use it at once and do not keep it.
    std::vector<CSkill*> shop;
    if (const CSkillManager* skills = g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr)
        for (CSkill* skill : skills->GetUsingSkills())
            if (skill->IsShopSkill()) shop.push_back(skill);
    return shop;
}

bool HasParameter(const ITEM_INFO& item, uint8_t kind)
{
    return std::find(std::begin(item.ParamKind), std::end(item.ParamKind), kind) != std::end(item.ParamKind);
}
} // namespace

void CInterface::OpenBazaarOwnerWindow(const ITEM_INFO& skill)
{
    // Selling is tested first, so a skill that carries both parameters opens as a selling shop
    // (1). Buying gives 2, and a skill with neither still opens the window, with mode 0.
    const int mode = HasParameter(skill, BAZAAR_SKILL_PARAM_SELL)  ? 1
                     : HasParameter(skill, BAZAAR_SKILL_PARAM_BUY) ? 2
                                                                   : 0;
    ChangeAppGameState(GAME_STATE_SHOP);
    m_nBazaarOwnerMode = mode;
    m_pWindows->OpenBazaarOwnerWindow(mode);
    CloseGameMainWindows();
    ShowItemWindows(true);
}

void CInterface::OpenBazaarVisitorWindow()
{
    // A shop window that is already open only reloads its list: the game state, the remembered
    // type and the main windows stay as they are. The item windows are shown in both cases, which
    // puts them back in their fixed places.
    if (IBazaarWindow* shop = m_pWindows->GetBazaarWindow())
    {
        shop->RefreshItemList();
    }
    else
    {
        ChangeAppGameState(GAME_STATE_SHOP);
        // RequestBazaarItemList stored the type and the index when it sent the request, so that
        // call has to come first. Without a city pilot both fall back to 0.
        const int type = g_pCityPilot ? g_pCityPilot->m_nVisitedShopType : 0;
        const uint16_t index = g_pCityPilot ? g_pCityPilot->m_nVisitedClientIndex : 0;
        m_nBazaarVisitedType = type;
        m_pWindows->OpenBazaarVisitorWindow(type, index);
        CloseGameMainWindows();
    }
    ShowItemWindows(true);
}

// Returns 1 when the request went out or the secondary password lock stopped it with a notice, and
// 0 when nothing was sent. The lock is tested before anything is stored, so a locked attempt
// leaves the visited shop unchanged.
int CInterface::RequestBazaarItemList(COtherGear& gear, int send)
{
    const uint8_t type = gear.m_byBazaarKind;
    if (type != BAZAAR_TYPE_SELL && type != BAZAAR_TYPE_BUY) return 0;
    if (send && IsAppSecondaryPasswordLocked())
    {
        if (CMessageList* list = GetAppMessageList())
            list->AddMessage("\\y正在激活安全系统。", kSecurityNoticeColour, MESSAGE_TYPE_SYSTEM);
        return 1;
    }
    if (!g_pCityPilot) return 0;
    g_pCityPilot->m_pVisitedGear = &gear;
    // With send at 0 the call only remembers the craft; the stored type and index keep their old
    // values.
    if (!send) return 0;
    const uint16_t index = gear.GetClientIndex();
    FieldRequests::Send(g_pFieldSocketManager, type == BAZAAR_TYPE_SELL ? FieldRequests::BazaarSellRequestItemList(index)
                                                                        : FieldRequests::BazaarBuyRequestItemList(index));
    g_pCityPilot->m_nVisitedShopType = type;
    g_pCityPilot->m_nVisitedClientIndex = index;
    if (APP_CRAFT_FLAGS* flags = GetAppCraftFlags()) flags->nSecondaryPasswordWindow = 0;
    return 1;
}

void CInterface::CloseBazaar(int flag)
{
    // The own shop closes with the end of its skill; once that end is settled the window goes at
    // once, even where the skill's end does not close it.
    if (g_pMyGear && g_pMyGear->IsShopSkillRunning())
    {
        const std::vector<CSkill*> shop = OwnShopSkills();
        // The state is read before EndShopSkill is called, so an end that this very call brings
        // about counts only at the next one. An empty list counts as settled, because all_of is
        // true for it.
        const bool settled = std::all_of(shop.begin(), shop.end(), [](const CSkill* skill) { return skill->m_bEnded != 0; });
        if (ICharacterInfoWindow* info = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
            info->EndShopSkill();
        // The first close of a running shop usually stops here and waits. Once MarkShopSkillsEnded
        // has set the flags, a further call passes this line and closes the window.
        if (!settled || !GetBazaarWindow()) return;
    }
    if (flag == 1)
        if (COtherGear* visited = FindVisitedShopCraft()) visited->RemoveBazaarSign();
    CloseBazaarWindow();
}

void CInterface::MarkShopSkillsEnded()
{
    for (CSkill* skill : OwnShopSkills()) skill->m_bEnded = 1;
}

void CInterface::ReopenVisitedBazaar()
{
    // Sending the request again fetches a fresh list from the same craft. If that craft has left
    // the scene there is no sign to remove, so the close runs with flag 0.
    if (COtherGear* visited = FindVisitedShopCraft())
        RequestBazaarItemList(*visited, 1);
    else
        CloseBazaar(0);
}

void CInterface::CloseBazaarWindow()
{
    ChangeAppGameState(GAME_STATE_FIELD);
    DestroyBazaarWindow();
    if (g_pCityPilot)
    {
        g_pCityPilot->m_nVisitedShopType = 0;
        g_pCityPilot->m_nVisitedClientIndex = 0;
    }
    ShowItemWindows(false);
}

void CInterface::DestroyBazaarWindow()
{
    m_pWindows->DestroyBazaarWindow();
}

void CInterface::RequestBazaarLeave()
{
    IBazaarWindow* shop = m_pWindows->GetBazaarWindow();
    if (!shop) return;
    shop->Leave();
    // The window is asked again after Leave(), so Leave() must not destroy it. Text input is
    // switched off only if the window really wants to close; otherwise the player goes on typing.
    if (shop->IsCloseRequested() && IsAppTextInputActive()) SetAppTextInputActive(false);
}

void CInterface::SetFallbackImage(const CGameDataEntry& entry)
{
    // The first picture is kept and later calls do nothing, so pointers handed out by
    // GetFallbackImage are not replaced through here.
    if (m_pFallbackImage) return;
    auto copy = std::make_unique<CGameDataEntry>();
    copy->m_Header = entry.m_Header;
    const uint32_t size = entry.GetSize();
    // One byte more than the entry's size holds the closing zero. make_unique clears the array, so
    // an entry without data becomes a block of zeros of the same size.
    copy->m_pData = std::make_unique<char[]>(size + 1);
    if (entry.GetData()) std::memcpy(copy->m_pData.get(), entry.GetData(), size);
    copy->m_pData[size] = '\0';
    m_pFallbackImage = std::move(copy);
}

CGameDataEntry* CInterface::GetFallbackImage(std::string_view name)
{
    if (!g_pMyGear || (g_pMyGear->Pilot().Race() & RACE_PRIVILEGED) == 0) return nullptr;
    if (IHudWindows* main = faces::Hud())
    {
        char text[128];
        // A string_view need not end in a zero, hence the explicit length. Cut at 64 bytes, the
        // name makes a text of at most 82 bytes with its terminator, well within the buffer.
        std::snprintf(text, sizeof(text), ".Tex File Error(%.*s)", static_cast<int>(std::min<size_t>(name.size(), 64)),
                      name.data());
        main->ShowCharacterMessage(text, kFallbackNoticeColour, MESSAGE_TYPE_SYSTEM);
    }
    return m_pFallbackImage.get();
}

INationWindow* CInterface::OpenNationBuildingWindow() const
{
    const ICityWindows* city = faces::City();
    ICityWindow* window = GetCityWindow();
    if (!city || !window || city->GetOpenBuildingKind() != CITY_BUILDING_NATION) return nullptr;
    return window->GetNationWindow(CITY_BUILDING_NATION);
}

void CInterface::UpdateCityNpcWindow()
{
    INationWindow* nation = OpenNationBuildingWindow();
    if (!nation) return;
    // The old results are cleared before the request goes out, so the answer fills an empty list
    // instead of adding to the previous one.
    nation->ClearSPWarResults();
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoSpWarInfoResult());
}

void CInterface::RefreshCityNpcWindow()
{
    INationWindow* nation = OpenNationBuildingWindow();
    if (!nation) return;
    nation->ClearMSWarResults();
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoMsWarInfoResult());
}

void CInterface::SetGameMainBuildingKind(int kind)
{
    if (IHudWindows* main = faces::Hud()) main->SetBuildingKind(kind);
}

int CInterface::IsTakeoffBlocked() const
{
    const IMissionWindows* missions = faces::Missions();
    // A quest's time limit running with time left keeps the craft down, as an open shop does.
    const bool timeLeft =
        missions && missions->IsCountdownRunning() && missions->GetCountdownSeconds() > 0.0f;
    // The conditional binds last: either a countdown above zero or an open shop window gives 1. A
    // countdown standing at exactly 0 no longer blocks.
    return timeLeft || m_pWindows->GetBazaarWindow() ? 1 : 0;
}
