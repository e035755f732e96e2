#pragma once
// How soon a local run shows the select screen. scripts/run.sh passes the wall-clock second it
// began in ORV_RUN_STARTED and the second it started the client in ORV_RUN_LAUNCHED; the client
// then prints one line on standard error once the select screen is first drawn with its pilot,
// splitting the wait into run.sh's share (to the client's start, the moment run.sh's own line
// gives), the client's start up to its window (loading the program included), and its first
// frames. Without both variables nothing is printed.

#include <chrono>
#include <optional>
#include <string>

class CStartupTiming
{
public:
    using Clock = std::chrono::system_clock;

    // The client runs at `now`; `runStarted` and `clientLaunched` are the variables' texts (either
    // null or not a number, or the two out of order with `now`: no line).
    void Start(const char* runStarted, const char* clientLaunched, Clock::time_point now);
    void WindowOpened(Clock::time_point now);
    // After each presented frame: the line, once, on the first that shows the select screen.
    std::optional<std::string> FramePresented(bool selectShown, Clock::time_point now);
    // Whether a line is still to come: frames need not be looked at otherwise.
    bool Waiting() const { return m_RunStarted && !m_bDone; }

private:
    std::optional<Clock::time_point> m_RunStarted;
    Clock::time_point m_ClientLaunched, m_WindowOpened;
    bool m_bDone = false;
};

// The client's own timing, kept for the whole run: its start, its window, and each presented frame
// (which prints the line when it is due).
namespace startup_timing
{
void NoteClientStart();
void NoteWindowOpened();
bool Waiting();
void NoteFramePresented(bool selectShown);
} // namespace startup_timing
