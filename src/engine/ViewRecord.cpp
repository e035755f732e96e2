/*
 * Keeps one pointer, not owned, to the bound source and passes every query to it; while none is
 * bound, callers get a default record or 0.
 */
#include "engine/ViewRecord.h"

namespace
{
const CViewSource* g_pViewSource = nullptr;
}

void SetViewSource(const CViewSource* source)
{
    g_pViewSource = source;
}

const CViewSource* GetViewSource()
{
    return g_pViewSource;
}

VIEW_RECORD GetViewRecord()
{
    VIEW_RECORD record;
    if (g_pViewSource) g_pViewSource->FillViewRecord(record);
    return record;
}

uint16_t GetViewMapIndex()
{
    return GetViewRecord().nMapIndex;
}

int TestOwnGroundAt(float x, float y, float z)
{
    return g_pViewSource ? g_pViewSource->TestGroundAt(x, y, z) : 0;
}
