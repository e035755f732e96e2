/*
 * Measures how long a start takes, from two wall-clock texts in the environment to the first
 * presented frame with the select screen. Start must come first, then WindowOpened, then
 * FramePresented for each frame. An empty m_RunStarted switches the report off, and m_bDone keeps
 * it from coming twice.
 */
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

// A wall-clock second as run.sh writes it; none for text that is no positive number.
std::optional<CStartupTiming::Clock::time_point> SecondOf(const char* text)
{
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    const double since = std::strtod(text, &end);
    // Refuses trailing text such as "12x", and the "inf" and "nan" that strtod accepts.
    if (errno != 0 || *end != '\0' || !std::isfinite(since) || since <= 0.0) return std::nullopt;
    return CStartupTiming::Clock::time_point{
        std::chrono::duration_cast<CStartupTiming::Clock::duration>(std::chrono::duration<double>(since))};
}

CStartupTiming g_Timing;
} // namespace

void CStartupTiming::Start(const char* runStarted, const char* clientLaunched, Clock::time_point now)
{
    // Both fall back to now, so the times are defined even if WindowOpened is never called.
    m_ClientLaunched = m_WindowOpened = now;
    m_RunStarted.reset();
    m_bDone = false;
    const auto began = SecondOf(runStarted), launched = SecondOf(clientLaunched);
    if (!began || !launched || *began > *launched || *launched > now) return;
    m_RunStarted = began;
    m_ClientLaunched = *launched;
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
    // The last three spans add up to the first: times 100, 101.5, 103 and 104 give 4.00, then
    // 1.50, 1.50 and 1.00.
    std::snprintf(line, sizeof line,
                  "orvclient: select screen drawn %.2f s after run.sh began: run.sh %.2f s, the client's window "
                  "%.2f s, its first frames %.2f s",
                  Seconds(now - *m_RunStarted), Seconds(m_ClientLaunched - *m_RunStarted),
                  Seconds(m_WindowOpened - m_ClientLaunched), Seconds(now - m_WindowOpened));
    return std::string(line);
}

namespace startup_timing
{
void NoteClientStart()
{
    g_Timing.Start(std::getenv("ORV_RUN_STARTED"), std::getenv("ORV_RUN_LAUNCHED"), CStartupTiming::Clock::now());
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
