#pragma once
// The running client without a server: the launcher line names silent ports on the loopback,
// which take the connections and never answer, and the test acts from inside the frame one step
// per frame.

#include "ClientTestSupport.h"

#include "engine/MapObject.h"
#include "engine/TerrainFiles.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ClientSteps : public testing::Test
{
protected:
    using Step = std::function<void(CTestApplication&)>;

    void SetUp() override
    {
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view, UINT)
            {
                boxes.emplace_back(text);
                return IDOK;
            });
    }
    void TearDown() override
    {
        orv::FreezeClock(false);
        orv::SetMessageBoxHook({});
    }

    // Runs step i after the frame update of frame i + 1, then closes the window. A step that
    // freezes the clock must move it for the next frame to run.
    void RunSteps(std::vector<Step> steps)
    {
        auto app = std::make_unique<CTestApplication>();
        size_t next = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        app->onFrame = [&](CTestApplication& self)
        {
            if (std::chrono::steady_clock::now() > deadline)
                PostMessage(self.GetWindow(), WM_CLOSE, 0, 0); // a step that stopped the frames
            else if (next < steps.size())
                steps[next++](self);
            else if (next++ == steps.size())
                PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
        };
        ASSERT_EQ(app->Create(), S_OK);
        EXPECT_EQ(app->Run(), 0);
        EXPECT_GT(next, steps.size()) << "the client closed before its last step";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }

    ClientEnvironment environment;
    std::vector<std::string> boxes;
};

// A map object with nothing to draw (an event twin without static data), put into the scene's
// visible list: once it has gone, the scene has derived its map-object lists again.
class StaleVisibleObject
{
public:
    StaleVisibleObject() : m_Object(TwinRecord()) {}
    ~StaleVisibleObject()
    {
        if (g_pScene) std::erase(g_pScene->m_VisibleObjects, &m_Object);
    }
    StaleVisibleObject(const StaleVisibleObject&) = delete;
    StaleVisibleObject& operator=(const StaleVisibleObject&) = delete;
    void Put() { g_pScene->m_VisibleObjects = {&m_Object}; }
    bool Gone() const { return g_pScene->m_VisibleObjects.empty(); }

private:
    static MAP_OBJECT_RECORD TwinRecord()
    {
        MAP_OBJECT_RECORD record{};
        record.ObjectNum = MAP_OBJECT_TWIN_BASE + 1;
        return record;
    }
    CMapObject m_Object;
};
