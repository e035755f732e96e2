#pragma once
// The field server's events besides the warps: buildings, weather, channels, warp-shop targets,
// summon warps, respawn points, server notices and gifts, coupons and the influence-mark event.

#include "handlers/HandlerGroup.h"

class CEventHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketEventEnterBuilding(MessageBody body);
    void FieldSocketEventLeaveBuildingOK(MessageBody body);
    void FieldSocketEventChangeWeather(MessageBody body);
    void FieldSocketEventSuggestChannels(MessageBody body);
    void FieldSocketEventGetShopWarpTargetMapListOK(MessageBody body);
    void FieldSocketEventCallWarpEventRequest(MessageBody body);
    void FieldSocketEventClickTeleportOK(MessageBody body);
    void FieldSocketEventTeleportBuildcomplete(MessageBody body);
    void FieldSocketEventTeleportDestroy(MessageBody body);
    void FieldSocketEventNotifyMsgGetOK(MessageBody body);
    void FieldSocketEventCouponEventInfo(MessageBody body);
    void FieldSocketEventCouponEventUseCouponOK(MessageBody body);
    void FieldSocketEventInfluencemark(MessageBody body);
    void FieldSocketEventInfluencemarkend();
};
