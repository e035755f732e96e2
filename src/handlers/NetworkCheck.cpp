// The network round-trip check of the "/NetCheck" chat command.
#include "handlers/NetworkCheckHandlers.h"

#include "handlers/Reports.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "ui/MessageList.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kMaxDigits = 4;
constexpr int kMaxRepetitions = 100;
} // namespace

void CNetworkCheckHandlers::StartNetworkCheck(const char* text)
{
    if (!text) return;
    const size_t length = strnlen(text, kMaxDigits + 1);
    if (length == 0 || length > kMaxDigits) return;
    int wanted = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9') return;
        wanted = wanted * 10 + (text[i] - '0');
    }
    if (wanted < 1 || wanted > kMaxRepetitions) return;
    m_NetworkCheck = {wanted, 0, 0, 0};
    SendNetworkCheck();
}

void CNetworkCheckHandlers::SendNetworkCheck()
{
    m_NetworkCheck.nLastSendTime = timeGetTime();
    FieldRequests::Send(m_pFieldSocketManager,
                        FieldRequests::ConnectNetworkCheck(static_cast<uint32_t>(m_NetworkCheck.nReceived)));
}

void CNetworkCheckHandlers::FieldSocketConnectNetworkCheckOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const int32_t index = reader.read<int32_t>();
    reader.skip(4);
    const int32_t writeBufferSize = reader.read<int32_t>();
    const DWORD now = timeGetTime();
    const int64_t delay = now >= m_NetworkCheck.nLastSendTime ? now - m_NetworkCheck.nLastSendTime : 0;
    // A sum over answers the client never asked for could pass any 32-bit bound.
    m_NetworkCheck.nDelaySum += delay;
    char line[128];
    std::snprintf(line, sizeof(line), "Cnt[%d] Diff[%lld] SumDiff[%lld] WriteBufSize[%d]", index,
                  static_cast<long long>(delay), static_cast<long long>(m_NetworkCheck.nDelaySum), writeBufferSize);
    if (m_pMessageList) m_pMessageList->AddMessage(line, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
    if (m_NetworkCheck.nReceived < INT32_MAX) ++m_NetworkCheck.nReceived;
    if (m_NetworkCheck.nReceived < m_NetworkCheck.nWanted)
    {
        SendNetworkCheck();
        return;
    }
    // The summary closes the run at its n-th answer. An answer the client did not ask for, with
    // no check running or after the last one, shows its own line only: a second summary would
    // count it as a repetition that was never sent.
    if (m_NetworkCheck.nReceived != m_NetworkCheck.nWanted) return;
    std::snprintf(line, sizeof(line), "RepeateCnt[%d] SumDiff[%lld] AvgDiff[%lld] ", m_NetworkCheck.nReceived,
                  static_cast<long long>(m_NetworkCheck.nDelaySum),
                  static_cast<long long>(m_NetworkCheck.nDelaySum / m_NetworkCheck.nReceived));
    if (m_pMessageList) m_pMessageList->AddMessage(line, COLOR_SYSTEM_LINE, MESSAGE_TYPE_SYSTEM);
}
