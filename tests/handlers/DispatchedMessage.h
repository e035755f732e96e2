#pragma once
// A server message handed to the field or IM dispatcher as the socket hands it over: type first,
// then the body, so that the message's length check and the type's table entry run as they do in
// the running client.

#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/DispatchTable.h"
#include "platform/Messages.h"

#include <cstdint>
#include <span>
#include <vector>

inline void DispatchField(CServerHandlers& handlers, uint16_t type, const std::vector<uint8_t>& body = {})
{
    std::vector<uint8_t> whole{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    whole.insert(whole.end(), body.begin(), body.end());
    handlers.Connection().DispatchFieldMessage(
        RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
}

inline void DispatchIM(CServerHandlers& handlers, uint16_t type, const std::vector<uint8_t>& body = {})
{
    std::vector<uint8_t> whole{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    whole.insert(whole.end(), body.begin(), body.end());
    handlers.Connection().DispatchIMMessage(
        RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_IM_SOCKET_NOTIFY});
}
