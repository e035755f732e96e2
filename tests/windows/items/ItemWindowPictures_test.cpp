// The item windows on the GL backend, drawn from the project's own interface art and icons: the
// inventory with the equipment view as the hot key opens them, dragging and dropping in the grid,
// and the channel window with a clicked channel.
#include "ItemWindowFixture.h"

#include "data/GameData.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/EffectManager.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/ModelSet.h"
#include "support/EffectFixture.h"
#include "faces/Faces.h"
#include "net/MessageTypes.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Cursor.h"
#include "support/ImageFixtures.h"
#include "support/WindowPictureTest.h"
#include "modelwriter/ModelArchive.h"
#include "modelwriter/XFileWriter.h"
#include "uiartwriter/UiArt.h"
#include "windows/items/ChannelWindow.h"
#include "windows/items/DamageNumberWindow.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/ItemInfoWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/TimedItemWindow.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearPreview.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
using namespace item_test;

// 0x00RRGGBB art colours as the back buffer holds them.
uint32_t ItemArgb(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

class ItemPictures : public orv::test::WindowPictureTest<ItemWindowTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(OpenInterfaceArt(std::filesystem::path(cache.ContentPath("x")).parent_path()));
        g_pD3DDevice = scene.device;
    }
    void TearDown() override
    {
        if (icons) icons->DeleteDeviceObjects();
        icons.reset();
        g_pD3DDevice = nullptr;
        WindowPictureTest::TearDown();
    }
    // The inventory and equipment on the art, filled from the store and shown, their icons from
    // the interface's one icon cache.
    void Open(CItemWindow& items)
    {
        if (!icons)
        {
            icons = std::make_unique<CItemIconCache>();
            icons->InitDeviceObjects();
            icons->RestoreDeviceObjects();
        }
        items.SetGameData(&archive);
        items.InitDeviceObjects();
        items.RestoreDeviceObjects();
        items.RebuildInventory();
        items.SetShown(TRUE);
    }
    void Draw(CUIWindow& window)
    {
        scene.Draw([&] { window.Render(); }, kBlack);
    }

    static constexpr uint32_t kBlack = 0xFF000000;
    std::unique_ptr<CItemIconCache> icons;
};

TEST_F(ItemPictures, InventoryAndEquipmentShowTheStoreWhereTheHotKeyOpensThem)
{
    Put(1, kItemArmour, 16, 5);
    Put(2, kItemGun, 0, 2);
    Put(3, kItemCard, 21, 100, 3);
    fakes.items.SetMoney(5000);
    CItemWindow items;
    Open(items);
    ASSERT_TRUE(items.IsInventoryOpen() && items.IsEquipOpen());
    Draw(items);

    const uint32_t panel = ItemArgb(0x203040), title = ItemArgb(0x344C64);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(20, 241 + 100), panel)) << "the inventory panel at (0, 241)";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(200, 241 + 10), title)) << "its title strip";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(52 + 4, 241 + 31 + 20), ItemArgb(0xA04060))) << "the cards' icon in cell 0";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(52 + 32 + 4, 241 + 31 + 20), panel)) << "cell 1 is empty";
    EXPECT_TRUE(scene.DrawnOver(52 + 14, 241 + 29, 52 + 26, 241 + 31 + 10, ItemArgb(0xA04060))) << "the stack's count";
    EXPECT_TRUE(scene.DrawnOver(180, 241 + 244, 243, 241 + 258, panel)) << "the money";
    EXPECT_TRUE(scene.DrawnOver(250, 241 + 225, 367, 241 + 238, panel)) << "the cargo count";

    const int ex = 429, ey = 241;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(ex + 12 + 4, ey + 167 + 20), ItemArgb(0x40A060))) << "the armour in slot 5";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(ex + 12 + 4, ey + 62 + 20), ItemArgb(0x606060)))
        << "the gun's icon is missing from item.tex: the fallback icon";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(ex + 255 + 4, ey + 62 + 20), ItemArgb(0x203040))) << "slot 4 is empty";
    EXPECT_TRUE(scene.DrawnOver(ex + 46, ey + 226, ex + 140, ey + 252, panel)) << "the load texts";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(ex + 11 + 50, ey + 206 + 6), ItemArgb(0x101010))) << "an empty load gauge";

    items.SetShown(FALSE);
    Draw(items);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(20, 241 + 100), kBlack)) << "closed";
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

