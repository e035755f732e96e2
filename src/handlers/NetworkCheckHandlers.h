#pragma once
// The network round-trip check of the "/NetCheck" chat command.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

class CNetworkCheckHandlers final : public CHandlerGroup, public INetworkCheck
{
public:
    using CHandlerGroup::CHandlerGroup;

    void StartNetworkCheck(const char* text) override;
    void SendNetworkCheck();
    void FieldSocketConnectNetworkCheckOK(MessageBody body);

private:
    struct NETWORK_CHECK
    {
        int32_t nWanted;
        int32_t nReceived;
        DWORD nLastSendTime; // the millisecond clock
        int64_t nDelaySum;
    } m_NetworkCheck{};
};
