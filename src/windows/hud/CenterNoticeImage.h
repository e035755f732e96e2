#pragma once
// The notice pictures shown in the middle of the screen.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CCenterNoticeImage : public CRecordedWindow
{
};

inline CCenterNoticeImage* g_pCenterNotice = nullptr;