// A flat bright quad, by default a bar longer than high and off the model's middle, so that
// turning shows.
std::vector<uint8_t> PreviewBar(float left = -4, float bottom = -3, float right = 20, float top = 3)
{
    modelwriter::XMesh bar;
    bar.name = "Bar";
    bar.vertices = {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
    bar.faces = {{0, 1, 2}, {0, 2, 3}};
    bar.normals = {{0, 0, -1}};
    bar.faceNormals = {{0, 0, 0}, {0, 0, 0}};
    modelwriter::XMaterial paint;
    paint.emissive = {0.9f, 0.9f, 0.2f};
    bar.materials = {paint};
    bar.faceMaterials = {0, 0};
    modelwriter::XFrame frame;
    frame.name = "Body";
    frame.meshes = {bar};
    modelwriter::XModelFile file;
    file.frames = {frame};
    return modelwriter::WriteXFile(file, modelwriter::XFormat::Text);
}

TEST_F(ItemPictures, EquipmentPreviewDrawsTheCraftInItsArmourAndThePadTurnsIt)
{
    gear.Pilot().Record().UnitKind = 0x0001;
    Put(1, kItemArmour, 16, 5);
    const int32_t model = CUnit::CalcModelNumber(gear.m_nDetail, static_cast<int32_t>(kItemArmour), 0x0001, 0);
    const std::filesystem::path objects = std::filesystem::path(cache.ContentPath("x")).parent_path().parent_path() / "Res-Obj";
    std::filesystem::create_directories(objects);
    std::string error;
    ASSERT_TRUE(modelwriter::WriteModelArchive(objects.string(), model, PreviewBar(), {}, error)) << error;
    CUnitModelSet models;
    gear.m_pUnitModelSet = &models;
    CItemWindow items;
    Open(items);

    // The preview's area between the slot columns, below the title.
    const int ex = 429, ey = 241;
    const auto picture = [&] {
        const std::vector<uint32_t>& back = scene.Frame();
        std::vector<uint32_t> pixels;
        for (int y = ey + 25; y < ey + 200; ++y)
            for (int x = ex + 45; x < ex + 250; ++x) pixels.push_back(back[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF);
        return pixels;
    };
    const auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += !orv::test::RgbNear(a[i], b[i], 40);
        return n;
    };
    Draw(items);
    const std::vector<uint32_t> empty = picture();
    EXPECT_FALSE(models.m_PendingModels.empty()) << "the armour's model is asked for";
    models.LoadPendingModels(0.0f);
    Draw(items);
    const std::vector<uint32_t> shown = picture();
    EXPECT_GT(differing(empty, shown), 200u) << "the craft is drawn in the preview";

    // Holding the pad's first button turns the craft a little every tick.
    const LPARAM pad = MAKELPARAM(static_cast<WORD>(ex + 240), static_cast<WORD>(ey + 237));
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONDOWN, 0, pad), UI_MESSAGE_CONSUMED);
    const float yaw = gear.Preview().GetPreviewYaw();
    for (int tick = 0; tick < 10; ++tick) items.Tick();
    EXPECT_NEAR(gear.Preview().GetPreviewYaw(), yaw + 0.5f, 1e-4f);
    items.HandleMessage(WM_LBUTTONUP, 0, pad);
    Draw(items);
    const std::vector<uint32_t> turned = picture();
    EXPECT_GT(differing(shown, turned), 100u) << "the turned craft shows another outline";
    D3DXMATRIX matrix;
    items.GetPreviewMatrix(matrix);
    EXPECT_FALSE(matrix == D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));

    // A worn weapon: a running effect whose object is tagged for the first mount. The field's
    // effect pass hands its model to the own craft while the view shows, and the preview draws it
    // at the craft's mount, below the body.
    const std::filesystem::path effectFolder = objects.parent_path() / "Res-Eff";
    std::filesystem::create_directories(effectFolder);
    ASSERT_TRUE(modelwriter::WriteModelArchive(effectFolder.string(), 90000077, PreviewBar(-3, -3, 3, 3), {}, error))
        << error;
    orv::test::EffectFixture effectFiles;
    effectFiles.AddPart("90000077", EFFECT_KIND_OBJECT, effectwriter::MakeObject("90000077.obj", 1.0f));
    effectwriter::CConditionSetWriter weaponSet;
    weaponSet.AddGroup(0x2);
    weaponSet.AddEntry(EFFECT_KIND_OBJECT, "90000077.eff");
    effectFiles.AddSet("00000078", weaponSet);
    effectwriter::CConditionSetWriter bodySet; // a live model carrying the first family's engine effect
    bodySet.AddGroup(0x20);
    bodySet.AddEntry(EFFECT_KIND_OBJECT, "06351600.eff");
    effectFiles.AddSet("00000079", bodySet);
    effectFiles.WriteInto(objects.parent_path());
    CEffectManager effects(scene.device);
    effects.InitDeviceObjects();
    effects.RestoreDeviceObjects();
    g_pEffectManager = &effects;
    CSceneNode worldEffects;
    app.SetWorldEffectNode(&worldEffects);
    auto* weapon = new CEffectInstance(78, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(weapon->GetEffectSet(), nullptr);
    weapon->GetEffectSet()->SetCondition(0x2);
    weapon->GetEffectSet()->SetListener(1); // the first mount
    worldEffects.AddChild(weapon);
    auto* part = static_cast<CObjectEffect*>(weapon->GetEffectSet()->GetGroup(0x2)->GetEntries()[0]->GetObject());
    ASSERT_NE(part, nullptr);
    D3DXMatrixTranslation(&gear.m_matMount[0], 0.0f, -10.0f, 0.0f);
    IItemWindow* const fakeItems = fakes.items.itemWindowFace;
    fakes.items.itemWindowFace = &items;
    effects.DrawObjectEffect(part, 0, 255); // asks for its model
    effects.ReleaseUnused(0.0f);             // which loads it
    Draw(items);
    const std::vector<uint32_t> unarmed = picture();
    EXPECT_EQ(gear.Equipment().GetAttachedEffectModelCount(), 0)
        << "nothing handed on before the model loads";
    effects.DrawObjectEffect(part, 0, 255);
    EXPECT_EQ(gear.Equipment().GetAttachedEffectModelCount(), 1) << "the pass hands the weapon's model on";
    Draw(items);
    const std::vector<uint32_t> armed = picture();
    D3DXVECTOR3 mount(0, 0, 0);
    D3DXVec3TransformCoord(&mount, &mount, &items.GetEquipWindow()->GetPreviewMount(0));
    const int mx = static_cast<int>((mount.x + 1.0f) * 512.0f) - (ex + 45);
    const int my = static_cast<int>((1.0f - mount.y) * 384.0f) - (ey + 25);
    ASSERT_TRUE(mx >= 5 && mx < 200 && my >= 5 && my < 170) << "the mount lies in the preview: " << mx << "," << my;
    size_t lit = 0;
    for (int y = my - 5; y <= my + 5; ++y)
        for (int x = mx - 5; x <= mx + 5; ++x)
        {
            const size_t at = static_cast<size_t>(y) * 205 + static_cast<size_t>(x);
            lit += !orv::test::RgbNear(unarmed[at], armed[at], 40);
        }
    EXPECT_GT(lit, 60u) << "the weapon is drawn at its mount";
    EXPECT_LT(differing(unarmed, armed), 2000u) << "and nowhere else";

    // That engine effect shows the family's attachment model with the body, above it here.
    ASSERT_TRUE(modelwriter::WriteModelArchive(effectFolder.string(), 6332800, PreviewBar(-3, 8, 3, 14), {}, error))
        << error;
    ASSERT_EQ(gear.LoadEffectSet("00000079"), S_OK);
    Draw(items); // asks for the attachment
    effects.ReleaseUnused(0.0f);
    Draw(items);
    const std::vector<uint32_t> attached = picture();
    D3DXVECTOR3 top(0, 11, 0);
    items.GetPreviewMatrix(matrix);
    D3DXVec3TransformCoord(&top, &top, &matrix);
    const int tx = static_cast<int>((top.x + 1.0f) * 512.0f) - (ex + 45);
    const int ty = static_cast<int>((1.0f - top.y) * 384.0f) - (ey + 25);
    ASSERT_TRUE(tx >= 0 && tx < 205 && ty >= 0 && ty < 175) << tx << "," << ty;
    const size_t at = static_cast<size_t>(ty) * 205 + static_cast<size_t>(tx);
    EXPECT_FALSE(orv::test::RgbNear(armed[at], attached[at], 40)) << "the attachment is drawn";

    fakes.items.itemWindowFace = fakeItems;
    app.SetWorldEffectNode(nullptr);
    g_pEffectManager = nullptr;
    effects.InvalidateDeviceObjects();
    effects.DeleteDeviceObjects();
    gear.m_pUnitModelSet = nullptr;
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

TEST_F(ItemPictures, DraggingInTheGridReordersAndTheTrashAsksFirst)
{
    Put(1, kItemCard, 21, 100, 1);
    Put(2, kItemIngot, 19, 101, 1);
    Put(3, kItemArmour, 16, 102, 1);
    Put(4, kItemCard, 21, 103, 4);
    CItemWindow items;
    Open(items);
    const auto cell = [](int c, int r) { return MAKELPARAM(static_cast<WORD>(52 + 32 * c + 10), static_cast<WORD>(241 + 31 + 32 * r + 10)); };

    // The item at place 103 onto the cell of place 101.
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONDOWN, 0, cell(3, 0)), UI_MESSAGE_CONSUMED);
    ASSERT_NE(items.GetPickedItem(), nullptr);
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONUP, 0, cell(1, 0)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(items.GetPickedItem(), nullptr);
    EXPECT_EQ(store.FindItemByUID(4)->ItemWindowIndex, 101);
    EXPECT_EQ(store.FindItemByUID(2)->ItemWindowIndex, 102);
    EXPECT_EQ(store.FindItemByUID(3)->ItemWindowIndex, 103);
    EXPECT_EQ(items.GetInventorySlot(1)->pItem->UniqueNumber, 4u);

    // Beyond the last item: it takes the last place and the others move up; the drop only lets go
    // of the item, the one-line tip is left alone.
    items.HandleMessage(WM_LBUTTONDOWN, 0, cell(0, 0));
    TakeFaceCalls();
    items.HandleMessage(WM_LBUTTONUP, 0, cell(7, 2));
    EXPECT_EQ(store.FindItemByUID(1)->ItemWindowIndex, 103);
    EXPECT_EQ(store.FindItemByUID(4)->ItemWindowIndex, 100);
    EXPECT_EQ(items.GetPickedItem(), nullptr);
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IHudWindows::SetToolTipText"), 0);
    EXPECT_TRUE(Flush().empty()) << "the grid's order is the client's own";

    // The trash spot: a stack of 4 asks how many, a single item asks once.
    const LPARAM trash = MAKELPARAM(385, 241 + 244);
    TakeFaceCalls();
    items.HandleMessage(WM_LBUTTONDOWN, 0, cell(0, 0));
    items.HandleMessage(WM_LBUTTONUP, 0, trash);
    items.HandleMessage(WM_LBUTTONDOWN, 0, cell(3, 0));
    items.HandleMessage(WM_LBUTTONUP, 0, trash);
    const std::vector<std::string> calls = TakeFaceCallTexts();
    const auto opened = [&](const std::string& start) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(opened("IMessageBoxes::AddMessageBox(要丢弃攻击锻造卡几个?, 27, 0, 4, 0, 4, 0"), 1);
    EXPECT_EQ(opened("IMessageBoxes::AddMessageBox(要丢弃道具 攻击锻造卡吗?, 26, 0, 0, 0, 1, 0"), 1);
    EXPECT_EQ(items.GetPendingThrowUID(), 1u);
    items.ThrowAwayItem(1);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_ITEM_THROW_AWAY_ITEM), ItemLe(uint16_t{0x0A0B}), ItemBytes(6, 0),
                                                ItemLe(uint64_t{1}), ItemLe(int32_t{1}), ItemBytes(4, 0)})}));

    // A double click wears the armour.
    items.HandleMessage(WM_LBUTTONDBLCLK, 0, cell(2, 0));
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_ITEM_CHANGE_WINDOW_POSITION), ItemLe(uint32_t{0x11223344}), ItemBytes(4, 0),
                                                ItemLe(uint64_t{3}), ItemLe(int32_t{102}), ItemBytes(4, 0), ItemLe(uint64_t{0}),
                                                ItemLe(int32_t{5}), ItemBytes(4, 0)})}));

    // The title strips' lower edges move the windows.
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 241 + 20)), UI_MESSAGE_CONSUMED);
    items.HandleMessage(WM_MOUSEMOVE, 0, MAKELPARAM(210, 241 + 30));
    items.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(210, 241 + 30));
    EXPECT_EQ(items.GetInventoryWindow()->GetPosition().x, 10);
    EXPECT_EQ(items.GetInventoryWindow()->GetPosition().y, 251);
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(429 + 100, 241 + 20)), UI_MESSAGE_CONSUMED);
    items.HandleMessage(WM_MOUSEMOVE, 0, MAKELPARAM(429 + 90, 241 + 30));
    items.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(429 + 90, 241 + 30));
    POINT equip{};
    items.GetEquipWindowPosition(equip);
    EXPECT_EQ(equip.x, 419);
    EXPECT_EQ(equip.y, 251);
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

