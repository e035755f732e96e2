#pragma once
// A request built and ready to leave: its message type and body. The functions of
// net/FieldRequests.h and net/IMRequests.h build them, so that each body layout is written once;
// the senders there hand them to a connection manager, and windows hand them to their hosts.

#include <cstdint>
#include <vector>

struct CRequest
{
    uint16_t Type = 0;
    std::vector<uint8_t> Body;

    const void* Data() const { return Body.empty() ? nullptr : Body.data(); }
    int Length() const { return static_cast<int>(Body.size()); }
    // Type and body together, for the managers' Write, which takes a message the caller built.
    std::vector<uint8_t> Message() const;
    // Zeroes the body once a request that carries a secret has left.
    void Wipe();
};

