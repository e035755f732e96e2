#include "handlers/HandlerCalls.h"

#include <mutex>
#include <utility>

namespace
{
// A client that runs long without a test reading the record keeps only this many calls.
constexpr size_t kKeptCalls = 256;

std::mutex g_Mutex;
std::vector<HANDLER_CALL> g_Calls;
} // namespace

void NoteHandlerCall(const char* handler, std::span<const uint8_t> body)
{
    std::lock_guard lock(g_Mutex);
    if (g_Calls.size() >= kKeptCalls) g_Calls.erase(g_Calls.begin());
    g_Calls.push_back({handler, std::vector<uint8_t>(body.begin(), body.end())});
}

void NoteHandlerValues(const char* handler, std::initializer_list<int32_t> values)
{
    NoteHandlerCall(handler, std::span(reinterpret_cast<const uint8_t*>(values.begin()),
                                       values.size() * sizeof(int32_t)));
}

std::vector<HANDLER_CALL> TakeHandlerCalls()
{
    std::lock_guard lock(g_Mutex);
    return std::exchange(g_Calls, {});
}