// The wheel scrolls the inventory over its whole grid: the wheel area reaches from as far left of
// the scroll bar as the window is wide (edges included) to the window's right edge, down to above
// the money.
TEST_F(ItemPictures, TheWheelScrollsTheInventoryOverItsWholeGrid)
{
    for (uint64_t unique = 1; unique <= 70; ++unique) Put(unique, kItemCard, 21, static_cast<int32_t>(99 + unique), 1);
    CItemWindow items;
    Open(items);
    const POINT corner{200, 241};
    items.ShowItemWindows(&corner, nullptr, 0, 0);
    CInventoryWindow* inventory = items.GetInventoryWindow();
    ASSERT_EQ(inventory->GetPosition().x, corner.x);
    const int left = 376 - 436; // the art's window is 436 wide
    const WPARAM down = static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), up = static_cast<WPARAM>(120u << 16);
    const auto wheel = [&](int dx, int dy, WPARAM turn)
    {
        SetCursorPos(corner.x + dx, corner.y + dy);
        return items.HandleMessage(WM_MOUSEWHEEL, turn, 0);
    };
    const struct
    {
        const char* where;
        int dx, dy;
        bool taken;
    } cases[] = {
        {"over a grid cell", 100, 100, true},
        {"over the scroll bar", 380, 100, true},
        {"at the area's left edge", left, 0, true},
        {"left of it", left - 1, 100, false},
        {"at its bottom edge", 100, 215, true},
        {"below it, over the money", 100, 216, false},
        {"right of the window", 437, 100, false},
    };
    for (const auto& c : cases)
    {
        const int before = inventory->GetScrollRow();
        EXPECT_EQ(wheel(c.dx, c.dy, down), c.taken ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED) << c.where;
        EXPECT_EQ(inventory->GetScrollRow(), c.taken ? 1 : before) << c.where;
        wheel(100, 100, up);
        ASSERT_EQ(inventory->GetScrollRow(), 0);
    }
    EXPECT_EQ(wheel(100, 100, up), UI_MESSAGE_CONSUMED) << "at the first row the turn is still taken";
    EXPECT_EQ(inventory->GetScrollRow(), 0);
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

