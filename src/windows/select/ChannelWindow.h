#pragma once
// The choice of a channel that the server suggests.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CChannelWindow : public CRecordedWindow
{
};
