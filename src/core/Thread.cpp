/*
 * Runs the virtual Run on a std::thread, with atomic flags carrying the running state out and the
 * stop request in.
 */
#include "core/Thread.h"

#include "platform/DebugOut.h"

#include <system_error>

CThread::~CThread()
{
    Stop();
}

int CThread::Run()
{
    ClearRunning();
    return 0;
}

bool CThread::Start()
{
    if (m_bStarted) return false;
    m_bStarted = true;
    // Set before the thread exists, so it cannot overwrite the 0 of a body that ends quickly.
    m_bRunning.store(1);
    try
    {
        m_Thread = std::thread(
            [this]
            {
                Run();
                // A body that returns has stopped, whether or not it said so.
                ClearRunning();
            });
    }
    catch (const std::system_error& error)
    {
        m_bRunning.store(0);
        DbgOut("CThread::Start: %s", error.what());
        return false;
    }
    return true;
}

void CThread::Stop()
{
    if (!m_Thread.joinable()) return;
    m_bStopRequested.store(true);
    m_Thread.join();
}