// The equipment view: a slot is the open box round its corner, an empty slot's hint text shows
// under the pointer (slot 6 has none), the hint picture blinks over the slot the item under the
// pointer goes to, fading over 0.75 s and hidden until 1.5 s, and the load texts and gauge follow
// the worn weight against the fuel stat.
TEST_F(ItemPictures, EquipmentSlotsHintBlinkAndLoadFollowThePointerAndTheWeight)
{
    constexpr uint32_t kHeavyGun = 7001900;
    ITEM_INFO heavy = ItemDefinition(kHeavyGun, 0, 2, 0, "重型机枪");
    heavy.Weight = 450;
    g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&heavy), sizeof(heavy)));
    gear.Pilot().Record().TotalGearStat.FuelPart = 10; // carries 60 x 10 + 300 = 900 kg
    Put(1, kHeavyGun, 0, 2);
    Put(2, kItemArmour, 16, 100); // in the inventory; it is worn at place 5
    CItemWindow items;
    Open(items);
    const CEquipWindow* equip = items.GetEquipWindow();
    const POINT at = equip->GetPosition();
    const auto point = [&](int x, int y) { return MAKELPARAM(static_cast<WORD>(at.x + x), static_cast<WORD>(at.y + y)); };

    // The one-line tip the last mouse move left.
    const auto tipAt = [&](int x, int y)
    {
        TakeFaceCalls();
        items.HandleMessage(WM_MOUSEMOVE, 0, point(x, y));
        std::string tip;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IHudWindows::SetToolTipText") tip = call.args[2];
        return tip;
    };
    const struct
    {
        const char* where;
        int x, y;
        const char* tip;
    } edges[] = {
        {"left of slot 0", 11, 110, ""},
        {"slot 0's left column", 12, 110, "安装雷达的位置"},
        {"above slot 0", 20, 96, ""},
        {"slot 0's top row", 20, 97, "安装雷达的位置"},
        {"slot 0's far corner", 40, 125, "安装雷达的位置"},
        {"right of slot 0", 41, 110, ""},
        {"below slot 0", 20, 126, ""},
        {"slot 6", 265, 142, ""},
        {"slot 8", 265, 177, "安装其他附着系列装备(2)位置"},
    };
    for (const auto& edge : edges) EXPECT_EQ(tipAt(edge.x, edge.y), edge.tip) << edge.where;

    // The armour under the pointer in the inventory: the hint blinks on its place, 5.
    items.HandleMessage(WM_MOUSEMOVE, 0, MAKELPARAM(52 + 10, 241 + 31 + 10));
    ASSERT_EQ(equip->GetHint(), 5);
    struct FROZEN_CLOCK
    {
        FROZEN_CLOCK() { orv::FreezeClock(true); }
        ~FROZEN_CLOCK() { orv::FreezeClock(false); }
    } frozen;
    app.UpdateFrameTime();
    const uint32_t panel = ItemArgb(0x203040);
    const POINT hint{at.x + 12 + 15, at.y + 167 + 15};
    // Alpha after each frame of 0.25 s: the clock runs to 1.75, past the period, then restarts.
    const int alphas[] = {170, 85, 0, 0, 0, 0, 0, 255};
    uint32_t drawn[std::size(alphas)] = {};
    for (size_t tick = 0; tick < std::size(alphas); ++tick)
    {
        app.StepFrame(250);
        items.Tick();
        EXPECT_EQ(equip->HintAlpha(), alphas[tick]) << "tick " << tick + 1;
        Draw(items);
        drawn[tick] = scene.Pixel(hint.x, hint.y);
    }
    const auto red = [](uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
    EXPECT_GT(red(drawn[0]), red(drawn[1]) + 20) << "the hint fades";
    EXPECT_GT(red(drawn[1]), red(panel) + 20);
    EXPECT_TRUE(orv::test::RgbNear(drawn[3], panel)) << "hidden in the second half of its period";
    EXPECT_GT(red(drawn[7]), red(drawn[0])) << "whole again once the clock restarts";

    // 450 kg of 900, half the gauge; then the fuel stat of 0 carries 300 kg: 150 %, the full red gauge.
    const struct
    {
        int16_t fuel;
        const char* percent;
        const char* weights;
        int lit;       // the gauge's last lit pixel from its left
        uint32_t bar;  // its colour
    } loads[] = {{10, "装载量: 50%", "(450Kg/900Kg)", 51, 0x30A050}, {0, "装载量: 150%", "(450Kg/300Kg)", 101, 0xC03030}};
    for (const auto& load : loads)
    {
        gear.Pilot().Record().TotalGearStat.FuelPart = load.fuel;
        Draw(items);
        EXPECT_STREQ(equip->GetLoadText(0), load.percent);
        EXPECT_STREQ(equip->GetLoadText(1), load.weights);
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(at.x + 11 + load.lit, at.y + 206 + 5), ItemArgb(load.bar))) << load.percent;
        if (load.lit < 101)
        {
            EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(at.x + 11 + load.lit + 2, at.y + 206 + 5), ItemArgb(0x101010)))
                << "the gauge's unlit part";
        }
    }
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

