#pragma once
// A tutorial whose running mode and world release a test sets, handed out by the mission family in
// place of the application's own while the rest of that family stays the application's.

#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"
#include "windows/tutorial/Tutorial.h"

// Mode 0 is off, 1 runs a lesson, 2 runs without a lesson; the world is ticked while the release is 1.
class CTutorialStandIn : public CTutorial
{
public:
    int mode = 0;
    int worldRelease = 1;

    bool IsRunning() const override { return mode != 0; }
    bool IsLessonRunning() const override { return mode == 1; }
    bool IsWorldReleased() const override { return worldRelease == 1; }
    void Begin() override { mode = 1; }
    void End() override { mode = 0; }
};

class ScopedTutorial : public IMissionWindows
{
public:
    explicit ScopedTutorial(ITutorial& tutorial) : m_Tutorial(tutorial), m_pBefore(faces::Missions())
    {
        if (m_pBefore) faces::Unbind(*m_pBefore);
        faces::Bind(*this);
    }
    ~ScopedTutorial() override
    {
        faces::Unbind(*this);
        if (m_pBefore) faces::Bind(*m_pBefore);
    }
    ScopedTutorial(const ScopedTutorial&) = delete;
    ScopedTutorial& operator=(const ScopedTutorial&) = delete;

    ITutorial* Tutorial() override { return &m_Tutorial; }
    IMissionWindow* MissionWindow() override { return m_pBefore ? m_pBefore->MissionWindow() : nullptr; }
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override
    {
        return m_pBefore ? m_pBefore->CreateCityQuestWindow(owner, archive) : nullptr;
    }

private:
    ITutorial& m_Tutorial;
    IMissionWindows* m_pBefore;
};
