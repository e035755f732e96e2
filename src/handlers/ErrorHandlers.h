#pragma once
// The field and IM servers' refusals: release what waited for the answer, a diagnostic line for
// privileged accounts, the text and repair of the (request, code) pair from the error tables, and
// the end of the program when the server closes the connection.

#include "handlers/HandlerGroup.h"

struct ERROR_REPORT;
struct ERROR_STEP;
enum ErrorRepair : uint32_t;

class CErrorHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketError(MessageBody body);
    void IMSocketError(MessageBody body);
    // The (request, code) pairs of the error tables: 1 when the codes common to every request
    // handled the report; the by-request tables always give 0.
    int ShowFieldAttackError(const ERROR_REPORT& report);
    int ShowFieldError(const ERROR_REPORT& report);
    int ShowIMGuildError(const ERROR_REPORT& report);
    int ShowIMChatError(const ERROR_REPORT& report);
    // "解除[%s]技能" for a released energy skill the client knows.
    void ShowSkillReleasedLine(int32_t skillItemNumber);
    void RunErrorSteps(std::span<const ERROR_STEP> steps, const ERROR_REPORT& report);
    void RunErrorRepair(ErrorRepair repair, const ERROR_REPORT& report);
    void ShowWarpQuestLine(uint16_t mapNumber, bool preparingWhenUnknown);
};
