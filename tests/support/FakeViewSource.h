#pragma once
// A fake of the engine's view source: the own craft the engine reads is the record a test sets,
// with a craft present unless the test clears pOwnCraft. Bound while it lives; the source bound
// before comes back when it goes.

#include "core/SceneNode.h"
#include "engine/ViewRecord.h"

#include <functional>

class FakeViewSource : public CViewSource
{
public:
    FakeViewSource() : m_pPrevious(GetViewSource())
    {
        record.pOwnCraft = &craft;
        SetViewSource(this);
    }
    ~FakeViewSource() override { SetViewSource(m_pPrevious); }
    FakeViewSource(const FakeViewSource&) = delete;
    FakeViewSource& operator=(const FakeViewSource&) = delete;

    void FillViewRecord(VIEW_RECORD& out) const override { out = record; }
    int TestGroundAt(float x, float y, float z) const override { return ground && ground(x, y, z) ? 1 : 0; }

    CSceneNode craft; // stands for the own craft's node
    VIEW_RECORD record;
    std::function<bool(float, float, float)> ground; // the ground test; none answers 0

private:
    const CViewSource* m_pPrevious;
};
