#pragma once
// The local run's sample city as a player meets it: the sample pilots start on foot in the city
// (map 2003) on a 1600 x 900 screen, wide enough for the city's bar of a building of every kind beside the
// chat window's shop button.
// Steps to start there, to enter the building of a kind by its bar button with the mouse, and to
// leave it with Escape, for whole-client tests of the buildings' windows.

#include "app/WholeClientFixture.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "testserver/CityAnswers.h"
#include "windows/city/CityWindow.h"
#include "world/Scene.h"

class SampleCityRun : public WholeClient
{
protected:
    void SetUp() override
    {
        WholeClient::SetUp();
        StartSampleRun(ServerOptions());
        screenWidth = 1600;
        screenHeight = 900;
    }
    // The pilots start on foot in the city; a fixture that lands them there asks for landInCity.
    virtual TEST_SERVER_OPTIONS ServerOptions() const
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsOnFoot = true;
        return options;
    }

    static CCityWindow* City() { return dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>()); }
    // The sample city's building of that kind, and its button's place on the bar.
    static const SAMPLE_BUILDING& BuildingOfKind(int kind)
    {
        for (const SAMPLE_BUILDING* building : CCityAnswers::CityBuildings())
            if (building->kind == kind) return *building;
        ADD_FAILURE() << "the sample city has no building of kind " << kind;
        return *CCityAnswers::CityBuildings().front();
    }
    static size_t BarIndexOfKind(int kind)
    {
        const std::vector<const SAMPLE_BUILDING*> buildings = CCityAnswers::CityBuildings();
        for (size_t i = 0; i < buildings.size(); ++i)
            if (buildings[i]->kind == kind) return i;
        return 0;
    }
    // High on the bar button, above the chat window's tabs and the menu beside the quick slots.
    POINT BarButton(int kind) const
    {
        return {City()->BarButtonX(BarIndexOfKind(kind)) + 32, screenHeight - 51};
    }

    // The first pilot starts by a double click; the steps end in the city with its bar, on
    // frozen game time.
    std::vector<Step> StartInCity()
    {
        std::vector<Step> steps{Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                                Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); })};
        Append(steps, ArriveInCity());
        return steps;
    }
    // A flying pilot, started as StartInCity does, holds the landing key until the craft sets down
    // on the field's landing pad and steps out on foot into the city (a server started with
    // landInCity); the steps end in the city with its bar, on frozen game time.
    std::vector<Step> LandInCity()
    {
        std::vector<Step> steps{Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                                Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }),
                                // The craft flies from its first field frame: game time frozen there
                                // keeps the landing pad ahead of it however slowly the map loads.
                                Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_FIELD; }),
                                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                                Do([this](CPictureApplication&) { hands.Hold("C"); }),
                                Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_CITY; }),
                                Do([this](CPictureApplication&) { hands.Release("C"); })};
        Append(steps, ArriveInCity());
        return steps;
    }
    // Until the city shows with its bar, then game time frozen and the screen's fade over.
    std::vector<Step> ArriveInCity()
    {
        return {Until(
                    [](CPictureApplication& app)
                    {
                        CCityWindow* city = City();
                        return app.GetGameState() == GAME_STATE_CITY && g_pScene && g_pScene->IsMapReady() && city &&
                               city->GetBuildings().size() == CCityAnswers::CityBuildings().size() &&
                               city->GetBarButtonState(0) != CITY_BUTTON_HIDDEN;
                    }),
                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)};
    }
    // A click on the bar button of the kind's building; the steps end once that building is the
    // open one with its record (the kinds that open another window at once end at the click).
    std::vector<Step> EnterBuilding(int kind)
    {
        const uint32_t number = BuildingOfKind(kind).number;
        return {Do([this, kind](CPictureApplication&) { hands.Click(BarButton(kind)); }),
                Until(
                    [kind, number](CPictureApplication&)
                    {
                        if (kind == 20 || kind == 25) return true;
                        const CITY_BUILDING_ENTRY* current = City()->GetCurrentBuilding();
                        return current && current->Number() == static_cast<int32_t>(number) && !current->Name().empty();
                    })};
    }
    // Escape leaves the building; the steps end once the server has confirmed it.
    std::vector<Step> LeaveBuilding()
    {
        return {Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                Until([](CPictureApplication&)
                      { return !City()->GetCurrentBuilding() && City()->GetCurrentBuildingNumber() == -1; })};
    }

    static void Append(std::vector<Step>& flow, std::vector<Step> more)
    {
        for (Step& step : more) flow.push_back(std::move(step));
    }
};
