/*
 * Pins the results of free helper functions that turn unit kinds, item numbers, rectangles, times
 * and vectors into numbers. Most checks pass literal input and compare the result directly. The
 * model scale test first loads an item record through the info cache fixture, and the cursor test
 * creates a real window and moves the system cursor. Random helpers are checked by range over many
 * draws instead of by exact values.
 */
#include "data/GameRuleTables.h"
#include "data/RuleHelpers.h"
#include "platform/Cursor.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "platform/Types.h"
#include "platform/Window.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(RuleHelpers, GearTypesAndModels)
{
    struct Case
    {
        uint16_t unitKind;
        int index;
        int32_t effect, a, b, c, d, kindValue;
    };
    // Kind 0 in the last row shares index 0 with kind 0x0001, but its effect and numbers A to C
    // are 0, so the index alone does not tell whether a kind is known.
    for (const Case& c : {Case{0x0001, 0, 1100074, 7001230, 6351600, 6332800, 7001950, 1},
                          Case{0x0020, 1, 1100076, 7002580, 6357000, 6336000, 7001950, 0},
                          Case{0x0100, 2, 1100077, 7002590, 6353100, 6333400, 7000050, 21},
                          Case{0x1000, 3, 1100075, 7002570, 6350500, 6332400, 7001950, 31},
                          Case{0x0000, 0, 0, 0, 0, 0, 7001950, 0}})
    {
        SCOPED_TRACE(c.unitKind);
        EXPECT_EQ(GetGearTypeIndex(c.unitKind), c.index);
        EXPECT_EQ(GetGearBodyEffect(c.unitKind), c.effect);
        EXPECT_EQ(GetGearNumberA(c.unitKind), c.a);
        EXPECT_EQ(GetGearNumberB(c.unitKind), c.b);
        EXPECT_EQ(GetGearNumberC(c.unitKind), c.c);
        EXPECT_EQ(GetGearNumberD(c.unitKind), c.d);
        EXPECT_EQ(GetGearKindValue(c.unitKind), c.kindValue);
    }
    // The index starts at -1 so that a write shows. 0x0400 sits in the same hex digit as 0x0100
    // and gets the same index, 2.
    int index = -1;
    const GEAR_STAT_RECORD* record = FindGearStatRecord(0x0400, &index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(record->Stats[5], 1);
    EXPECT_EQ(FindGearStatRecord(0, &index), nullptr);

    // With the flag true the number is 20000000 plus 100 times the third argument: 104 gives
    // 20010400. Out of range, 50 gives the number of 0 and 200 the number of 100.
    EXPECT_EQ(GetUnitObjectNumber(0, 0, 3, true), 20000300);
    EXPECT_EQ(GetUnitObjectNumber(0, 0, 104, true), 20010400);
    EXPECT_EQ(GetUnitObjectNumber(0, 0, 50, true), 20000000);
    EXPECT_EQ(GetUnitObjectNumber(0, 0, 200, true), 20010000);
    EXPECT_EQ(GetUnitObjectNumber(1, 8000001, 0x10, false), 60 * 200000 + 1);
    EXPECT_EQ(GetUnitObjectNumber(3, 0, 0x10, false), (11 + 65 * 2000) * 100);
    EXPECT_EQ(GetUnitObjectNumber(3, 0, 0, false), 0);
    EXPECT_FLOAT_EQ(GetPilotModelHeight(20000200), 16.215f);
    EXPECT_FLOAT_EQ(GetPilotModelHeight(12345), 0);
    EXPECT_FLOAT_EQ(GetPilotMoveSpeed(), 42.0f);
}

TEST(RuleHelpers, ModelScaleUsesTheItemImage)
{
    CInfoCacheFixture f;
    ITEM_INFO item = MakeItemInfo(7001, 0, "gun");
    item.ImageNum = 8290800;
    COmiWriter writer;
    writer.AddBlock(OMI_ITEM_INFO, std::vector{item});
    f.Load(writer);
    // Here the flag halves the scale, 17 to 8.5. Only item 7001 is loaded, yet 8410100 still
    // resolves to 12; 9999 ends at 7.087.
    EXPECT_FLOAT_EQ(GetUnitModelScale(7001, false), 17);
    EXPECT_FLOAT_EQ(GetUnitModelScale(7001, true), 8.5f);
    EXPECT_FLOAT_EQ(GetUnitModelScale(8410100, true), 12);
    EXPECT_FLOAT_EQ(GetUnitModelScale(9999, false), 7.087f);
}

TEST(RuleHelpers, SmallNumberHelpers)
{
    // Both pairs of edges are reversed, so both are swapped and the result is 3; a second call
    // finds nothing to swap.
    RECT rect{10, 20, 5, 8};
    EXPECT_EQ(NormalizeRect(rect), 3);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 20);
    EXPECT_EQ(NormalizeRect(rect), 0);
    EXPECT_EQ(GetButtonIndexForType(2), 1);
    EXPECT_EQ(GetButtonIndexForType(10), 0);
    EXPECT_EQ(GetTableIndex(true, 1), 102);
    EXPECT_EQ(GetTableIndex2(false, 1), 102);
    // 290 + 30 would be 320 and is held at 300.
    EXPECT_EQ(CapPlus30(290, true), 300);
    EXPECT_EQ(CapPlus30(290, false), 290);
    // The craft family's engine effect and attachment; mixed bits take the first family.
    EXPECT_EQ(GetUnitEngineEffectNumber(0x0002), 6351600);
    EXPECT_EQ(GetUnitAttachmentNumber(0x0F10), 6336000);
    EXPECT_EQ(GetUnitAttachmentNumber(0x8000), 6332400);
    EXPECT_EQ(GetUnitEngineEffectNumber(0), 0);
    // Digits are cut toward zero: -2.789 becomes -2.7, where rounding down would give -2.8.
    EXPECT_DOUBLE_EQ(TruncateDecimals(3.14159, 2), 3.14);
    EXPECT_DOUBLE_EQ(TruncateDecimals(-2.789, 1), -2.7);
    // The extra millionth matters: 2.675 itself is stored slightly below the half and could round
    // to 2.67.
    EXPECT_DOUBLE_EQ(RoundToHundredths(2.675001), 2.68);
    // Both results fit 1000 * ln(x / 50) with the fraction cut: ln 2 is 0.6931, hence 693.
    EXPECT_EQ(CalcLogScale(50), 0);
    EXPECT_EQ(CalcLogScale(100), 693);

    std::srand(7);
    // The larger bound may come first. A gap of 0.5 returns the lower bound exactly.
    EXPECT_FLOAT_EQ(RandomBetween(3, 3), 3);
    EXPECT_FLOAT_EQ(RandomBetween(5, 4.5f), 4.5f);
    for (int i = 0; i < 200; ++i)
    {
        float value = RandomBetween(10, 2);
        EXPECT_GE(value, 2);
        EXPECT_LT(value, 10);
        D3DVECTOR near{};
        RandomPointNear(near, D3DVECTOR{100, 5, -100}, 3);
        EXPECT_LE(std::abs(near.x - 100), 10);
        EXPECT_LE(std::abs(near.z + 100), 10);
        EXPECT_EQ(near.x, std::trunc(near.x));
        EXPECT_FLOAT_EQ(near.y, 5);
    }

    struct Fade
    {
        float time;
        int mode;
        uint32_t alpha;
    };
    // Mode 0 is full at 1 and half gone at 2.5; mode 1 passes half at 0.25 and again at 1.75. Mode
    // 2 rises and mode 3 falls, both at half at time 1. Half of 255 is 127.5, cut to 127. The
    // colour bits stay white throughout.
    for (const Fade& f : {Fade{0, 0, 0}, Fade{1, 0, 255}, Fade{0.5f, 0, 127}, Fade{2.5f, 0, 127},
                          Fade{0.25f, 1, 127}, Fade{1, 1, 255}, Fade{1.75f, 1, 127}, Fade{3, 1, 0},
                          Fade{1, 2, 127}, Fade{5, 2, 255}, Fade{1, 3, 127}, Fade{5, 3, 0}})
        EXPECT_EQ(CalcFadeAlpha(f.time, f.mode, 2, 1), (f.alpha << 24) | 0xFFFFFFu)
            << f.time << " mode " << f.mode;
}

