// Personal shops as a pilot on foot in the sample city runs them against the test server: the
// server sets the pilot down on foot, which gives it a sell shop skill and finds the wingman beside
// it with its shop open. The pilot opens its own shop with the skill, lists part of its card stack
// at a price, names the shop and opens it; or it visits the wingman's shop and buys from it until
// its money runs out. Every request is read back from the server's log.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/CharacterWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ShopWindows.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "testserver/BazaarAnswers.h"
#include "windows/FlowInput.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "world/OtherGear.h"
#include "world/SkillManager.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kShopPilot = 1001;
// The test server's numbering: the pilot's items count up from its number shifted by 16, the
// wingman's shop goods from the wingman's number shifted by 16, past 0x100.
constexpr uint64_t kOwnCards = (uint64_t{kShopPilot} << 16) + 6;
constexpr uint64_t kWingmanCards = (uint64_t{9001} << 16) + 0x101;
constexpr uint64_t kWingmanLauncher = (uint64_t{9001} << 16) + 0x102;
// The shop's band at 1024 x 768: L = (1024 - 720) / 2, H = 768.
constexpr int L = 152, H = 768;

template <typename Window>
Window* OpenShop()
{
    return dynamic_cast<Window*>(faces::Window<&IShopWindows::BazaarWindow>());
}

void PressKey(CClientApplication& app, WPARAM key, int scanCode)
{
    PostMessage(app.GetWindow(), WM_KEYDOWN, key, (static_cast<LPARAM>(scanCode) << 16) | 1);
}

void TypeDigit(CClientApplication& app, int digit)
{
    // The scan codes of the number row: 1-9 are 2-10, 0 is 11.
    PressKey(app, '0' + digit, digit == 0 ? 0x0B : digit + 1);
}

std::vector<uint8_t> Body(std::initializer_list<std::pair<const void*, size_t>> parts)
{
    std::vector<uint8_t> body;
    for (const auto& [bytes, size] : parts)
        body.insert(body.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    return body;
}

std::vector<uint8_t> DealBody(uint64_t unique, int32_t amount)
{
    const uint16_t owner = CBazaarAnswers::kWingmanIndex;
    const uint8_t zeros[8] = {};
    return Body({{&owner, 2}, {zeros, 6}, {&unique, 8}, {&amount, 4}, {zeros, 4}});
}

int64_t Money()
{
    return faces::Items() ? faces::Items()->GetMoney() : -1;
}

using flow_input::CountOf;
} // namespace

class BazaarFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    // Once the pilot is in the field, the server warps it onto its feet where it stands, as on a
    // city's landing spot; true once it walks there with the shop skill and the wingman's sign.
    bool StepOutOnFoot(CClientApplication& app)
    {
        if (!app.IsCityMode())
        {
            if (!FieldSettled(app) || CountOf(kOwnCards) != 3 || warped) return false;
            orv::ByteWriter warp;
            warp.write(T_FC_EVENT_WARP_SAME_MAP);
            for (float axis : {g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z})
                warp.write(static_cast<int16_t>(axis));
            warp.write(uint8_t{1}).pad(1);
            warped = server->SendPacket(ServerChannel::Field, warp.release());
            return false;
        }
        const auto wingman = g_pScene->m_OtherGears.find(CBazaarAnswers::kWingmanIndex);
        return app.GetGameState() == GAME_STATE_FIELD && wingman != g_pScene->m_OtherGears.end() &&
               wingman->second->m_byBazaarKind == 1 && g_pMyGear->GetSkillManager() &&
               g_pMyGear->GetSkillManager()->FindSkill(CBazaarAnswers::kSellShopSkill) &&
               app.GetHandlers().Requests().GetRequestLock().lockedType == 0;
    }
    bool warped = false;
};

