#pragma once
// The interface manager over a whole application object that is never created (its game state,
// frame time and screen size set by the test), for the tests of the windows and the application
// that reach the application through it. The interface's own tests take the fakes
// (tests/interface/InterfaceFakesFixture.h).

#include "app/ClientApplication.h"
#include "support/InterfaceTestOf.h"

#include "platform/Clock.h"

class CInterfaceTestApp : public CClientApplication
{
public:
    void SetElapsed(float seconds) { m_fElapsedTime = seconds; }
    // One frame of that many milliseconds on the frozen clock (orv::FreezeClock), whose frame time
    // the windows' ticks read.
    void StepFrame(DWORD ms)
    {
        orv::AdvanceClock(ms);
        UpdateFrameTime();
    }
    void SetScreen(UINT width, UINT height)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_dwCreationWidth = width;
        m_dwCreationHeight = height;
    }
    // A subsystem test gives an application that was never set up its message list (not owned:
    // the test keeps it and sets null before it goes).
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    // The handlers' field connection; the test keeps it and sets null before it goes.
    void SetFieldSocketManager(CFieldSocketManager* field) { m_pFieldSocketManager = field; }
    // What the handlers reach through the application, for tests that dispatch server messages to
    // the real windows; the test keeps both and sets null before they go.
    void SetInterface(CInterface* ui) { m_pInterface = ui; }
    void SetQuestManager(CQuestManager* quests) { m_pQuestManager = quests; }
    // The device the windows draw with, for picture tests.
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = g_pD3DDevice = device; }
    void SetGraphicsClass(int graphicsClass)
    {
        LAUNCHER_FIELDS fields = GetLauncherFields();
        fields.nGraphicsClass = graphicsClass;
        SetLauncherFields(fields);
    }
};

using InterfaceTest = InterfaceTestOf<CInterfaceTestApp>;
