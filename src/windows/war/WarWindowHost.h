#pragma once
// What the war and arena windows need of the rest of the client: the two connections and the
// request lock, the application's war and arena state, the own character, the system message list,
// the message boxes and the interface sounds. The windows reach these through one host so that
// the tests can stand in for the application; the shipping host asks the application.

#include "net/Request.h"
#include "net/RequestLock.h"

#include <cstdint>

struct CHARACTER_INFO;

class IWarWindowHost
{
public:
    virtual ~IWarWindowHost() = default;

    virtual void SendField(const CRequest& request) = 0;
    virtual void SendIm(const CRequest& request) = 0;
    // The whole message written on the connection of the pilot's place: in the arena the arena
    // connection of that server kind, and nothing without one; elsewhere the main one.
    virtual void SendChecked(const CRequest& request, bool im) = 0;
    // False when a lock is already held (the request is then not sent by the caller).
    virtual bool LockRequest(const MULTI_LOCK_INFO& lock) = 0;
    virtual int CanSendRequest() = 0;
    // A nation war runs (the announcer lists one, or the war information window shows one).
    virtual int IsWarInProgress() = 0;
    // The game main shows a war-information panel.
    virtual int IsWarInfoShown() = 0;
    // The pilot's index on the arena server: the first field of the arena character record.
    virtual uint16_t ArenaClientIndex() = 0;
    virtual void RequestReturnFromArena(int closeOnReturn) = 0;
    // The interface manager's arena flag word (bit 1: the pilot sits in a waiting room).
    virtual int IsArenaFlagSet(int bit) = 0;
    // Null outside the game.
    virtual const CHARACTER_INFO* OwnCharacter() = 0;
    virtual void AddMessage(const char* text, uint32_t colour, int kind) = 0;
    virtual void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) = 0;
    virtual int HasMessageBox(int type) = 0;
    virtual void PlaySound(int number) = 0;
    // The frame time of the frame update, in seconds.
    virtual float ElapsedTime() = 0;
    // The static data knows the map.
    virtual int HasMap(uint16_t map) = 0;
    // The announcer's notice of a nation's mothership (side 10 or 11) with the war time left.
    virtual void AnnounceMothership(uint8_t side, int hours, int minutes) = 0;
    // The influence mark is worn while a mothership war runs; the other craft show it too.
    virtual void ShowInfluenceMark(int shown) = 0;
    // The own guild rank is the commander's, as the community window's guild page reports it.
    virtual int IsGuildCommander() = 0;
};

// The bound host: the application's, unless a test bound its own.
IWarWindowHost& WarHost();
// Binds a host for its lifetime (tests); the application's host returns when it goes.
class CScopedWarHost
{
public:
    explicit CScopedWarHost(IWarWindowHost& host);
    ~CScopedWarHost();
    CScopedWarHost(const CScopedWarHost&) = delete;
    CScopedWarHost& operator=(const CScopedWarHost&) = delete;

private:
    IWarWindowHost* m_pPrevious;
};

// System lines of the war windows: refusals in 0xFFF6, city-war and sign-board lines in 0xFFB4FF.
constexpr uint32_t WAR_REFUSAL_COLOUR = 0xFFF6;
constexpr uint32_t WAR_CITY_COLOUR = 0xFFB4FF;
constexpr int WAR_SYSTEM_LINE = 10;
constexpr int WAR_CLICK_SOUND = 55;
constexpr int WAR_OPEN_SOUND = 74;

// The own character's influence byte; 0 outside the game.
uint8_t OwnInfluence();
// Sends a request on the field connection and takes the lock first when `lockReply` is not 0;
// false (and nothing sent) when the lock is refused.
bool SendLockedFieldRequest(const CRequest& request, uint16_t lockReply);
// Takes the field connection's lock for the request, awaiting its own type and `lockReply`, released
// by the first to arrive; false when another lock is held.
bool LockFieldRequest(const CRequest& request, uint16_t lockReply);
