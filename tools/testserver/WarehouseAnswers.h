#pragma once
// The test server's warehouse: the playing pilot's inventory and warehouse as the server keeps
// them, its list for the warehouse window and the moves between the two, answered with the store
// messages a real server sends (whole items change storage, parts of a stack change counts).

#include <cstdint>
#include <vector>

namespace orv
{
class ByteReader;
class ByteWriter;
} // namespace orv

struct SAMPLE_ITEM
{
    uint8_t kind;
    uint64_t uniqueNumber;
    uint32_t itemNumber;
    int32_t count;
    int32_t position; // below 100 worn
};

// One 96-byte item record as the store messages carry it; storage 0 the inventory, 1 the warehouse.
void WriteItemRecord(orv::ByteWriter& out, const SAMPLE_ITEM& item, uint8_t storage);

class CWarehouseAnswers
{
public:
    // A game start: the pilot's inventory as listed to it, and the sample warehouse's content.
    void Reset(uint32_t characterNumber, const std::vector<SAMPLE_ITEM>& inventory);
    // T_FC_STORE_GET_ITEM: the warehouse's list.
    void OnGetItem(std::vector<uint8_t>& packet) const;
    // T_FC_STORE_MOVE_ITEM: the move and a deposit's price, or nothing for an unknown item or
    // storage.
    void OnMoveItem(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    // The pilot's inventory as the server keeps it, for the other answers that change it.
    std::vector<SAMPLE_ITEM>& Inventory() { return m_Inventory; }

private:
    std::vector<SAMPLE_ITEM>* Storage(uint8_t code);
    // Moves the item between the storages and tells the client; false when nothing moved.
    bool MoveItem(uint64_t uniqueNumber, uint8_t sourceCode, uint8_t destinationCode, int32_t count,
                  std::vector<uint8_t>& packet);

    uint32_t m_nCharacterNumber = 0;
    std::vector<SAMPLE_ITEM> m_Inventory;
    std::vector<SAMPLE_ITEM> m_Warehouse;
    uint64_t m_nNextUniqueNumber = 0;
};
