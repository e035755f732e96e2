#pragma once
// An application object that only gives the windows their frame device and screen size, which
// their fonts, pictures and layout read.

#include "app/ClientApplication.h"
#include "platform/Clock.h"
#include "support/WindowPictureTest.h"

#include <optional>

class CWindowScreenApp : public CClientApplication
{
public:
    CWindowScreenApp(IDirect3DDevice9* device, UINT width, UINT height)
    {
        m_pd3dDevice = g_pD3DDevice = device;
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
    ~CWindowScreenApp() override { m_pd3dDevice = g_pD3DDevice = nullptr; }
    // One frame of that many milliseconds on the frozen clock (orv::FreezeClock), whose frame time
    // the windows' ticks read.
    void StepFrame(DWORD ms)
    {
        orv::AdvanceClock(ms);
        UpdateFrameTime();
    }
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
};

namespace orv::test
{

// The picture tests of windows that read that device and screen: the interface art on a 1024 x 768
// screen. A derived SetUp returns when IsSkipped() or HasFatalFailure().
class ScreenAppPictureTest : public InterfaceArtPictureTest
{
protected:
    void SetUp() override
    {
        InterfaceArtPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app.emplace(scene.device, 1024, 768);
    }

    std::optional<CWindowScreenApp> app;
};

} // namespace orv::test
