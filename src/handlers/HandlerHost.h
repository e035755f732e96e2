#pragma once
// What the server handlers ask of the application: its objects, which it makes and deletes, and
// its own steps (game state, map load, world, frame and services). The application hands one
// face and its objects to the handlers at start and keeps both for its whole run.

#include "faces/HudWindows.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CCamera;
class CCityPilot;
class CFieldSocketManager;
class CIMSocketManager;
class CInfoCache;
class CInfoDumper;
class CInterface;
class CItemStore;
class CJoystick;
class CMessageList;
class CQuestInfo;
class CQuestManager;
class CSceneNode;
class CSoundManager;
class CTextInput;
class CWorldRankManager;
struct APP_CRAFT_FLAGS;
struct LAUNCHER_FIELDS;

// The application's objects that handlers use; each is null while it does not exist. The
// application holds them here, so a handler always sees the one that exists now.
struct APP_OBJECTS
{
    CInterface* m_pInterface = nullptr;
    CMessageList* m_pMessageList = nullptr;
    CFieldSocketManager* m_pFieldSocketManager = nullptr;
    CIMSocketManager* m_pIMSocketManager = nullptr;
    CQuestManager* m_pQuestManager = nullptr;
    CInfoCache* m_pInfoCache = nullptr;
    CInfoDumper* m_pInfoDumper = nullptr;
    CWorldRankManager* m_pWorldRankManager = nullptr;
    CSoundManager* m_pSoundManager = nullptr;
    CCityPilot* m_pCityPilot = nullptr;
    CSceneNode* m_pWorldEffectNode = nullptr;
    std::unique_ptr<IFadingOverlay> m_pFadingOverlay;
    CCamera* m_pCamera = nullptr;
    CJoystick* m_pJoystick = nullptr;
};

class HandlerHost
{
public:
    virtual ~HandlerHost() = default;

    virtual const LAUNCHER_FIELDS& GetLauncherFields() const = 0;
    virtual HWND GetMainWindow() const = 0;
    virtual UINT GetBackBufferWidth() const = 0;
    virtual UINT GetBackBufferHeight() const = 0;
    // The application lock: the frame render draws the scene under it.
    virtual std::recursive_mutex& GetLock() = 0;

    virtual int GetGameState() const = 0;
    virtual void ChangeGameState(int state) = 0;
    virtual BOOL IsCityMode() const = 0;
    virtual void SetCityMode(BOOL on) = 0;
    // Stores the text and closes the main window; the text is shown after the main loop.
    virtual void FatalExit(const char* text) = 0;
    virtual bool HasFatalMessage() const = 0;
    virtual BOOL IsClosingSequence() const = 0;
    virtual BOOL IsEndAfterLanding() const = 0;
    virtual BOOL IsShutdownCountdownRunning() const = 0;
    // Game option switch 0..12.
    virtual int GetOption(int index) const = 0;

    // Enters the loading state and starts the map-loading job of the own craft's map; the field
    // dispatcher enters the map when the job has ended.
    virtual void StartMapLoad() = 0;
    virtual bool IsMapLoadRunning() const = 0;
    // The world of a game end or a server change: the own craft and the pilot on foot go (and
    // come new when asked), with every unit, line and effect of the old world.
    virtual void RebuildWorld(bool createOwnCraft) = 0;
    // The device's managed resources go before a new map's are made.
    virtual void EvictManagedResources() = 0;
    // Marks every attached effect instance dead.
    virtual void ResetTargetMarks() = 0;
    virtual void AddWorldEffect(int32_t effectNumber, float x, float y, float z, const float values[6]) = 0;
    virtual void PlayItemUseEffect(int32_t itemNumber) = 0;
    virtual D3DVECTOR GetCameraViewDirection() const = 0;
    virtual void SetupProjection() = 0;
    // Puts the camera and the view objects back: (reset, camera kind, keep).
    virtual void InitViewObject(int reset, int cameraKind, int keep) = 0;
    virtual void ClipCursorToWindow() = 0;
    // A map entry after a long load: the frame's stall measure and the movement report start anew
    // from the place given.
    virtual void RestartFrameClock() = 0;
    virtual void ResetMoveReport(const D3DVECTOR& position) = 0;
    virtual APP_CRAFT_FLAGS& GetCraftFlags() = 0;
    virtual void SendChangeBodyCondition(uint32_t low, uint32_t high, int on) = 0;

    virtual CTextInput& GetTextInput() = 0;
    virtual void ClearChatInput() = 0;
    virtual int IsJoystickEnabled() const = 0;
    virtual void StartForceFeedback(BOOL on, int kind) = 0;
    // The own craft's item store; null before the craft's device objects.
    virtual CItemStore* GetItemStore() const = 0;
    virtual void ReportOmiDigest() = 0;
    virtual void ReportQuestDigest() = 0;
    virtual const CQuestInfo* FindCompletableQuest(int extra) = 0;
    virtual void RequestQuestCompletion(const CQuestInfo* fallback) = 0;
    virtual void ShowWarPointGain(char kind, int32_t before, int32_t after) = 0;
    virtual void FilterChatText(char* text, int& matchPos, int& matchLength) = 0;
    virtual bool HasOwnLeaderFlag() const = 0;
    // The privileged pilots' overlay lines: the server's text and the servers' statistics.
    virtual void SetServerText(const char* text) = 0;
    virtual void SetServerStatText(const char* text) = 0;
};
