#pragma once
// The test server's side of the account's secondary password: it is offered with the login
// answer, set, changed, removed, locked and unlocked by digest, and a wrong digest is refused.

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

class CSecondaryPasswordAnswers
{
public:
    // The two login-answer bytes: the feature offered, and whether a password is set.
    std::vector<uint8_t> LoginBytes();

    // The replies to one field message; false when the type is not the secondary password's.
    bool OnMessage(uint16_t type, orv::ByteReader& body, std::vector<uint8_t>& packet);

private:
    std::string m_Digest; // the stored digest, empty for none
    bool m_bLocked = false;
};
