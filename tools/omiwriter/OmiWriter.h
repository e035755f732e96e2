#pragma once
// Writer of the static-data cache file, for test fixtures and the sample content.

#include "data/InfoRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class COmiWriter
{
public:
    // One block of fixed-size records; the kind decides how the client files them.
    template <typename T>
    COmiWriter& AddBlock(OMI_RECORD_KIND kind, const std::vector<T>& records)
    {
        AddHeader(kind, static_cast<uint32_t>(records.size()));
        for (const T& record : records) AddBytes(&record, sizeof(T));
        return *this;
    }
    // One block of guild marks: head and picture bytes each.
    COmiWriter& AddGuildMarks(const std::vector<std::pair<GUILD_MARK, std::vector<uint8_t>>>& marks);
    // Raw pieces for damaged fixtures.
    COmiWriter& AddHeader(uint32_t kind, uint32_t count);
    COmiWriter& AddBytes(const void* bytes, size_t length);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // Creates the folders on the way; false when the file cannot be written.
    bool WriteFile(const std::string& path) const;

private:
    std::vector<uint8_t> m_bytes;
};

// Records with the fields the tests and the sample content care about; the rest zero.
ITEM_INFO MakeItemInfo(uint32_t itemNumber, uint8_t kind, std::string_view name);
MONSTER_INFO MakeMonsterInfo(uint32_t monsterNumber, std::string_view name, uint8_t level);
MAPOBJECT_INFO MakeMapObjectInfo(uint32_t objectNumber);
RARE_ITEM_INFO MakeRareItemInfo(uint32_t code, std::string_view name);
BUILDINGNPC_INFO MakeBuildingNpcInfo(uint32_t buildingNumber, uint16_t buildingMapNumber, int32_t npcKey,
                                     uint16_t cityMapNumber);
MAP_INFO MakeMapInfo(uint16_t mapNumber);

// The sample content's cache file: a few records of every kind.
COmiWriter BuildSampleOmi();
