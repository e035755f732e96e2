#pragma once
// The one-shot job that loads a map on a worker thread while the main thread keeps drawing.
// Least form until the map-loading worker is built: its body only ends.

#include "app/Thread.h"

class CMapLoadThread : public CThread
{
};
