#include "app/StartupTiming.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
double Seconds(CStartupTiming::Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

CStartupTiming g_Timing;
} // namespace

void CStartupTiming::Start(const char* runStarted, Clock::time_point now)
{
    m_ClientStarted = m_WindowOpened = now;
    m_RunStarted.reset();
    m_bDone = false;
    if (!runStarted || !*runStarted) return;
    char* end = nullptr;
    errno = 0;
    const double since = std::strtod(runStarted, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(since) || since <= 0.0) return;
    const Clock::time_point began{std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(since))};
    if (began <= now) m_RunStarted = began;
}

void CStartupTiming::WindowOpened(Clock::time_point now)
{
    m_WindowOpened = now;
}

std::optional<std::string> CStartupTiming::FramePresented(bool selectShown, Clock::time_point now)
{
    if (!m_RunStarted || m_bDone || !selectShown) return std::nullopt;
    m_bDone = true;
    char line[200];
    std::snprintf(line, sizeof line,
                  "orvclient: select screen drawn %.2f s after run.sh began: run.sh %.2f s, the client's window "
                  "%.2f s, its first frames %.2f s",
                  Seconds(now - *m_RunStarted), Seconds(m_ClientStarted - *m_RunStarted),
                  Seconds(m_WindowOpened - m_ClientStarted), Seconds(now - m_WindowOpened));
    return std::string(line);
}

namespace startup_timing
{
void NoteClientStart()
{
    g_Timing.Start(std::getenv("ORV_RUN_STARTED"), CStartupTiming::Clock::now());
}

void NoteWindowOpened()
{
    g_Timing.WindowOpened(CStartupTiming::Clock::now());
}

bool Waiting()
{
    return g_Timing.Waiting();
}

void NoteFramePresented(bool selectShown)
{
    if (const auto line = g_Timing.FramePresented(selectShown, CStartupTiming::Clock::now()))
        std::fprintf(stderr, "%s\n", line->c_str());
}
} // namespace startup_timing
