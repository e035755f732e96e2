#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

constexpr std::chrono::milliseconds kPoll{1};

template <typename Predicate>
bool WaitUntil(Predicate done)
{
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(kPoll);
    return done();
}

// Works until asked to stop, as a long job would.
class CPollingWorker : public CThread
{
public:
    explicit CPollingWorker(std::atomic<int>& finished) : m_finished(finished) {}
    ~CPollingWorker() override { Stop(); }

    int Run() override
    {
        m_started.store(1);
        while (!IsStopRequested()) std::this_thread::sleep_for(kPoll);
        m_finished.store(1);
        return 0;
    }

    std::atomic<int> m_started{0};

private:
    std::atomic<int>& m_finished;
};

// Finishes on its own without clearing the running flag itself.
class CForgetfulWorker : public CThread
{
public:
    ~CForgetfulWorker() override { Stop(); }
    int Run() override
    {
        m_ran.store(1);
        return 7;
    }
    std::atomic<int> m_ran{0};
};

} // namespace

TEST(Thread, BaseBodyClearsTheRunningFlag)
{
    CThread thread;
    EXPECT_EQ(thread.IsRunning(), 0);
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start()) << "started once only";
    EXPECT_TRUE(WaitUntil([&] { return thread.IsRunning() == 0; }));
    thread.Stop();
    EXPECT_FALSE(thread.Start()) << "started once only, also after it ended";
}

TEST(Thread, RunningFlagDropsWhenTheBodyReturns)
{
    CForgetfulWorker worker;
    ASSERT_TRUE(worker.Start());
    // The flag drops when the body returns, so waiters for the job are not held forever.
    EXPECT_TRUE(WaitUntil([&] { return worker.IsRunning() == 0; }));
    EXPECT_EQ(worker.m_ran.load(), 1);
}

TEST(Thread, DeletingARunningWorkerStopsAndJoinsIt)
{
    std::atomic<int> finished{0};
    auto* worker = new CPollingWorker(finished);
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(WaitUntil([&] { return worker->m_started.load() == 1; }));
    EXPECT_EQ(worker->IsRunning(), 1);
    EXPECT_FALSE(worker->IsStopRequested());

    delete worker;
    // The body saw the request and returned before the object went: it was joined, not killed.
    EXPECT_EQ(finished.load(), 1);
}

TEST(Thread, StopIsHarmlessWhenNeverStartedOrAlreadyStopped)
{
    std::atomic<int> finished{0};
    CPollingWorker worker(finished);
    worker.Stop();
    ASSERT_TRUE(worker.Start());
    worker.Stop();
    worker.Stop();
    EXPECT_EQ(finished.load(), 1);
    EXPECT_EQ(worker.IsRunning(), 0);
}
