// The event, warp and building message handlers.
// Least form until the event, warp and building handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketEventWarp(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventWarp", body);
}

void CClientApplication::FieldSocketEventWarpSameMap(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventWarpSameMap", body);
}

void CClientApplication::FieldSocketEventWarpSameFieldServer(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventWarpSameFieldServer", body);
}

void CClientApplication::FieldSocketEventOtherWarped(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventOtherWarped", body);
}

void CClientApplication::FieldSocketEventWarpConnectOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventWarpConnectOK", body);
}

void CClientApplication::FieldSocketEventEnterBuilding(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventEnterBuilding", body);
}

void CClientApplication::FieldSocketEventLeaveBuildingOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventLeaveBuildingOK", body);
}

void CClientApplication::FieldSocketEventChangeWeather(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventChangeWeather", body);
}

void CClientApplication::FieldSocketEventSuggestChannels(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventSuggestChannels", body);
}

void CClientApplication::FieldSocketEventGetShopWarpTargetMapListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventGetShopWarpTargetMapListOK", body);
}

void CClientApplication::FieldSocketEventCallWarpEventRequest(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventCallWarpEventRequest", body);
}

void CClientApplication::FieldSocketEventClickTeleportOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventClickTeleportOK", body);
}

void CClientApplication::FieldSocketEventTeleportBuildcomplete(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventTeleportBuildcomplete", body);
}

void CClientApplication::FieldSocketEventTeleportDestroy(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventTeleportDestroy", body);
}

void CClientApplication::FieldSocketEventNotifyMsgGetOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventNotifyMsgGetOK", body);
}

void CClientApplication::FieldSocketEventCouponEventInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventCouponEventInfo", body);
}

void CClientApplication::FieldSocketEventCouponEventUseCouponOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventCouponEventUseCouponOK", body);
}

void CClientApplication::FieldSocketEventInfluencemark(MessageBody body)
{
    NoteHandlerCall("FieldSocketEventInfluencemark", body);
}

void CClientApplication::FieldSocketEventInfluencemarkend()
{
    NoteHandlerCall("FieldSocketEventInfluencemarkend");
}
