/*
 * Declares the handlers that react to arena match messages from the field server. Methods that
 * take a MessageBody read their values out of it, while those without one act on the message's
 * arrival alone. The class adds no fields and inherits its constructors, so what the methods share
 * is held by CHandlerGroup and the objects it reaches.
 */
#pragma once
// The arena match messages: teams, rooms, scores and results to the arena overlay and the team
// list, the game masters' watching and overview, and the arena server's clock.

#include "handlers/HandlerGroup.h"

class CArenaMatchHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketArenaGmCommandInfoHeader();
    void FieldSocketArenaRequestTeamOK(MessageBody body);
    void FieldSocketArenaCreateTeamOK(MessageBody body);
    void FieldSocketArenaEnterTeamOK(MessageBody body);
    void FieldSocketArenaTeamMemberList(MessageBody body);
    void FieldSocketArenaReaveTeamOK();
    void FieldSocketArenaTeamReady(MessageBody body);
    void FieldSocketArenaTeamMatching();
    void FieldSocketArenaEnterRoom(MessageBody body);
    void FieldSocketArenaRoomWarStart();
    void FieldSocketArenaRoomWarInfo(MessageBody body);
    void FieldSocketArenaRoomWarFinishHeader(MessageBody body);
    void FieldSocketArenaRoomWarFinish(MessageBody body);
    void FieldSocketArenaRoomWarFinishDone(MessageBody body);
    void FieldSocketArenaRoomWarFinishDraw(MessageBody body);
    void FieldSocketArenaFinishWarpOK(MessageBody body);
    void FieldSocketArenaRequestCreateTeaminfoOK(MessageBody body);
    void FieldSocketArenaBeforeRoomWarFinish();
    void FieldSocketArenaRequestOtherTeamInfoOK(MessageBody body);
    void FieldSocketArenaGmCommandInfo(MessageBody body);
    void FieldSocketArenaGmCommandInfoDone(MessageBody body);
    void FieldSocketArenaWatchReady(MessageBody body);
    void FieldSocketArenaWatchStart(MessageBody body);
    // Takes no body, so it can also be called directly:
    // CArenaSwitchHandlers::RequestReturnFromArena uses it to end watching before the pilot leaves
    // the arena.
    void FieldSocketArenaWatchEnd();
    void FieldSocketArenaWatchRemoveUser(MessageBody body);
    void FieldSocketArenaUseCitywarpitem();
};
