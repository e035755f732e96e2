/*
 * Sets LANG to one locale after another and checks which layout handle GetKeyboardLayout derives
 * from it.
 */
#include "platform/KeyboardLayout.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

TEST(KeyboardLayout, FollowsTheDesktopLanguage)
{
    struct Case
    {
        const char* lang;
        HKL layout;
    };
    // Both words of the handle repeat the language id. German and a missing LANG both give US
    // English, 0x0409.
    const Case cases[] = {
        {"zh_CN.UTF-8", 0x08040804}, {"zh_TW.UTF-8", 0x04040404}, {"zh_HK.UTF-8", 0x0C040C04},
        {"zh", 0x08040804},          {"ja_JP.UTF-8", 0x04110411}, {"ko_KR.UTF-8", 0x04120412},
        {"en_GB.UTF-8", 0x08090809}, {"de_DE.UTF-8", 0x04090409}, {nullptr, 0x04090409},
    };
    const ScopedEnv noLanguageList("LANGUAGE", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lang ? c.lang : "no LANG");
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(GetKeyboardLayout(0), c.layout);
    }
}
