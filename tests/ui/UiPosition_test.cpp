// The screen's scale against a layout size.
#include "ui/UiPosition.h"

#include "support/FakeAppServices.h"

#include <gtest/gtest.h>

// ScaleToScreen replaces both arguments with screen size over layout size, here 1024 / 512 = 2 and
// 768 / 384 = 2. When their product is zero or negative, as for -2 and 3, it leaves both as they
// were.
TEST(UiPosition, ScaleToScreenDividesTheScreenByAPositiveArea)
{
    CFakeAppServices app;
    app.SetScreen(1024, 768);
    const struct
    {
        float x, y, scaledX, scaledY;
    } cases[] = {
        {1024, 768, 1, 1},   {512, 384, 2, 2},   {2048, 256, 0.5f, 3},
        {-2, -4, -512, -192}, // both negative: the product is positive
        {0, 5, 0, 5},        {-2, 3, -2, 3},     {4, 0, 4, 0},
    };
    for (const auto& c : cases)
    {
        float x = c.x, y = c.y;
        ScaleToScreen(x, y);
        EXPECT_FLOAT_EQ(x, c.scaledX) << c.x << " x " << c.y;
        EXPECT_FLOAT_EQ(y, c.scaledY) << c.x << " x " << c.y;
    }
}