TEST_F(BazaarFlow, APilotOpensASellShopWithPartOfItsCardStackAndClosesIt)
{
    int phase = 0, closedAt = 0;
    bool opened = false, listed = false, running = false;
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* shop = OpenShop<CBazaarOwnerWindow>();
            CItemWindow* items = flow_input::Items();
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!StepOutOnFoot(app)) return;
                // What a double click on the shop skill in the skill page does.
                faces::Window<&ICharacterWindows::CharacterInfoWindow>()->UseSkill(
                    CBazaarAnswers::kSellShopSkill);
                phase = 2;
                return;
            case 2:
                if (!shop || !items || flow_input::InventoryCellOf(*items, kOwnCards).x < 0) return;
                opened = app.GetGameState() == GAME_STATE_SHOP && shop->GetKind() == 1 && shop->GetRows().empty();
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kOwnCards), POINT{L + 580, H - 300});
                phase = 3;
                return;
            case 3:
                if (shop->GetRows().size() != 1) return;
                // The price box of the first row selects it and takes the price: 120.
                flow_input::Click(app, POINT{L + 630, H - 396});
                for (int digit : {1, 2, 0}) TypeDigit(app, digit);
                // The count box empties the count: 2 of the stack of 3.
                flow_input::Click(app, POINT{L + 530, H - 381});
                TypeDigit(app, 2);
                // The row's button registers it.
                flow_input::Click(app, POINT{L + 709, H - 385});
                phase = 4;
                return;
            case 4:
                if (!shop->GetRows()[0].Registered) return;
                listed = shop->GetRows()[0].Count == 2 && shop->GetRows()[0].Price == 120 &&
                         shop->GetRunningTotal() == 240 && CountOf(kOwnCards) == 1;
                flow_input::Click(app, POINT{L + 560, H - 203});
                for (char letter : std::string("Cards"))
                    PostMessage(app.GetWindow(), WM_CHAR, static_cast<WPARAM>(letter), 0);
                flow_input::Click(app, POINT{L + 695, H - 202});
                phase = 5;
                return;
            case 5:
                if (!shop->IsRunning()) return;
                running = std::strcmp(shop->GetTitle(), "Cards") == 0 && shop->GetLog().GetCount() > 0;
                // The close button ends the shop's skill, which closes the window.
                flow_input::Click(app, POINT{L + 734, H - 202});
                phase = 6;
                return;
            case 6:
                if (shop || app.GetGameState() != GAME_STATE_FIELD) return;
                closedAt = app.frames;
                phase = 7;
                return;
            default:
                // A few frames more: nothing may end the skill a second time.
                if (app.frames > closedAt + 10) Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(opened) << "the shop's setup opened over the city";
    EXPECT_TRUE(listed) << "two cards at 120 listed, one left in the stack";
    EXPECT_TRUE(running) << "the shop open under its title, its opening logged";

    const uint64_t skillUnique = CBazaarAnswers::kSellShopSkillUnique;
    const int32_t skill = CBazaarAnswers::kSellShopSkill;
    const uint16_t own = 0x0102;
    const uint32_t zero = 0, character = kShopPilot;
    EXPECT_EQ(Bodies(T_FC_SKILL_USE_SKILL), std::vector<std::vector<uint8_t>>{Body(
                                                {{&skillUnique, 8}, {&skill, 4}, {&zero, 4}, {&own, 2}, {&own, 2}, {&character, 4}})});
    const int32_t count = 2, price = 120;
    EXPECT_EQ(Bodies(T_FC_BAZAAR_SELL_PUT_ITEM),
              std::vector<std::vector<uint8_t>>{Body({{&kOwnCards, 8}, {&count, 4}, {&price, 4}})});
    std::vector<uint8_t> title(32, 0);
    std::memcpy(title.data(), "Cards", 5);
    EXPECT_EQ(Bodies(T_FC_BAZAAR_SELL_START), std::vector<std::vector<uint8_t>>{title});
    const int32_t noArgument = 0;
    EXPECT_EQ(Bodies(T_FC_SKILL_CANCEL_SKILL),
              std::vector<std::vector<uint8_t>>{Body({{&skillUnique, 8}, {&skill, 4}, {&zero, 4}, {&noArgument, 4}, {&zero, 4}})})
        << "the close button cancels the shop's skill once";
}

