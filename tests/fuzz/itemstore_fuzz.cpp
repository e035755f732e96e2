// Feeds arbitrary server bodies to the item store and the world rankings: item lists, window
// moves, enchantments, rare fixes, ranker lists, service records and emblem parts must stay
// inside the bytes that arrived and never crash.
#include "data/ItemStore.h"
#include "data/WorldRankManager.h"
#include "support/NullItemStoreHost.h"
#include "platform/DebugOut.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        orv::SetDebugLineHook([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    std::span<const uint8_t> body(data + 1, size - 1);

    CNullItemStoreHost host;
    CItemStore store(host);
    CWorldRankManager ranks;
    switch (data[0] % 8)
    {
    case 0:
        store.AddItemsFromList(body, data[0] & 0x80);
        store.RenumberInventory();
        store.BuildWindowItemLists();
        break;
    case 1:
        store.AddItemsFromList(body, 0);
        store.OnChangeWindowPositionOK(body.size() > 32 ? body.last(32) : body);
        break;
    case 2:
        store.AddItemsFromList(body, 0);
        store.PutEnchant(body.size() > 16 ? body.last(16) : body);
        store.UpdateRareFix(body.size() > 16 ? body.last(16) : body);
        break;
    default:
        ranks.AddServiceInfo(body);
        ranks.PutServiceImage(body);
        ranks.PutServiceImage(body);
        ranks.PutServiceImage(body);
        ranks.PutRankerListMessage(data[0] % 3, body);
        ranks.SetSelfRanking(body);
        if (body.size() >= 4)
            ranks.GetServiceImageData(body[0] | body[1] << 8 | body[2] << 16 | uint32_t(body[3]) << 24);
        break;
    }
    return 0;
}
