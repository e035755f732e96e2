/*
 * Keeps one program-wide log of window calls, in the order they were made.
 */
#include "ui/MessageBoxWindows.h"

std::vector<std::string>& MessageBoxWindowCalls()
{
    // Created on first use; callers get the list itself and may clear it.
    static std::vector<std::string> calls;
    return calls;
}

void RecordMessageBoxWindowCall(const std::string& call)
{
    MessageBoxWindowCalls().push_back(call);
}