// Damage numbers on the art: the first digit at the unit's screen x, 72 pixels above it, rising 60
// pixels a second and fading a tenth a step; critical digits are larger and yellow, a miss stands
// 20 pixels left of the unit, a unit behind the camera shows nothing, and a screen twice as wide
// draws the digits twice as large.
TEST_F(ItemPictures, DamageNumbersRiseFromTheirUnitFadeAndGrowWithTheScreen)
{
    CScene world;
    const auto unitAt = [&](uint16_t index, int x, int y, int z)
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        uint32_t low = 0, high = 0;
        auto* unit = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
        unit->m_nScreenX = x, unit->m_nScreenY = y, unit->m_nScreenZ = z;
        world.m_OtherGears[index] = unit;
    };
    unitAt(1, 300, 400, 1);
    unitAt(2, 600, 600, 1);
    unitAt(3, 300, 650, 1);
    unitAt(4, 800, 300, 0);
    CDamageNumberWindow numbers;
    numbers.SetGameData(&archive);
    numbers.InitDeviceObjects();
    numbers.RestoreDeviceObjects();
    numbers.AddDamage(1, 18, DAMAGE_STYLE_NORMAL);
    numbers.AddDamage(2, 8, DAMAGE_STYLE_CRITICAL);
    numbers.AddDamage(3, 0, DAMAGE_STYLE_MISS);
    numbers.AddDamage(4, 8, DAMAGE_STYLE_NORMAL);
    Draw(numbers);

    // The digit strips draw seven segments 3 pixels in from each glyph's left and 1 down: "1" only
    // its right-hand bars, "8" all of them.
    const uint32_t white = ItemArgb(0xFFFFFF), yellow = ItemArgb(0xFFE040), grey = ItemArgb(0xA0A0A0);
    const int top = 400 - 72;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(300 + 14, top + 4), white)) << "the 1's right bar";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(300 + 4, top + 4), kBlack)) << "nothing left of the 1's bar";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(318 + 8, top + 2), white)) << "the 8's top bar, one glyph on";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(318 + 8, top - 3), kBlack)) << "nothing above the number";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(600 + 10, 600 - 72 + 2), yellow)) << "the critical 8's top bar";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(600 + 10, 600 - 72 + 17), yellow)) << "its bottom bar, 19 high";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(300 - 20 + 2, 650 - 72 + 7), grey)) << "the miss";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(300 - 20 - 2, 650 - 72 + 7), kBlack)) << "left of the miss";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(800 + 8, 300 - 72 + 2), kBlack)) << "a unit behind the camera";

    // Five steps of 1/8 s: 37.5 pixels higher (cut to 290), at half strength.
    for (int frame = 0; frame < 5; ++frame) numbers.Tick(0.125f);
    ASSERT_EQ(numbers.GetNumbers().front().FadeStep, 5);
    Draw(numbers);
    const int risen = 290;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(318 + 8, risen + 2), ItemArgb(0x7F7F7F), 6)) << "the 8's top bar, half faded";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(318 + 8, top + 2), kBlack)) << "not where it was";

    // On a screen 2048 wide each glyph is 36 x 30 and the second starts 36 pixels on.
    app.SetScreen(2048, 768);
    CDamageNumberWindow wide;
    wide.SetGameData(&archive);
    wide.InitDeviceObjects();
    wide.RestoreDeviceObjects();
    unitAt(5, 100, 300, 1);
    wide.AddDamage(5, 18, DAMAGE_STYLE_NORMAL);
    Draw(wide);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(100 + 28, 300 - 72 + 8), white)) << "the 1's right bar, doubled";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(136 + 16, 300 - 72 + 3), white)) << "the 8's top bar, 36 pixels on";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(136 + 16, 300 - 72 + 28), white)) << "its bottom bar, 30 high";
    app.SetScreen(1024, 768);
    wide.DeleteDeviceObjects();
    numbers.DeleteDeviceObjects();
}

