#pragma once
// The one-shot job that loads a map on a worker thread while the main thread keeps pumping
// messages and drawing the loading screen. A new job is made for every map change; the field
// dispatcher holds the server messages back while it runs, and its end wakes the dispatcher.

#include "core/Thread.h"

class CMapLoadThread : public CThread
{
public:
    CMapLoadThread() = default;
    // Waits for a body still running: it may be holding the application lock.
    ~CMapLoadThread() override;

    // Changes the scene's map, reports a failed change as the map error, clears the running flag
    // and posts the field socket's data-ready notification (1248, kind 4) to the main window.
    int Run() override;
};
