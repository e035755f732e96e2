#pragma once
// An application made for calling handlers with bodies built in the test: what they tell the
// player (lines and boxes), the neighbour operations they note and the debug lines they write.

#include "app/ClientTestSupport.h"
#include "core/ByteReader.h"
#include "handlers/DispatchCalls.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerCalls.h"
#include "handlers/Reports.h"
#include "OwnPilot.h"
#include "platform/DebugOut.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SEEN_REPORT
{
    ReportKind kind;
    uint32_t value;
    std::string text;
    bool operator==(const SEEN_REPORT&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SEEN_REPORT& report)
{
    return out << static_cast<int>(report.kind) << '/' << std::hex << report.value << std::dec << " \""
               << report.text << '"';
}

// A message handler of any group as one value, for tables of handlers and their bodies.
using HandlerMethod = void (*)(CServerHandlers& handlers, MessageBody body);
template <auto Method>
void Handle(CServerHandlers& handlers, MessageBody body)
{
    (dispatch::GroupFor<Method>(handlers).*Method)(body);
}

inline SEEN_REPORT Line(std::string text, uint32_t colour = COLOR_ERROR_LINE)
{
    return {ReportKind::Line, colour, std::move(text)};
}

// Whether the names (of calls, of lines) hold that one.
inline bool Has(const std::vector<std::string>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class HandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<CTestApplication>();
        ASSERT_EQ(app->Create(), S_OK);
        if (!g_pMyGear) ownGear = std::make_unique<CMyGear>();
        orv::SetReportHook([this](ReportKind kind, uint32_t value, std::string_view text)
                           { reports.push_back({kind, value, std::string(text)}); });
        orv::SetDebugLineHook([this](std::string_view line) { debugLines.emplace_back(line); });
        TakeHandlerCalls();
        g_ItemWindows = CItemWindows{};
    }
    void TearDown() override
    {
        orv::SetReportHook({});
        orv::SetDebugLineHook({});
        g_ItemWindows = CItemWindows{};
        ownGear.reset();
        app->Cleanup3DEnvironment();
        app.reset();
    }
    std::vector<std::string> TakeCallNames()
    {
        std::vector<std::string> names;
        for (const HANDLER_CALL& call : TakeHandlerCalls()) names.push_back(call.handler);
        return names;
    }
    std::vector<SEEN_REPORT> TakeReports() { return std::exchange(reports, {}); }

    ClientEnvironment environment;
    std::unique_ptr<CTestApplication> app;
    std::unique_ptr<CMyGear> ownGear;
    std::vector<SEEN_REPORT> reports;
    std::vector<std::string> debugLines;
};
