#pragma once
// The probe of the dispatchers' order: a server line (T_FC_STRING_128 of kind 0) whose text carries
// a mark, and the marks of the lines the client wrote, in order, seen through the report hook.

#include "handlers/Reports.h"
#include "net/MessageTypes.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<uint8_t> Message(uint16_t type, std::vector<uint8_t> body = {})
{
    body.insert(body.begin(), {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)});
    return body;
}

inline std::vector<uint8_t> ProbeMessage(int mark)
{
    std::vector<uint8_t> body(129, 0);
    std::snprintf(reinterpret_cast<char*>(body.data() + 1), body.size() - 1, "probe %d", mark);
    return Message(T_FC_STRING_128, std::move(body));
}

class HandledProbes
{
public:
    HandledProbes()
    {
        orv::SetReportHook(
            [this](ReportKind kind, uint32_t, std::string_view text)
            {
                int mark = 0;
                if (kind == ReportKind::Line && std::sscanf(std::string(text).c_str(), "probe %d", &mark) == 1)
                    m_Marks.push_back(mark);
            });
    }
    ~HandledProbes() { orv::SetReportHook({}); }
    HandledProbes(const HandledProbes&) = delete;
    HandledProbes& operator=(const HandledProbes&) = delete;
    const std::vector<int>& Marks() const { return m_Marks; }

private:
    std::vector<int> m_Marks;
};
