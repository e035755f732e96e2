#include "windows/missions/MissionWindows.h"

#include "faces/Faces.h"
#include "windows/GameMainFace.h"
#include "windows/missions/CityQuestWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/tutorial/Tutorial.h"

CMissionWindows::CMissionWindows()
    : m_pTutorial(std::make_unique<CTutorial>())
{
    faces::Bind(*this);
}

CMissionWindows::~CMissionWindows()
{
    faces::Unbind(*this);
}

ITutorial* CMissionWindows::Tutorial()
{
    return m_pTutorial.get();
}

IMissionWindow* CMissionWindows::MissionWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetMissionWindow() : nullptr;
}

std::unique_ptr<CUIWindow> CMissionWindows::CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive)
{
    auto window = std::make_unique<CCityQuestWindow>(owner);
    window->SetGameData(archive);
    return window;
}
