#pragma once
// Runs a virtual body on a thread of its own. A body still running when its owner lets go is
// asked to stop and joined, never killed: a killed thread would leave the locks it held taken.

#include <atomic>
#include <thread>

class CThread
{
public:
    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // Stops and joins a body that still runs.
    virtual ~CThread();

    // The body; the base's only clears the running flag. Long bodies poll IsStopRequested.
    virtual int Run();

    // Sets the running flag and starts the body at once. False when the object was started
    // before or the thread could not be made.
    bool Start();
    // Asks the body to stop and waits for it. A class whose body uses its own members calls this
    // in its destructor, before those members go. Never called from the body itself.
    void Stop();

    // 1 from Start until the body clears it; written by the body's thread, read by the owner's.
    int IsRunning() const { return m_bRunning.load(); }
    bool IsStopRequested() const { return m_bStopRequested.load(); }

protected:
    void ClearRunning() { m_bRunning.store(0); }

private:
    std::atomic<int> m_bRunning{0};
    std::atomic<bool> m_bStopRequested{false};
    bool m_bStarted = false;
    std::thread m_Thread;
};
