#pragma once
// The notice of the respawn point.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CRespawnNotice : public CRecordedWindow
{
};