// A worn item dropped on the grid: the drop is taken only when its change goes out to the server;
// the drag ends either way.
TEST_F(ItemPictures, AWornItemDroppedOnTheGridIsTakenOnlyWhenItsChangeGoesOut)
{
    // The pilot's 25 defence holds 10 of the worn armour; the engine asks for 20.
    Put(1, kItemArmour, 16, 5);
    Put(2, kItemEngine, 17, 6);
    CItemWindow items;
    Open(items);
    const LPARAM cell = MAKELPARAM(52 + 10, 241 + 31 + 10);
    const size_t lines = Lines().size();

    items.PickUpItem(items.GetEquipSlot(5), nullptr);
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONUP, 0, cell), UI_MESSAGE_NOT_CONSUMED) << "the stats keep the armour on";
    EXPECT_EQ(items.GetPickedItem(), nullptr);
    EXPECT_EQ(Lines().size(), lines + 1);
    EXPECT_TRUE(Flush().empty());

    items.PickUpItem(items.GetEquipSlot(6), nullptr);
    EXPECT_EQ(items.HandleMessage(WM_LBUTTONUP, 0, cell), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(items.GetPickedItem(), nullptr);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_ITEM_CHANGE_WINDOW_POSITION), ItemLe(uint32_t{0x11223344}),
                                                ItemBytes(4, 0), ItemLe(uint64_t{2}), ItemLe(int32_t{6}), ItemBytes(4, 0),
                                                ItemLe(uint64_t{0}), ItemLe(int32_t{102}), ItemBytes(4, 0)})}));
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}

