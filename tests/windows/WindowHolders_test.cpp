#include "platform/DebugOut.h"
#include "windows/account/AccountWindows.h"
#include "windows/character/CharacterWindows.h"
#include "windows/trade/TradeWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A holder claims its pointer (after its face, where it binds one): a second holder made while
// the first lives must not take the family's windows from it.
template <class Holder>
class WindowHolderClaim : public testing::Test
{
};
using ClaimingHolders = testing::Types<CAccountWindows, CCharacterWindows, CTradeWindows>;
TYPED_TEST_SUITE(WindowHolderClaim, ClaimingHolders);

TYPED_TEST(WindowHolderClaim, ASecondHolderIsRefusedWithOneLineAndTheFirstStaysBound)
{
    ASSERT_EQ(TypeParam::Bound(), nullptr);
    std::vector<std::string> lines;
    {
        TypeParam first;
        orv::SetDebugLineHook([&lines](std::string_view line) { lines.emplace_back(line); });
        {
            TypeParam second;
            EXPECT_EQ(TypeParam::Bound(), &first);
        }
        orv::SetDebugLineHook({});
        EXPECT_EQ(TypeParam::Bound(), &first) << "the refused holder's end leaves the first bound";
    }
    EXPECT_EQ(TypeParam::Bound(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a second"), std::string::npos) << lines[0];
}

} // namespace
