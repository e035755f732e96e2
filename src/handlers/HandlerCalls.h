#pragma once
// The handlers of subjects not built yet note each call here, so that tests and the fuzz target
// can see what the dispatchers delivered. The record keeps the latest calls only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

struct HANDLER_CALL
{
    std::string handler;       // the method's name, e.g. "FieldSocketMonsterHide"
    std::vector<uint8_t> body; // what it was given (the whole message for whole-message handlers)
};

void NoteHandlerCall(const char* handler, std::span<const uint8_t> body = {});
// The call with the values as its body, four bytes each.
void NoteHandlerValues(const char* handler, std::initializer_list<int32_t> values);
// The calls noted since the last take, oldest first; the record is emptied.
std::vector<HANDLER_CALL> TakeHandlerCalls();
