#pragma once
// Fakes of every window face, one file per family; CFakeWindows binds all eight families for its
// lifetime. Const queries record nothing; the item windows' money setters also answer their
// getters, as the money record does, and the social family's reject question asks its reject
// list unless answered.

#include "support/FakeCharacterWindows.h"
#include "support/FakeCityWindows.h"
#include "support/FakeHudWindows.h"
#include "support/FakeItemWindows.h"
#include "support/FakeMissionWindows.h"
#include "support/FakeShopWindows.h"
#include "support/FakeSocialWindows.h"
#include "support/FakeWarWindows.h"

#include "faces/Faces.h"

// All eight families, bound while this lives in place of those bound before, which are bound
// again afterwards (they must outlive it); the record starts empty.
struct CFakeWindows
{
    CFakeWindows();
    ~CFakeWindows();
    CFakeWindows(const CFakeWindows&) = delete;
    CFakeWindows& operator=(const CFakeWindows&) = delete;

    CFakeHudWindows hud;
    CFakeCharacterWindows character;
    CFakeCityWindows city;
    CFakeItemWindows items;
    CFakeShopWindows shops;
    CFakeSocialWindows social;
    CFakeMissionWindows missions;
    CFakeWarWindows war;

private:
    IHudWindows* m_pHudBefore;
    ICharacterWindows* m_pCharacterBefore;
    ICityWindows* m_pCityBefore;
    IItemWindows* m_pItemsBefore;
    IShopWindows* m_pShopsBefore;
    ISocialWindows* m_pSocialBefore;
    IMissionWindows* m_pMissionsBefore;
    IWarWindows* m_pWarBefore;
};