// The ground-target marker seen from where it should be read: the flat one from straight above, the
// facing one from the craft down the line to the point. A marker turned the wrong way is seen
// edge-on from there and leaves the screen black.
TEST_F(ItemPictures, TargetMarkerLiesFlatOrFacesTheCraft)
{
    CTimedItemWindow timed;
    timed.SetGameData(&archive);
    timed.InitDeviceObjects();
    timed.RestoreDeviceObjects();
    gear.m_vPos = D3DXVECTOR3(0.0f, 500.0f, -400.0f);
    const D3DXVECTOR3 point(0.0f, 0.0f, 0.0f);
    struct MarkerCase
    {
        const char* name;
        bool flat;
        D3DXVECTOR3 eye, up;
    };
    const MarkerCase cases[] = {
        {"flat, from above", true, {0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"facing, from the craft", false, gear.m_vPos, {0.0f, 1.0f, 0.0f}},
    };
    D3DXMATRIX projection, view;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3.0f, 1024.0f / 768.0f, 1.0f, 2000.0f);
    for (const MarkerCase& c : cases)
    {
        if (c.flat)
            timed.SetMarkerFlat(point);
        else
            timed.SetMarkerFacing(point);
        D3DXMatrixLookAtLH(&view, &c.eye, &point, &c.up);
        scene.Draw(
            [&] {
                scene.device->SetTransform(D3DTS_PROJECTION, &projection);
                scene.device->SetTransform(D3DTS_VIEW, &view);
                timed.RenderMarker();
            },
            kBlack);
        EXPECT_EQ(scene.CountNear(512 - 20, 384 - 20, 40, 40, 0x000000, 2), 0) << c.name << ": the marker covers the middle";
    }
    timed.InvalidateDeviceObjects();
    timed.DeleteDeviceObjects();
}

