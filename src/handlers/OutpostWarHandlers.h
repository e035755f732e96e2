#pragma once
// The outpost war and city war notices: the outposts' states for the status window, the
// announcements, the city-war state of the own craft and the city-war management page.

#include "handlers/HandlerGroup.h"

class COutpostWarHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketCitywarStartWar(MessageBody body);
    void FieldSocketCitywarMonsterDead(MessageBody body);
    void FieldSocketCitywarEndWar(MessageBody body);
    void FieldSocketCitywarGetOccupyinfoOK(MessageBody body);
    void FieldSocketCitywarBringSumoftexOK(MessageBody body);
    void FieldSocketOutpostWarBefore(MessageBody body);
    void FieldSocketOutpostWarStart(MessageBody body);
    void FieldSocketOutpostProtectorDestroy(MessageBody body);
    void FieldSocketOutpostResetStartOK(MessageBody body);
    void FieldSocketOutpostResetDestroy(MessageBody body);
    void FieldSocketOutpostResetSuccess(MessageBody body);
    void FieldSocketOutpostWarEnd(MessageBody body);
    void FieldSocketOutpostNextwarInfoRequestOK(MessageBody body);
    void FieldSocketOutpostNextwarSetTimeOK(MessageBody body);
    void FieldSocketOutpostWarInfo(MessageBody body);
};
