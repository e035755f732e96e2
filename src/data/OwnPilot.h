#pragma once
// The player's own pilot: the record the servers send for it (as it arrived, 384 bytes) and what
// the client reads and changes of it. The own craft holds it; the handlers change it as the
// servers' messages say, and the windows read it.

#include "net/CharacterInfo.h"

#include <cstdint>
#include <string>

class COwnPilot
{
public:
    const CHARACTER_INFO& Record() const { return m_Record; }
    // For the messages that change several fields of the record at once (gauges, stats, level).
    CHARACTER_INFO& Record() { return m_Record; }
    // The pilot entered from the select screen or came back from the arena with a record of its own.
    void Replace(const CHARACTER_INFO& record) { m_Record = record; }

    uint16_t ClientIndex() const { return m_Record.ClientIndex; }
    uint16_t MapIndex() const { return m_Record.MapIndex; }
    uint16_t ChannelIndex() const { return m_Record.ChannelIndex; }
    uint8_t InfluenceType() const { return m_Record.InfluenceType; }
    uint16_t Race() const { return m_Record.Race; }
    uint16_t UnitKind() const { return m_Record.UnitKind; }
    uint8_t Level() const { return m_Record.Level; }
    uint32_t CharacterUniqueNumber() const { return m_Record.CharacterUniqueNumber; }
    uint32_t GuildUniqueNumber() const { return m_Record.GuildUniqueNumber; }
    // The pilot's name: the server fills its 20 bytes to the end when the name is that long, with
    // no terminator after it.
    std::string CharacterName() const;

    // The field server numbers the pilot anew at game start and after a warp to another server.
    void SetClientIndex(uint16_t index) { m_Record.ClientIndex = index; }
    void SetMap(uint16_t map, uint16_t channel);
    // The pilot left or lost its guild: no name and no number stay behind.
    void LeaveGuild();

private:
    CHARACTER_INFO m_Record{};
};
