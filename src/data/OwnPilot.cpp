/*
 * Reads and edits the pilot's fixed-layout record, changing fields that belong together in one
 * call: map with channel, guild name with guild number.
 */
#include "data/OwnPilot.h"

#include "core/FixedField.h"

#include <cstring>

std::string COwnPilot::CharacterName() const
{
    return std::string(FixedFieldText(m_Record.CharacterName));
}

void COwnPilot::SetMap(uint16_t map, uint16_t channel)
{
    m_Record.MapIndex = map;
    m_Record.ChannelIndex = channel;
}

void COwnPilot::LeaveGuild()
{
    std::memset(m_Record.GuildName, 0, sizeof(m_Record.GuildName));
    m_Record.GuildUniqueNumber = 0;
}