TEST(RuleHelpers, VectorHelpers)
{
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    EXPECT_FLOAT_EQ(AngleBetweenVectors(x, y), D3DX_PI / 2);
    // The literal is stored as the next float above 1. acos yields NaN outside -1 to 1, so the
    // cosine must be held in that range.
    EXPECT_FLOAT_EQ(AngleBetweenVectors(x, D3DXVECTOR3(1.0000001f, 0, 0)), 0);
    EXPECT_FLOAT_EQ(AngleBetweenVectors(x, D3DXVECTOR3(-1.0000001f, 0, 0)), D3DX_PI) << "not a NaN";

    // Looking along z, the side axis is -x; a quarter turn takes up to -z.
    D3DXVECTOR3 turned;
    RotateAboutSideAxis(turned, D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(0, 2, 0), D3DX_PI / 2);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 0, 1e-6);
    EXPECT_NEAR(turned.z, -1, 1e-6);
    RotateAboutSideAxis(turned, D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 2, 0), 0);
    EXPECT_NEAR(turned.y, 1, 1e-6) << "normalised";

    D3DXVECTOR3 out;
    // The dot product with the normal is -1. With true it is negated: (1, -1) plus twice 1 along y
    // gives (1, 1). With false it stays -1 and gives (1, -3). Both are then scaled to length 1.
    EXPECT_FLOAT_EQ(ReflectVector(out, D3DXVECTOR3(1, -1, 0), y, true), 1);
    EXPECT_NEAR(out.x, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(ReflectVector(out, D3DXVECTOR3(1, -1, 0), y, false), -1);
    EXPECT_NEAR(out.x, 1 / std::sqrt(10.0f), 1e-6);
    EXPECT_NEAR(out.y, -3 / std::sqrt(10.0f), 1e-6);
}

TEST(RuleHelpers, CursorInClient)
{
    // Holds only while the process has no main window, which is why the test destroys its own at
    // the end.
    EXPECT_FALSE(IsCursorInClient()) << "no window";
    orv::MainWindowDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.openGl = false;
    desc.wndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    HWND window = orv::CreateMainWindow(desc);
    ASSERT_NE(window, nullptr);
    RECT screen{};
    ASSERT_TRUE(GetWindowRect(window, &screen));
    // Client positions, added below to the window's corner; this needs a client area starting at
    // that corner, without border or title. The right and bottom edges are exclusive: 319 is
    // inside, 320 is not.
    const std::pair<POINT, bool> cases[] = {
        {{10, 10}, true},    {{0, 0}, true},      {{319, 239}, true},
        {{320, 100}, false}, {{100, 240}, false}, {{-1, 5}, false},
    };
    for (const auto& [client, inside] : cases)
    {
        SetCursorPos(screen.left + client.x, screen.top + client.y);
        EXPECT_EQ(IsCursorInClient(), inside) << client.x << "," << client.y;
    }
    DestroyWindow(window);
}
