/*
 * Gives the mission windows one place to ask about the player, the static data and the quest
 * countdown, and to pass on messages, sounds, tooltips and field requests. Calls go through
 * MissionHost(), which returns whichever host is bound at that moment: the application's from the
 * start, or another one while a CScopedMissionHost lives. The application's host keeps no state.
 * It looks up the global or window interface at every call and, where that can be null, falls back
 * to a neutral answer or does nothing, so the windows can call it outside the game too.
 */
#include "windows/missions/MissionWindowHost.h"

#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"

namespace
{
class CAppMissionWindowHost final : public IMissionWindowHost
{
public:
    // The pointer belongs to the own craft and is fetched anew at each call. Callers must test it
    // for null before reading a field, as MissionOwnInfluence does.
    const CHARACTER_INFO* OwnCharacter() override { return g_pMyGear ? g_pMyGear->GetCharacterPtr() : nullptr; }
    void OwnPosition(float& x, float& z) override
    {
        // Both outputs are written in either case, so a caller may pass uninitialised variables.
        // Without a craft they become 0, 0, which cannot be told from a craft standing at the
        // origin.
        x = g_pMyGear ? g_pMyGear->GetPosition().x : 0.0f;
        z = g_pMyGear ? g_pMyGear->GetPosition().z : 0.0f;
    }
    void AddMessage(const char* text, uint32_t colour, int kind) override { AppAddMessage(text, colour, kind); }
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) override
    {
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->AddMessageBox(text, type, param1, param2);
    }
    void PlaySound(int number) override
    {
        // The zero vector is only a filler here: the last argument is FALSE, whereas
        // PlaySoundAtCraft passes TRUE together with a real position.
        if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, D3DVECTOR{0, 0, 0}, FALSE);
    }
    void PlaySoundAtCraft(int number) override
    {
        CSoundManager* sound = GetAppSoundManager();
        if (!sound) return;
        // Without a craft the sound is still played, placed at the origin. Only a missing sound
        // manager silences it.
        const D3DVECTOR at = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z}
                                       : D3DVECTOR{0, 0, 0};
        sound->PlayEffectSound(number, at, TRUE);
    }
    float ElapsedTime() override { return GetAppElapsedTime(); }
    const ITEM_INFO* ItemInfo(int32_t item) override { return g_pInfoCache ? g_pInfoCache->GetItemInfo(item) : nullptr; }
    const MONSTER_INFO* MonsterInfo(int32_t monster) override
    {
        return g_pInfoCache ? g_pInfoCache->GetMonsterInfo(monster) : nullptr;
    }
    const MAP_INFO* MapInfo(uint16_t map) override
    {
        const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
        // A record whose MapNum is 0 counts as absent, so callers get null both for a missing
        // record and for an empty one, and need a single test.
        return info && info->MapNum != 0 ? info : nullptr;
    }
    int32_t OwnedItemCount(int32_t item) override
    {
        const CItem* held = g_pItemStore ? g_pItemStore->FindItemByItemNumber(static_cast<uint32_t>(item)) : nullptr;
        // The -1 keeps "no such item" apart from a held record whose count is 0. A stack of 5
        // gives 5, and no stack, or no item store yet, gives -1. Code comparing with a required
        // amount can use the result directly, but code that adds or displays it must handle -1
        // first.
        return held ? held->CurrentCount : -1;
    }
    CGameDataEntry* FindImage(const char* name) override
    {
        IHudWindows* hud = faces::Hud();
        return hud ? hud->FindImage(name) : nullptr;
    }
    int IsCityMode() override { return IsAppCityMode() ? 1 : 0; }
    int IsNoSortieMap() override { return GetAppSpecialMap() != 0 ? 1 : 0; }
    int IsEquipped(int slot) override { return g_pItemStore && g_pItemStore->IsPositionOccupied(slot); }
    int IsCraftDead() override { return g_pMyGear && g_pMyGear->IsDeadState(); }
    int IsTakeoffBlocked() override { return IsAppTakeoffBlocked(); }
    int FormationState() override
    {
        // The zeroed structure is handed to GetFormationPosition, and the state is read from what
        // that call returns. Without a craft the answer is 0, the same as for a pilot in no
        // formation.
        FORMATION_FLIGHT_POSITION position{};
        return g_pMyGear ? g_pMyGear->Flight().GetFormationPosition(position).nState : 0;
    }
    int FormationShape() override
    {
        FORMATION_FLIGHT_POSITION position{};
        return g_pMyGear ? g_pMyGear->Flight().GetFormationPosition(position).byShape : 0;
    }
    void SuspendFlightFormation() override
    {
        // Both the craft and its formation may be missing, and then there is nothing to suspend,
        // so callers need not check first.
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SuspendFlightFormation(0);
    }
    void BringToFront(int layer) override { AppBringToFront(layer); }
    int StartImageSequence(const char* archive, uint8_t action, int32_t value1, int32_t value2) override
    {
        return AppStartImageSequence(archive, action, value1, value2);
    }
    int32_t FindCompletableQuest() override { return AppFindCompletableQuest(); }
    void StartSortie(int32_t quest) override
    {
        // The quest index is passed through unchanged, including the 0 of a plain sortie, so the
        // receiver has to tell the two cases apart.
        if (IMissionWindows* missions = faces::Missions()) missions->OnMissionStarted(quest);
    }
    int IsCountdownRunning() override
    {
        const IMissionWindows* missions = faces::Missions();
        // The countdown is kept by the mission family, not by this host. With no family bound it
        // reads as not running.
        return missions && missions->IsCountdownRunning();
    }
    float CountdownSeconds() override
    {
        const IMissionWindows* missions = faces::Missions();
        // A result of 0 can mean that no time is left or that no mission family is bound.
        // IsCountdownRunning has to be asked as well to tell them apart.
        return missions ? missions->GetCountdownSeconds() : 0.0f;
    }
    void SetCountdownSeconds(float seconds) override
    {
        if (IMissionWindows* missions = faces::Missions()) missions->SetCountdownSeconds(seconds);
    }
    void StopCountdown() override
    {
        if (IMissionWindows* missions = faces::Missions()) missions->StopCountdown();
    }
    // The time-over notices carry their end action: the failed quest is given up, the one judged
    // at the time-out asked to be completed.
    void ShowCenterNotice(int image) override
    {
        if (IHudWindows* hud = faces::Hud()) hud->ShowCenterNotice(image, 1, 8.0f, 2.0f);
    }
    void SetToolTip(int x, int y, const char* text) override
    {
        if (IHudWindows* hud = faces::Hud()) hud->SetToolTipText(x, y, text);
    }
    void SetGaugePosition(int x, int y, int width) override
    {
        if (IHudWindows* hud = faces::Hud()) hud->SetGaugePosition(x, y, width, 1);
    }
    void ShowItemToolTip(CItem* item, int x, int y) override
    {
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->ShowItemToolTip(item, x, y);
    }
    void SetInfoSecret(int secret) override
    {
        if (ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>())
            community->SetInfoSecret(secret);
    }
    void PrepareFormationForQuest(const char* questName) override
    {
        if (IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>())
            create->PrepareMissionFormation(questName);
    }
    void ClearFormationCreateState() override
    {
        if (IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>())
            create->SetFormationState(0);
    }
    void SendField(const CRequest& request) override { FieldRequests::Send(g_pFieldSocketManager, request); }
};

