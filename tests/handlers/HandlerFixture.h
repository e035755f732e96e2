#pragma once
// An application made for calling handlers with bodies built in the test: what they tell the
// player (lines and boxes), what they ask of the windows (fakes) and the debug lines they write.

#include "OwnPilot.h"
#include "app/ClientTestSupport.h"
#include "data/Item.h"
#include "handlers/DispatchCalls.h"
#include "handlers/HandlerGroup.h"
#include "handlers/Reports.h"
#include "interface/MessageBoxManager.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "support/FakeWindows.h"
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

// A warehouse page that keeps the items it is given, as the warehouse window does.
class CItemKeepingWarehouse : public CFakeWarehouseWindow
{
public:
    void InsertItem(std::unique_ptr<CItem> item) override { items.push_back(std::move(item)); }
    std::unique_ptr<CItem> RemoveItem(uint64_t uniqueNumber) override
    {
        for (auto item = items.begin(); item != items.end(); ++item)
            if ((*item)->UniqueNumber == uniqueNumber)
            {
                std::unique_ptr<CItem> removed = std::move(*item);
                items.erase(item);
                return removed;
            }
        return nullptr;
    }
    CItem* FindItem(uint64_t uniqueNumber) override
    {
        for (const auto& item : items)
            if (item->UniqueNumber == uniqueNumber) return item.get();
        return nullptr;
    }
    bool HasItemNumber(uint32_t itemNumber) const override
    {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item->ItemNum == itemNumber; });
    }
    std::vector<std::unique_ptr<CItem>> items;
};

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
        windows = std::make_unique<CFakeWindows>();
        windows->hud.messageBoxesFace = &boxes;
        windows->shops.bazaarWindowFace = nullptr; // no personal shop is open
        SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1); // the chat window's word until "/拒绝交易"
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", -1);  // no building is open
    }
    void TearDown() override
    {
        orv::SetReportHook({});
        orv::SetDebugLineHook({});
        windows.reset();
        ownGear.reset();
        app->Cleanup3DEnvironment();
        app.reset();
    }
    // What the handlers asked of the windows since the last take, oldest first.
    std::vector<std::string> TakeCallNames()
    {
        std::vector<std::string> names;
        for (FACE_CALL& call : TakeAllCalls()) names.push_back(std::move(call.name));
        return names;
    }
    // Each call as "IFace::Method(a, b)".
    std::vector<std::string> TakeCallTexts()
    {
        std::vector<std::string> texts;
        for (const FACE_CALL& call : TakeAllCalls())
        {
            std::string text = call.name;
            for (size_t i = 0; i < call.args.size(); ++i) text += (i == 0 ? "(" : ", ") + call.args[i];
            texts.push_back(call.args.empty() ? text : text + ")");
        }
        return texts;
    }
    // The calls but the chat window's lines, which the reports show.
    std::vector<FACE_CALL> TakeAllCalls()
    {
        PullCalls();
        std::vector<FACE_CALL> calls = std::exchange(seenCalls, {});
        std::erase_if(calls, [](const FACE_CALL& call) { return call.name == "IChatWindow::AddLine"; });
        return calls;
    }
    // The calls of that name only; the others stay to be taken.
    std::vector<FACE_CALL> TakeCalls(std::string_view name)
    {
        PullCalls();
        std::vector<FACE_CALL> taken;
        std::erase_if(seenCalls,
                      [&](FACE_CALL& call)
                      {
                          if (call.name != name) return false;
                          taken.push_back(std::move(call));
                          return true;
                      });
        return taken;
    }
    // The game main answers that the name, as it is spelt here, is on the reject list.
    static void RejectName(const std::string& name)
    {
        SetFaceAnswer("ISocialWindows::IsRejectedName(" + name + ")", true);
    }
    // The texts of the lines the chat window was given.
    std::vector<std::string> TakeChatTexts()
    {
        std::vector<std::string> texts;
        for (FACE_CALL& call : TakeCalls("IChatWindow::AddLine")) texts.push_back(std::move(call.args[1]));
        return texts;
    }
    void PullCalls()
    {
        for (FACE_CALL& call : TakeFaceCalls()) seenCalls.push_back(std::move(call));
    }
    std::vector<SEEN_REPORT> TakeReports() { return std::exchange(reports, {}); }

    ClientEnvironment environment;
    std::unique_ptr<CTestApplication> app;
    std::unique_ptr<CMyGear> ownGear;
    std::unique_ptr<CFakeWindows> windows; // bound after the application is made
    CMessageBoxManager boxes;              // the boxes the handlers open, as the game main has them
    std::vector<FACE_CALL> seenCalls;
    std::vector<SEEN_REPORT> reports;
    std::vector<std::string> debugLines;
};
