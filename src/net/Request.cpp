/*
 * Joins a request's type, low byte first, with its body, and wipes that body on demand.
 */
#include "net/Request.h"

#include <cstring>

std::vector<uint8_t> CRequest::Message() const
{
    std::vector<uint8_t> whole;
    whole.reserve(sizeof(Type) + Body.size());
    whole.push_back(static_cast<uint8_t>(Type & 0xFF));
    whole.push_back(static_cast<uint8_t>(Type >> 8));
    whole.insert(whole.end(), Body.begin(), Body.end());
    return whole;
}

void CRequest::Wipe()
{
    // Unlike a plain memset, explicit_bzero is not optimised away.
    if (!Body.empty()) explicit_bzero(Body.data(), Body.size());
}
