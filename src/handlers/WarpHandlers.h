#pragma once
// The warps: a jump within the map, a map change on the same field server and a move to another
// field server, with the arrival there. Every map change clears the old map's world, starts the
// map-loading job and enters the loading state; the field dispatcher reads on when the job ends.

#include "handlers/HandlerGroup.h"

class CWarpHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    // The map change of the warps: clears the old map's world, gives the own craft the new map and
    // starts loading it.
    void BeginMapChange(uint16_t mapNumber, uint16_t channelIndex);
    // Set while a warp to another field server waits for T_FC_EVENT_WARP_CONNECT_OK.
    BOOL IsWarpConnectPending() const { return m_bWarpConnect; }
    // The field server the main connection talks to: the launcher's until a warp moves it.
    const char* GetFieldServerAddress() const;
    int GetFieldServerPort() const;
    void FieldSocketEventWarp(MessageBody body);
    void FieldSocketEventWarpSameMap(MessageBody body);
    void FieldSocketEventWarpSameFieldServer(MessageBody body);
    void FieldSocketEventOtherWarped(MessageBody body);
    void FieldSocketEventWarpConnectOK(MessageBody body);

private:
    BOOL m_bWarpConnect = FALSE;
    char m_szFieldServerAddress[16] = {}; // empty: the launcher's address and port
    int m_nFieldServerPort = 0;
};
