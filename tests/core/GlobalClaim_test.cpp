/*
 * Tests the pair of functions that bind a global pointer to its first claimant and let only that
 * holder clear it. Each table case starts a local pointer from a given holder, makes one call and
 * compares what is held afterwards. A refused claim must also write one debug line with the
 * global's name, which a hook collects. Both tests end with a derived object whose base part lies
 * at a different address.
 */
#include "core/GlobalClaim.h"

#include "platform/DebugOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct ClaimedBase
{
    virtual ~ClaimedBase() = default;
    int pad = 0;
};
struct ClaimedOther
{
    virtual ~ClaimedOther() = default;
};
// Another base first, so that the held base part sits at another address than the object: the
// claim and the release must compare converted pointers, as a derived scene does for its map scene.
struct ClaimedBoth : ClaimedOther, ClaimedBase
{
};

// Collects debug lines for as long as it lives. The hook holds a pointer to this object, so the
// destructor has to remove it before the lines are gone.
struct ClaimDebugLines
{
    ClaimDebugLines()
    {
        orv::SetDebugLineHook([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~ClaimDebugLines() { orv::SetDebugLineHook({}); }
    std::vector<std::string> lines;
};

TEST(GlobalClaim, TheFirstHolderKeepsTheGlobalAndASecondIsRefusedWithOneLine)
{
    ClaimedBase first, second;
    ClaimedBoth both;
    ClaimedBase* const none = nullptr;
    struct Case
    {
        const char* name;
        ClaimedBase* held;
        ClaimedBase* claimant;
        bool claimed;
        ClaimedBase* after;
    };
    const Case cases[] = {
        {"a free global is claimed", none, &first, true, &first},
        {"the holder claims again", &first, &first, true, &first},
        {"a second instance is refused", &first, &second, false, &first},
        {"a derived instance claims through its base", none, &both, true, &both},
        {"a derived holder refuses another", &both, &first, false, &both},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the expected single line cannot come from an earlier one.
        ClaimDebugLines debug;
        ClaimedBase* global = c.held;
        EXPECT_EQ(ClaimGlobal(global, c.claimant, "g_pTestGlobal"), c.claimed);
        EXPECT_EQ(global, c.after);
        if (c.claimed)
            EXPECT_TRUE(debug.lines.empty());
        else
        {
            ASSERT_EQ(debug.lines.size(), 1u);
            EXPECT_NE(debug.lines[0].find("g_pTestGlobal"), std::string::npos) << debug.lines[0];
        }
    }

    ClaimedBase* global = nullptr;
    ASSERT_TRUE(ClaimGlobal(global, &both, "g_pTestGlobal"));
    EXPECT_EQ(global, static_cast<ClaimedBase*>(&both));
    // Confirms that the two addresses really differ; otherwise the derived cases would prove
    // nothing about the conversion.
    EXPECT_NE(static_cast<void*>(global), static_cast<void*>(&both));
}

TEST(GlobalClaim, OnlyTheHolderReleases)
{
    ClaimedBase first, second;
    ClaimedBoth both;
    ClaimedBase* const none = nullptr;
    struct Case
    {
        const char* name;
        ClaimedBase* held;
        ClaimedBase* releaser;
        ClaimedBase* after;
    };
    const Case cases[] = {
        {"the holder releases", &first, &first, none},
        {"a refused instance leaves the holder bound", &first, &second, &first},
        {"nothing held stays free", none, &second, none},
        {"a derived holder releases through its base", &both, &both, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A copy, so that clearing it leaves the table's holder as it was.
        ClaimedBase* global = c.held;
        ReleaseGlobal(global, c.releaser);
        EXPECT_EQ(global, c.after);
    }

    ClaimedBase* global = nullptr;
    // Claim and release both receive the derived pointer here. Comparing the object's own address
    // with the held base pointer would find no match and leave the global bound.
    ClaimGlobal(global, &both, "g_pTestGlobal");
    ReleaseGlobal(global, &both);
    EXPECT_EQ(global, nullptr) << "the released pointer is the claimed one, not the object's address";
}

} // namespace
