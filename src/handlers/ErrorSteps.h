/*
 * Builds the rows of the error tables at compile time, with one maker for each common shape of
 * ERROR_STEP. Each maker puts its arguments into the fields that RunErrorSteps reads for that
 * step, so a table row cannot mix up the meaning of `value`. Rows for the same request and code
 * form a sequence and run in table order.
 */
#pragma once
// Short makers for the rows of the error tables (internal to the table sources).

#include "handlers/ErrorTables.h"

namespace error_steps
{
// The rows' wildcards: every request of a common table, every code not named.
constexpr uint16_t kAny = ERROR_ANY_REQUEST;
constexpr uint16_t kOther = ERROR_OTHER_CODES;
constexpr ERROR_STEP Text(uint16_t request, uint16_t code, const char* text, uint32_t colour = 0)
{
    return {request, code, ErrorStep::Line, colour, text};
}
// The format takes its number from the report when the refusal arrives, whereas Number fixes it in
// the row.
constexpr ERROR_STEP Param1(uint16_t request, uint16_t code, const char* format)
{
    return {request, code, ErrorStep::LineParam1, 0, format};
}
constexpr ERROR_STEP Number(uint16_t request, uint16_t code, const char* format, uint32_t number)
{
    return {request, code, ErrorStep::LineNumber, number, format};
}
constexpr ERROR_STEP Named(uint16_t request, uint16_t code, const char* format, const char* name)
{
    return {request, code, ErrorStep::LineName, 0, format, name};
}
// The general form, for steps without a maker of their own, such as GiftTargetLine or
// WarpQuestLine.
constexpr ERROR_STEP Step(uint16_t request, uint16_t code, ErrorStep step, const char* text = nullptr,
                          uint32_t value = 0)
{
    return {request, code, step, value, text};
}
constexpr ERROR_STEP Box(uint16_t request, uint16_t code, int type, const char* text)
{
    return {request, code, ErrorStep::Box, static_cast<uint32_t>(type), text};
}
constexpr ERROR_STEP SelectBox(uint16_t request, uint16_t code, int type, const char* text)
{
    return {request, code, ErrorStep::SelectBox, static_cast<uint32_t>(type), text};
}
constexpr ERROR_STEP End(uint16_t request, uint16_t code, const char* text)
{
    return {request, code, ErrorStep::Fatal, 0, text};
}
constexpr ERROR_STEP Enable(uint16_t request, uint16_t code)
{
    return {request, code, ErrorStep::Enable, 0, nullptr};
}
constexpr ERROR_STEP None(uint16_t request, uint16_t code)
{
    return {request, code, ErrorStep::Nothing, 0, nullptr};
}
// The repair travels in `value`, and RunErrorSteps casts it back.
constexpr ERROR_STEP Fix(uint16_t request, uint16_t code, ErrorRepair repair)
{
    return {request, code, ErrorStep::Repair, repair, nullptr};
}
} // namespace error_steps
