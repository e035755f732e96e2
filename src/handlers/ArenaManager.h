#pragma once
// The state of the switch between the main server and an arena server: the arena server's
// addresses, the pilot as each server knows it, and the server group list.

#include "net/CharacterInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Arena states.
constexpr int ARENA_STATE_NONE = 0;
constexpr int ARENA_STATE_CONNECTING = 1; // the arena field socket connects
constexpr int ARENA_STATE_RETURNED = 2;   // back on the main server after an arena
constexpr int ARENA_STATE_CONFIRMED = 3;  // the move to the arena was confirmed
constexpr int ARENA_STATE_ENTERING = 4;   // the arena map loads
constexpr int ARENA_STATE_PLAYING = 5;
constexpr int ARENA_STATE_RETURNING = 6; // the main map loads

constexpr const char* ARENA_CONNECT_FAILED_TEXT = "与阿雷纳服务器连接失败。";

#pragma pack(push, 1)
struct ARENA_SERVER_INFO
{
    uint16_t ServerId; // returned in the arena login
    uint8_t Unused2[2];
    uint16_t FieldPort;
    uint16_t IMPort;
    char FieldAddress[16];
    char IMAddress[16];
};
#pragma pack(pop)
static_assert(sizeof(ARENA_SERVER_INFO) == 40 && offsetof(ARENA_SERVER_INFO, FieldAddress) == 8 &&
              offsetof(ARENA_SERVER_INFO, IMAddress) == 24);

constexpr size_t ARENA_GROUP_RECORD_SIZE = 40;
constexpr size_t ARENA_GROUP_RECORD_COUNT = 20;

class CArenaManager
{
public:
    virtual ~CArenaManager() = default;

    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    // The server's 40 bytes, kept as they came; the texts are read bounded.
    void SetServerAddress(const ARENA_SERVER_INFO& info) { *m_pServerInfo = info; }
    const ARENA_SERVER_INFO& GetServerInfo() const { return *m_pServerInfo; }
    void SetArenaCharacter(const CHARACTER_INFO& character) { *m_pArenaCharacter = character; }
    void SetMainServerCharacter(const CHARACTER_INFO& character) { *m_pMainCharacter = character; }
    CHARACTER_INFO* GetArenaCharacter() const { return m_pArenaCharacter.get(); }
    CHARACTER_INFO* GetMainServerCharacter() const { return m_pMainCharacter.get(); }
    // The 20 records of the server group list, replacing the old list.
    void SetRecordList(const uint8_t* records, size_t count);
    const std::vector<std::array<uint8_t, ARENA_GROUP_RECORD_SIZE>>& GetRecordList() const { return m_Groups; }
    // In states 4 and 5 "name\server" shows as "name"; other names and states stay whole.
    void StripServerSuffix(int state, char (&name)[20]) const;

    int32_t m_bCommand = 0;       // the switch came from the privileged chat command
    int32_t m_bCloseOnReturn = 0; // the arena connections close after the return
    int32_t m_nInfluencePoints = 0;
    // The game masters' overview of the arena's teams, filled between its header and its end.
    struct GM_TEAM_RECORD
    {
        uint8_t Mode;
        uint8_t Level;
        uint8_t People;
        uint32_t Teams;
    };
    std::vector<GM_TEAM_RECORD> m_GmOverview;

private:
    int m_nState = ARENA_STATE_NONE;
    std::unique_ptr<ARENA_SERVER_INFO> m_pServerInfo = std::make_unique<ARENA_SERVER_INFO>();
    std::unique_ptr<CHARACTER_INFO> m_pArenaCharacter = std::make_unique<CHARACTER_INFO>();
    std::unique_ptr<CHARACTER_INFO> m_pMainCharacter = std::make_unique<CHARACTER_INFO>();
    std::vector<std::array<uint8_t, ARENA_GROUP_RECORD_SIZE>> m_Groups;
};
