#pragma once
// Reading the platform's message queue in tests.

#include "platform/Messages.h"

#include <vector>

namespace orvtest
{
// Every message waiting now, removed from the queue, timers included when due.
inline std::vector<MSG> TakeAllMessages()
{
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
    return messages;
}
} // namespace orvtest