TEST_F(BazaarFlow, APilotVisitsTheWingmansShopAndBuysUntilItsMoneyRunsOut)
{
    int phase = 0;
    bool visiting = false, cardsBought = false, launcherBought = false, refused = false;
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* shop = OpenShop<CBazaarVisitorWindow>();
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
            {
                if (!StepOutOnFoot(app)) return;
                const COtherGear* wingman = g_pScene->m_OtherGears.at(CBazaarAnswers::kWingmanIndex);
                // The pilot clicks the wingman where the screen shows it.
                int x = 0, y = 0, depth = 0;
                AppWorldToScreen(wingman->m_vPos.x, wingman->m_vPos.y, wingman->m_vPos.z, x, y, depth);
                if (depth <= 0) return;
                // The walking pilot reads the pointer where the mouse is.
                POINT pointer{x, y};
                ClientToScreen(app.GetWindow(), &pointer);
                SetCursorPos(pointer.x, pointer.y);
                flow_input::Click(app, POINT{x, y});
                phase = 2;
                return;
            }
            case 2:
                if (!shop || shop->GetRows().size() != 2) return;
                visiting = app.GetGameState() == GAME_STATE_SHOP &&
                           shop->GetVisitedClientIndex() == CBazaarAnswers::kWingmanIndex &&
                           shop->GetRows()[0].Count == 10 && shop->GetRows()[0].Amount == 0 &&
                           shop->GetRows()[1].Amount == 1;
                // Three of the ten cards: the amount box of the first row, then its buy button.
                flow_input::Click(app, POINT{L + 660, H - 381});
                TypeDigit(app, 3);
                flow_input::Click(app, POINT{L + 709, H - 385});
                phase = 3;
                return;
            case 3:
                if (flow_input::ConfirmBox(app, 94)) phase = 4;
                return;
            case 4:
                if (CountOf(kOwnCards) != 6) return;
                cardsBought = shop->GetRows()[0].Count == 7 && Money() == 5000 - 3 * 150;
                // The launcher, one on offer, is bought at once from its row.
                flow_input::Click(app, POINT{L + 600, H - 404 + 36 + 10});
                flow_input::Click(app, POINT{L + 709, H - 385 + 36});
                phase = 5;
                return;
            case 5:
                if (flow_input::ConfirmBox(app, 94)) phase = 6;
                return;
            case 6:
                if (CountOf(kWingmanLauncher) != 1) return;
                launcherBought = shop->GetRows().size() == 1 && Money() == 5000 - 3 * 150 - 4500;
                // One more card costs more than the 50 SPI left: the server refuses it. The amount
                // still holds the three bought; Backspace clears it.
                flow_input::Click(app, POINT{L + 660, H - 381});
                PressKey(app, VK_BACK, 0x0E);
                TypeDigit(app, 1);
                flow_input::Click(app, POINT{L + 709, H - 385});
                phase = 7;
                return;
            case 7:
                if (flow_input::ConfirmBox(app, 94)) phase = 8;
                return;
            case 8:
            {
                std::string notice;
                if (flow_input::Boxes()->HasBox(39))
                    flow_input::Boxes()->ForEachBox(39, [&](CMessageBox& box) { notice = box.m_szText; });
                if (notice.empty()) return;
                refused = notice == "SPI不足无法购买道具" && Money() == 50 && CountOf(kOwnCards) == 6 &&
                          shop->GetRows()[0].Count == 7;
                // The notice's one button sits in the middle of its button row.
                POINT ok{};
                flow_input::Boxes()->ForEachBox(39, [&](CMessageBox& box)
                                                { ok = {box.m_nX + box.m_nWidth / 2, box.m_nY + box.m_nHeight - 27}; });
                flow_input::Click(app, ok);
                phase = 9;
                return;
            }
            case 9:
                if (flow_input::Boxes()->HasBox(39)) return;
                PressKey(app, VK_ESCAPE, 0x01);
                phase = 10;
                return;
            default:
                if (shop) return;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(visiting) << "the wingman's two goods listed, the single launcher ready to buy";
    EXPECT_TRUE(cardsBought) << "three cards on the own stack, paid for";
    EXPECT_TRUE(launcherBought) << "the launcher in the inventory, its row gone";
    EXPECT_TRUE(refused) << "a card beyond the money left refused, nothing changed";
    const uint16_t wingman = CBazaarAnswers::kWingmanIndex;
    EXPECT_EQ(Bodies(T_FC_BAZAAR_SELL_REQUEST_ITEMLIST), std::vector<std::vector<uint8_t>>{Body({{&wingman, 2}})});
    EXPECT_EQ(Bodies(T_FC_BAZAAR_SELL_BUY_ITEM),
              (std::vector<std::vector<uint8_t>>{DealBody(kWingmanCards, 3), DealBody(kWingmanLauncher, 1),
                                                 DealBody(kWingmanCards, 1)}));
}
