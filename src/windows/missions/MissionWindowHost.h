#pragma once
// What the mission windows need of the rest of the client: the own character and craft, the
// system message list, the message boxes, sounds and tooltips of the game main, the static data's
// names, the quest countdown, the take-off checks and the formation. The windows reach these
// through one host so that the tests can stand in for the application; the shipping host asks the
// application. Quest definitions and states come from g_pQuestManager.

#include <cstdint>

struct CHARACTER_INFO;
struct CRequest;
struct ITEM_INFO;
struct MONSTER_INFO;
struct MAP_INFO;
class CGameDataEntry;
class CItem;

class IMissionWindowHost
{
public:
    virtual ~IMissionWindowHost() = default;

    // Null outside the game.
    virtual const CHARACTER_INFO* OwnCharacter() = 0;
    // The own craft's position (x, z on the map plane).
    virtual void OwnPosition(float& x, float& z) = 0;
    virtual void AddMessage(const char* text, uint32_t colour, int kind) = 0;
    virtual void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) = 0;
    // An interface sound without a position, or at the own craft.
    virtual void PlaySound(int number) = 0;
    virtual void PlaySoundAtCraft(int number) = 0;
    // The frame time of the frame update, in seconds.
    virtual float ElapsedTime() = 0;
    // Static data; null while a record has not arrived.
    virtual const ITEM_INFO* ItemInfo(int32_t item) = 0;
    virtual const MONSTER_INFO* MonsterInfo(int32_t monster) = 0;
    // Null for a map the static data does not hold.
    virtual const MAP_INFO* MapInfo(uint16_t map) = 0;
    // How many of the item the player owns; -1 when he owns none.
    virtual int32_t OwnedItemCount(int32_t item) = 0;
    // A picture of the game main's interface archive.
    virtual CGameDataEntry* FindImage(const char* name) = 0;

    // The pilot walks in a city; the map allows no sortie (1001, 1002).
    virtual int IsCityMode() = 0;
    virtual int IsNoSortieMap() = 0;
    virtual int IsEquipped(int slot) = 0;
    virtual int IsCraftDead() = 0;
    virtual int IsTakeoffBlocked() = 0;
    // The formation's flight-position state (0 none, 1 leader, 2 member) and its shape.
    virtual int FormationState() = 0;
    virtual int FormationShape() = 0;
    virtual void SuspendFlightFormation() = 0;
    virtual void BringToFront(int layer) = 0;
    virtual int StartImageSequence(const char* archive, uint8_t action, int32_t value1, int32_t value2) = 0;
    // The quest in progress whose completion the client sees fulfilled; 0 when none.
    virtual int32_t FindCompletableQuest() = 0;
    // Sorties from the city on a mission (quest index) or a plain sortie (0), as the game main starts it.
    virtual void StartSortie(int32_t quest) = 0;

    // The quest time limit's countdown of the mission family.
    virtual int IsCountdownRunning() = 0;
    virtual float CountdownSeconds() = 0;
    virtual void SetCountdownSeconds(float seconds) = 0;
    virtual void StopCountdown() = 0;
    virtual void ShowCenterNotice(int image) = 0;

    // Tooltips of the game main: text (null clears), and the strip behind a hover text.
    virtual void SetToolTip(int x, int y, const char* text) = 0;
    virtual void SetGaugePosition(int x, int y, int width) = 0;
    // The item tooltip of the item windows for an item the window keeps; null clears it.
    virtual void ShowItemToolTip(CItem* item, int x, int y) = 0;
    // The quest-mentor bit of the info option word, set or cleared through the community window.
    virtual void SetInfoSecret(int secret) = 0;
    // The formation creation window: prepared for a quest, and its formation state.
    virtual void PrepareFormationForQuest(const char* questName) = 0;
    virtual void ClearFormationCreateState() = 0;
    virtual void SendField(const CRequest& request) = 0;
};

// The bound host: the application's, unless a test bound its own.
IMissionWindowHost& MissionHost();
// Binds a host for its lifetime (tests); the application's host returns when it goes.
class CScopedMissionHost
{
public:
    explicit CScopedMissionHost(IMissionWindowHost& host);
    ~CScopedMissionHost();
    CScopedMissionHost(const CScopedMissionHost&) = delete;
    CScopedMissionHost& operator=(const CScopedMissionHost&) = delete;

private:
    IMissionWindowHost* m_pPrevious;
};

// System lines of the mission windows.
constexpr uint32_t MISSION_LINE_COLOUR = 0xFFB4FF;
constexpr int MISSION_LINE_KIND = 10;
constexpr int MISSION_CLICK_SOUND = 55;
// The player's influence byte; 0 outside the game.
uint8_t MissionOwnInfluence();
int MissionScreenWidth();
int MissionScreenHeight();
