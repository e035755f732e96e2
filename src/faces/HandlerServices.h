#pragma once
// The handler groups as the world, the interface and the windows reach them: the voice call, the
// way to the arena server, the item queues, the login's password words, the network check, the
// online friend count, the city's building list and the request lock. The application binds its handler groups for its own
// lifetime; while none are bound (tools and tests of a single subsystem) each is null.

#include "faces/FaceSlot.h"

#include <cstdint>

class CRequestLock;
struct CHARACTER_INFO;

class IVoiceCalls
{
public:
    // The chat window's voice commands: "/通话" with a name, "/编队通话", "/军团通话",
    // "/结束编队通话", "/结束军团通话" and "/结束通话".
    enum VOICE_CHAT_COMMAND
    {
        VOICE_COMMAND_CALL,
        VOICE_COMMAND_FORMATION_CALL,
        VOICE_COMMAND_GUILD_CALL,
        VOICE_COMMAND_END_FORMATION_CALL,
        VOICE_COMMAND_END_GUILD_CALL,
        VOICE_COMMAND_END_CALL,
    };

    virtual int GetVoiceCallState() const = 0;
    virtual int GetVoiceGroupKind() const = 0;
    virtual int IsVoiceCaller() const = 0;
    virtual uint32_t GetVoiceCallId() const = 0;
    // The call state with the pending flag, the state alone, the group-call kind and the
    // partner's name (cut to 19 bytes).
    virtual void SetVoiceCall(int state, int pending) = 0;
    virtual void SetVoiceCallState(int state) = 0;
    virtual void SetVoiceGroupKind(int kind) = 0;
    virtual void SetVoicePeerName(const char* name) = 0;
    // A command to the voice program: code, sub-code and value packed as the program reads them.
    virtual void SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value = 0,
                                  const void* payload = nullptr, uint32_t size = 0) = 0;
    // The one-to-one call request of the call box, "/通话" and the menus (state 0 only).
    virtual void RequestVoiceCall(const char* peerName) = 0;
    // The own side leaves the formation call (the formation ended while one ran).
    virtual void EndFormationVoiceCall() = 0;
    virtual void RunVoiceChatCommand(VOICE_CHAT_COMMAND command, const char* name = "") = 0;

protected:
    ~IVoiceCalls() = default;
};

class IArenaSwitch
{
public:
    // The arena manager's state word; 4 and 5 while the pilot plays on an arena server.
    virtual int GetArenaState() const = 0;
    // The pilot's record on the main server while it plays in the arena; null without one.
    virtual CHARACTER_INFO* GetMainServerCharacter() const = 0;
    virtual void SetMainServerCharacter(const CHARACTER_INFO& character) = 0;
    // The name without its server suffix while the pilot plays in the arena.
    virtual void GetDisplayName(char (&out)[20], const char* name) const = 0;
    virtual void ConnectArenaServerByCommand() = 0;
    // The arena move confirmed (box 104): the quick slots saved, the main server's party left and
    // the warp into the arena room asked for behind the loading screen.
    virtual void ConfirmArenaMove() = 0;
    // The arena building's connection to the arena server, made on every entry into it.
    virtual void ConnectArenaServer() = 0;

protected:
    ~IArenaSwitch() = default;
};

class IItemQueues
{
public:
    // The confirmed queues of marked items go out one at a time.
    virtual void StartSellQueue() = 0;
    virtual void StartDepositQueue() = 0;
    virtual void StartDrawQueue() = 0;
    // Box 138 confirmed for the item of that unique number.
    virtual void ConfirmItemMove(uint32_t uniqueLow, uint32_t uniqueHigh) = 0;

protected:
    ~IItemQueues() = default;
};

class IAccountLogin
{
public:
    // The login's words as the server sent them: the secondary password is in use, and set.
    virtual uint8_t IsSecondaryPasswordEnabled() const = 0;
    virtual uint8_t HasSecondaryPassword() const = 0;

protected:
    ~IAccountLogin() = default;
};

class INetworkCheck
{
public:
    // The chat command's check of the connection, with the count typed.
    virtual void StartNetworkCheck(const char* text) = 0;

protected:
    ~INetworkCheck() = default;
};

class IFriendCount
{
public:
    // The IM server's count of the pilot's online friends who have him as a friend too.
    virtual uint32_t GetOnlineFriendCount() const = 0;

protected:
    ~IFriendCount() = default;
};

class ICityBuildings
{
public:
    virtual void SendCityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex) = 0;

protected:
    ~ICityBuildings() = default;
};

namespace faces
{
// The bound group of that face (the request lock is bound as itself); null while none is. A second
// binding is refused with a diagnostic line.
template <class Face>
Face* Handlers()
{
    return detail::BoundSlot<Face>();
}
template <class Face>
bool BindHandlers(Face& face, const char* name)
{
    return detail::BindSlot(face, name);
}
template <class Face>
void UnbindHandlers(Face& face)
{
    detail::UnbindSlot(face);
}
} // namespace faces
