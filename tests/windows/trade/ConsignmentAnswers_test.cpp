// The consignment shop's list after the server's answers, dispatched to the window of the open
// building: a registration, a cancellation and a purchase each bring the current list back from its
// top, asked for again.
#include "windows/city/CityFixture.h"

#include "data/Item.h"
#include "faces/ShopWindows.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"
#include "platform/ByteReader.h"
#include "windows/trade/ConsignmentShopWindow.h"

namespace
{
// Puts a consignment shop on screen and feeds it server messages through the client's own field
// dispatch, so handler and window are tested together. SetUp must enter the building before it
// looks up the shop window. The test then scrolls a filled list, dispatches an answer and checks
// both the window and the request that went out.
class ConsignmentAnswers : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        city->EnterBuilding(BuildingBody(15, CITY_BUILDING_CONSIGNMENT, "consign"));
        shop = dynamic_cast<CConsignmentShopWindow*>(faces::Window<&IShopWindows::ConsignmentShopWindow>());
        ASSERT_NE(shop, nullptr);
        // Takes the requests sent on entry out of the record, so the first round compares only
        // what its own answer caused.
        SentBeforeKeepAlive();
    }
    void DispatchAnswer(uint16_t type, const Bytes& body)
    {
        const Bytes whole = Message(type, body);
        // The body is a view into `whole` just past its first two bytes, so `whole` has to live
        // until the dispatch returns.
        app.GetHandlers().Connection().DispatchFieldMessage(
            RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
    }
    // One entry of the own list, as the server inserts it.
    static Bytes OwnEntry(uint64_t unique)
    {
        ITEM_INSTANCE record{};
        record.UniqueNumber = unique;
        record.ItemNum = 7001000;
        record.CurrentCount = 1;
        orv::ByteWriter entry;
        // 1 + 20 + 3 bytes put the 96-byte record at offset 24; with the four trailing words the
        // entry is 136 bytes long.
        entry.write(uint8_t{0}).writeFixedString("Ace", 20).pad(3).writeBytes(&record, 96);
        entry.write(int32_t{900}).write(int32_t{0}).write(int32_t{0}).pad(4);
        return entry.release();
    }

    CConsignmentShopWindow* shop = nullptr;
};
} // namespace

TEST_F(ConsignmentAnswers, EachAnswerBringsTheCurrentListBackFromItsTop)
{
    const struct
    {
        uint16_t type;
        Bytes body;
    } answers[] = {{T_FC_AUCTION_REGISTER_ITEM_OK, Bytes(8, 0)},
                   {T_FC_AUCTION_CANCEL_REGISTER_OK, Bytes(4, 0)},
                   {T_FC_AUCTION_BUY_ITEM_OK, Bytes(4, 0)}};
    const int x0 = (1024 - 720) / 2, h = 768;
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.type);
        // The same numbers 100 to 119 serve every round, because each answer empties the list.
        for (uint64_t i = 0; i < 20; ++i) DispatchAnswer(T_FC_AUCTION_INSERT_ITEM, OwnEntry(100 + i));
        // The wheel delta sits in the high word; each -120 moves the list down one row, so three
        // turns give first row 3.
        for (int turn = 0; turn < 3; ++turn)
            shop->WndProc(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), At(x0 + 300, h - 300));
        ASSERT_EQ(shop->GetFirstRow(), 3);
        DispatchAnswer(answer.type, answer.body);
        EXPECT_EQ(shop->GetFirstRow(), 0);
        // The old entries go at once, before the server has sent the list again.
        EXPECT_EQ(shop->GetEntryCount(0), 0u);
        EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(
                                             T_FC_AUCTION_GET_ITEM_LIST,
                                             box_bytes::Cat({box_bytes::U32(kCharacter), box_bytes::U32(0)}))}));
    }
}