CAppMissionWindowHost g_AppMissionWindowHost;
// The pointer starts at the application's host and is later set only from a host reference or a
// saved earlier value, so it is never null and MissionHost() can dereference it unchecked.
IMissionWindowHost* g_pMissionWindowHost = &g_AppMissionWindowHost;
} // namespace

IMissionWindowHost& MissionHost()
{
    // The reference is valid for the current binding only. Code that keeps it past the end of a
    // CScopedMissionHost would go on using the host of that scope.
    return *g_pMissionWindowHost;
}

CScopedMissionHost::CScopedMissionHost(IMissionWindowHost& host) : m_pPrevious(g_pMissionWindowHost)
{
    // The initialiser list has already saved the earlier host, so scopes can nest. They must end
    // in reverse order: with A bound and then B, ending B restores A and ending A restores the
    // application's. Ending A first would let B's end bring A back after its scope. The host must
    // outlive the scope, as only its address is kept.
    g_pMissionWindowHost = &host;
}

CScopedMissionHost::~CScopedMissionHost()
{
    g_pMissionWindowHost = m_pPrevious;
}

uint8_t MissionOwnInfluence()
{
    // Asks the bound host, so a substitute host decides the result, whereas the two screen sizes
    // below come from the application whatever host is bound.
    const CHARACTER_INFO* own = MissionHost().OwnCharacter();
    return own ? own->InfluenceType : 0;
}

int MissionScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

int MissionScreenHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}