TEST_F(ItemPictures, ChannelWindowHighlightsTheClickedChannel)
{
    CChannelWindow channels;
    channels.SetGameData(&archive);
    channels.InitDeviceObjects();
    channels.RestoreDeviceObjects();
    channels.BeginChannelList(3001, 0);
    for (uint16_t number : {1, 2, 3, 4, 5, 6, 7})
        channels.AddChannel(ItemCat({ItemLe(number), ItemBytes(2, 0), ItemLe(int32_t{number * 10})}));
    channels.EndChannelList();
    const POINT c = channels.GetCorner();
    ASSERT_EQ(c.x, (1024 - 233) / 2);
    channels.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(c.x + 60, c.y + 71 + 17 * 2 + 5));
    channels.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(c.x + 180, c.y + 170));
    Draw(channels);

    const uint32_t back = ItemArgb(0x203040);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(c.x + 20, c.y + 150), back)) << "the list's panel";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(c.x + 100, c.y + 10), ItemArgb(0x405870))) << "the title";
    EXPECT_TRUE(scene.DrawnOver(c.x + 32, c.y + 71, c.x + 120, c.y + 71 + 12, back)) << "the first channel's number";
    EXPECT_TRUE(scene.DrawnOver(c.x + 142, c.y + 71, c.x + 170, c.y + 71 + 12, back)) << "its crowding";
    const uint32_t highlight = scene.Pixel(c.x + 180, c.y + 71 + 17 * 2 + 14);
    EXPECT_GT(highlight & 0xFF, 0x80u) << "the clicked row is highlighted";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(c.x + 180, c.y + 71 + 17 * 4 + 14), back)) << "the others are not";
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(c.x + 180, c.y + 168), back)) << "the OK button lit under the pointer";
    channels.InvalidateDeviceObjects();
    channels.DeleteDeviceObjects();
}
TEST_F(ItemPictures, ItemInformationShowsTheWeaponOverTheInventory)
{
    const std::filesystem::path tex = std::filesystem::path(cache.ContentPath("x")).parent_path();
    std::string error;
    ASSERT_TRUE(uiart::WriteBigItemPictures(tex.string(), error)) << error;
    CItem& gun = Put(2, kItemGun, 0, 100);
    Put(3, kItemArmour, 16, 101);
    CItemWindow items;
    Open(items);
    Draw(items);
    const int left = 80, top = 300;
    CItemInfoWindow info(nullptr);
    info.SetImageArchive(&archive);
    info.InitDeviceObjects();
    info.RestoreDeviceObjects();
    info.SetItemInfo(&gun, left, top);
    ASSERT_EQ(info.IsVisible(), 1);
    ASSERT_EQ(info.HasBigIcon(), 1) << "the weapon's picture from bigitem.tex";
    int width = 0, height = 0;
    info.GetSize(width, height);
    const int textTop = top + 70;
    const int half = (info.GetWidth() + 12) / 2;
    const uint32_t besideBefore = scene.Pixel(left + width + 6, top + 40);

    scene.Draw([&] {
        items.Render();
        info.Render();
    }, kBlack);

    // The frame pieces are slightly see-through: their colours are compared loosely.
    const uint32_t edge = ItemArgb(0x7090B0), fill = ItemArgb(0x101820);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 1, top + 1), edge, 40)) << "the frame's corner where it was set";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + width - 2, top + height - 2), edge, 40)) << "the frame's far corner";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 20, top + height - 12), fill, 12)) << "the box's fill below the lines";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + half - 42 + 5, top + 15 + 5), ItemArgb(0x506070))) << "the big picture";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + half, top + 15 + 24), ItemArgb(0xF0F0F0))) << "its barrel";
    EXPECT_TRUE(scene.DrawnOver(left + half - 20, textTop + 10, left + half + 20, textTop + 22, fill)) << "the title";
    for (int line = 1; line < info.GetLineCount(); ++line)
        EXPECT_TRUE(scene.DrawnOver(left + 5, textTop + 20 + 14 * line, left + 60, textTop + 20 + 14 * line + 11, fill))
            << "line " << line << ": " << info.GetLine(line);
    EXPECT_EQ(scene.Pixel(left + width + 6, top + 40), besideBefore) << "the inventory beside the box is untouched";

    // Hidden, the inventory shows through again.
    info.SetItemInfo(nullptr, 0, 0);
    scene.Draw([&] {
        items.Render();
        info.Render();
    }, kBlack);
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(left + 20, top + height - 12), fill)) << "hidden";
    info.InvalidateDeviceObjects();
    info.DeleteDeviceObjects();
    items.InvalidateDeviceObjects();
    items.DeleteDeviceObjects();
}
// The icons of "item.tex" by their image number's name: the entry itself, else the fallback entry,
// else nothing; each drawn by its own SetIcon and Render at its corner and scale.
TEST_F(ItemPictures, IconCacheFindsTheIconOrItsFallbackOrNothing)
{
    const std::filesystem::path tex = std::filesystem::path(cache.ContentPath("x")).parent_path();
    const auto solid = [](uint8_t r, uint8_t g, uint8_t b)
    {
        orv::test::BmpSpec bmp;
        bmp.width = 32;
        bmp.height = -32;
        std::vector<uint8_t> row;
        for (int x = 0; x < 32; ++x) row.insert(row.end(), {b, g, r});
        bmp.fileRows.assign(32, row);
        return orv::test::writeBmp(bmp);
    };
    const orvpack::ArchiveEntry card{"07003000", solid(0xC0, 0x20, 0x20)}, fallback{"07900270", solid(0x60, 0x60, 0x60)};
    const uint32_t red = 0xFFC02020, grey = 0xFF606060;
    const auto drawIcon = [](CItemIconCache& icons, const char* name, int x, int y, float scale)
    {
        icons.SetIcon(name, x, y, scale);
        icons.Render();
    };
    std::string error;
    for (const bool withFallback : {true, false})
    {
        ASSERT_TRUE(orvpack::WriteArchive((tex / "item.tex").string(),
                                          withFallback ? std::vector{card, fallback} : std::vector{card}, {}, error))
            << error;
        CItemIconCache icons;
        ASSERT_EQ(icons.InitDeviceObjects(), S_OK);
        icons.RestoreDeviceObjects();
        scene.Draw(
            [&]
            {
                drawIcon(icons, "07003000", 100, 100, 1.0f);
                drawIcon(icons, "01234567", 200, 100, 1.0f);
                drawIcon(icons, "07003000", 300, 100, 0.5f);
            },
            kBlack);
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(110, 110), red)) << "its own icon";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(210, 110), withFallback ? grey : kBlack)) << "an unknown number";
        EXPECT_EQ(icons.GetImage("01234567") != nullptr, withFallback);
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(305, 105), red)) << "half size";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(325, 125), kBlack)) << "half size";
        icons.DeleteDeviceObjects();
    }
}
// A lost device takes the channel list's and the icon cache's pictures and fonts, their children;
// the reset brings back the same picture.
TEST_F(ItemPictures, ChannelWindowAndIconsDrawTheSameAfterALostDevice)
{
    const std::filesystem::path tex = std::filesystem::path(cache.ContentPath("x")).parent_path();
    orv::test::BmpSpec bmp;
    bmp.width = 8;
    bmp.height = -8;
    bmp.fileRows.assign(8, std::vector<uint8_t>(8 * 3, 0xC0));
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive((tex / "item.tex").string(), {{"07003000", orv::test::writeBmp(bmp)}},
                                      {}, error))
        << error;
    CItemIconCache icons;
    icons.SetIcon("07003000", 100, 100, 1.0f);
    CChannelWindow channels;
    channels.SetGameData(&archive);
    const struct
    {
        const char* name;
        CSceneNode* node;
    } cases[] = {{"channel list", &channels}, {"icons", &icons}};
    for (const auto& [name, node] : cases)
    {
        node->InitDeviceObjects();
        node->RestoreDeviceObjects();
        EXPECT_TRUE(scene.DrawsTheSameAfterALostDevice(*node)) << name;
        node->InvalidateDeviceObjects();
        node->DeleteDeviceObjects();
    }
}
} // namespace
