/*
 * Connects the war windows to the running client through one replaceable host. WarHost returns
 * whatever g_pWarWindowHost points at: the application's host by default, or the one a
 * CScopedWarHost has bound for its lifetime. The free helpers at the end go through WarHost as
 * well, so a bound host also receives their locks and sends.
 */
#include "windows/war/WarWindowHost.h"

#include "data/InfoCache.h"
#include "data/ItemStore.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "world/MyGear.h"
#include "world/Scene.h"

namespace
{
// Keeps no state: each call looks up the global or window anew, so windows may come and go between
// calls. A window that is absent makes the call answer 0 or do nothing.
class CAppWarWindowHost final : public IWarWindowHost
{
public:
    void SendField(const CRequest& request) override { FieldRequests::Send(g_pFieldSocketManager, request); }
    void SendIm(const CRequest& request) override { IMRequests::Send(g_pIMSocketManager, request); }
    void SendChecked(const CRequest& request, bool im) override
    {
        if (im) IMRequests::Write(g_pIMSocketManager, request);
        else FieldRequests::WriteChecked(g_pFieldSocketManager, request);
    }
    bool LockRequest(const MULTI_LOCK_INFO& lock) override { return AppLockRequest(lock); }
    int CanSendRequest() override { return CanAppSendRequest(); }
    int IsWarInProgress() override
    {
        // Either source is enough. An absent or empty announcer falls through to the war window's
        // count, so the answer is 0 only when neither knows of a war.
        IOperatorWindow* announcer = faces::Window<&IMissionWindows::OperatorWindow>();
        if (announcer && announcer->HasWarRecords()) return 1;
        const IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>();
        return war && war->GetWarCount() > 0 ? 1 : 0;
    }
    int IsWarInfoShown() override
    {
        const IWarWindows* war = faces::War();
        return war && war->IsWarInfoVisible() ? 1 : 0;
    }
    uint16_t ArenaClientIndex() override { return GetAppArenaClientIndex(); }
    void RequestReturnFromArena(int closeOnReturn) override { AppRequestReturnFromArena(closeOnReturn); }
    int IsArenaFlagSet(int bit) override
    {
        const IArenaOverlay* overlay = faces::Window<&IWarWindows::ArenaOverlay>();
        return overlay ? overlay->IsFlagSet(bit) : 0;
    }
    const CHARACTER_INFO* OwnCharacter() override { return g_pMyGear ? g_pMyGear->GetCharacterPtr() : nullptr; }
    void AddMessage(const char* text, uint32_t colour, int kind) override { AppAddMessage(text, colour, kind); }
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) override
    {
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->AddMessageBox(text, type, param1, param2);
    }
    int HasMessageBox(int type) override
    {
        IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
        return boxes ? boxes->HasBox(type) : 0;
    }
    void PlaySound(int number) override
    {
        if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, D3DVECTOR{0, 0, 0}, FALSE);
    }
    float ElapsedTime() override { return GetAppElapsedTime(); }
    int HasMap(uint16_t map) override
    {
        // An entry whose MapNum is 0 counts as unknown, just like no entry or no info cache.
        const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
        return info && info->MapNum != 0 ? 1 : 0;
    }
    void AnnounceMothership(uint8_t side, int hours, int minutes) override
    {
        if (g_pInterface) g_pInterface->ShowNationWarNotice(side, hours, minutes);
    }
    void ShowInfluenceMark(int shown) override
    {
        // The own mark is updated or removed before the scene refresh. The refresh runs in both
        // cases, even without an item store.
        if (g_pItemStore)
        {
            if (shown) g_pItemStore->UpdateInfluenceMark();
            else g_pItemStore->RemoveInfluenceMark();
        }
        if (g_pScene) g_pScene->RefreshInfluenceMarks();
    }
    int IsGuildCommander() override
    {
        // Rank 1 is the commander. Without the community window the answer is 0, whatever the
        // character's real rank.
        const ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>();
        return community && community->GetOwnGuildRank() == 1 ? 1 : 0;
    }
};

CAppWarWindowHost g_AppWarWindowHost;
// Never null: it starts at the static host, and the only later writes take the address of a
// reference or put back an earlier value.
IWarWindowHost* g_pWarWindowHost = &g_AppWarWindowHost;
} // namespace

IWarWindowHost& WarHost()
{
    return *g_pWarWindowHost;
}

// The old host is saved in the initialiser list, before the body overwrites the pointer. The new
// host is not owned and must outlive this object.
CScopedWarHost::CScopedWarHost(IWarWindowHost& host) : m_pPrevious(g_pWarWindowHost)
{
    g_pWarWindowHost = &host;
}

// Scopes must end in reverse order. With A bound and then B, B's end brings back A and A's end the
// application's host; ending A first would leave A bound after B goes.
CScopedWarHost::~CScopedWarHost()
{
    g_pWarWindowHost = m_pPrevious;
}

// The 0 for a missing character passes no influence bit test, so callers such as the sign board
// treat it as belonging to neither nation.
uint8_t OwnInfluence()
{
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    return own ? own->InfluenceType : 0;
}

// Only takes the lock; sending is left to the caller, as SendLockedFieldRequest does right after.
bool LockFieldRequest(const CRequest& request, uint16_t lockReply)
{
    MULTI_LOCK_INFO lock;
    lock.socketId = LOCK_SOCKET_FIELD;
    lock.lockedType = request.Type;
    lock.awaitedTypes = {request.Type, lockReply};
    lock.releaseMode = LOCK_RELEASE_FIRST;
    return WarHost().LockRequest(lock);
}

bool SendLockedFieldRequest(const CRequest& request, uint16_t lockReply)
{
    // A lockReply of 0 skips the lock altogether. Otherwise the lock comes before the send, so no
    // reply can arrive ahead of the lock that waits for it.
    if (lockReply != 0 && !LockFieldRequest(request, lockReply)) return false;
    WarHost().SendField(request);
    // True means the request was handed to the host; SendField returns nothing, so a failed send
    // is not reported here.
    return true;
}
