/*
 * Answers how a message box of a given type number looks and behaves, from range lists turned once
 * into a 140-row table. The first query builds the table by walking each list and setting one
 * trait per listed type; later queries only index it. The public functions all read through one
 * bounds-checked lookup, so a type outside the table gets the defaults.
 */
#include "interface/MessageBoxTypes.h"

#include <array>
#include <initializer_list>

namespace
{
// Both ends are inclusive, so {12, 16} covers five types and {6, 6} a single one.
struct RANGE
{
    int first, last;
};
using RANGES = std::initializer_list<RANGE>;

// The defaults describe a type that no list names, such as 4, 5 or 8.
struct TYPE_TRAITS
{
    MESSAGE_BOX_KIND kind = MSGBOX_BARE;
    bool exclusive = false;
    bool enterConfirms = false;
    bool twoButtons = false;
};

// The six kind lists share no type, so their order doesn't matter; a type put in two of them would
// take the kind marked last.
const RANGES kQuestionTypes = {{0, 3},     {6, 6},     {12, 16},   {18, 20},   {23, 26},   {30, 30},  {32, 33},
                               {35, 35},   {37, 37},   {43, 43},   {45, 45},   {48, 48},   {50, 55},  {59, 59},
                               {61, 64},   {68, 68},   {70, 72},   {76, 77},   {79, 79},   {83, 83},  {85, 85},
                               {88, 88},   {91, 92},   {94, 102},  {104, 104}, {106, 106}, {109, 111}, {113, 113},
                               {116, 120}, {123, 124}, {129, 130}, {132, 136}, {138, 138}};
const RANGES kTextInputTypes = {{7, 7},   {9, 11},    {17, 17},   {31, 31},   {38, 38},   {42, 42},   {47, 47},
                                {58, 58}, {60, 60},   {67, 67}, {69, 69},   {73, 75},   {78, 78},   {82, 82},   {103, 103},
                                {107, 107}, {112, 112}, {121, 122}, {125, 128}, {131, 131}, {137, 137}};
const RANGES kNumberInputTypes = {{22, 22}, {27, 28}, {44, 44}, {46, 46}, {49, 49}, {56, 57}, {66, 66}, {108, 108}};
const RANGES kNoticeTypes = {{39, 41},  {65, 65},  {84, 84},   {86, 87},   {89, 90},
                             {93, 93},  {105, 105}, {114, 115}, {139, 139}};
const RANGES kCancelOnlyTypes = {{36, 36}, {81, 81}};
const RANGES kChoiceTypes = {{80, 80}};

const RANGES kExclusiveTypes = {{9, 11},   {14, 17},   {26, 27},   {31, 31},   {36, 36},  {38, 39},  {41, 44},
                                {50, 51},  {54, 54},   {56, 72},   {74, 74},   {78, 79},  {81, 83},  {85, 87},
                                {92, 92},  {94, 97},   {101, 103}, {106, 114}, {121, 121}, {123, 123}, {125, 131}};
// Enter confirms each typing type but 38, and some question types such as 23 as well.
const RANGES kEnterTypes = {{7, 7},   {9, 11},   {17, 17},   {22, 23},   {27, 28},   {31, 31},   {42, 42},
                            {44, 44}, {46, 47},  {49, 49},   {56, 58},   {60, 60},   {66, 75},   {78, 79},
                            {81, 83}, {85, 85},  {88, 88},   {98, 103},  {107, 108}, {112, 112}, {121, 122},
                            {125, 128}, {131, 132}, {137, 137}};
// Holds exactly the question, text, number and choice types, so a type that changes kind may have
// to move here too.
const RANGES kTwoButtonTypes = {{0, 3},   {6, 7},   {9, 20},  {22, 28},   {30, 33},   {35, 35},  {37, 38},
                                {42, 64}, {66, 80}, {82, 83}, {85, 85},   {88, 88},   {91, 92},  {94, 104},
                                {106, 113}, {116, 138}};

using TRAIT_TABLE = std::array<TYPE_TRAITS, MESSAGE_BOX_TYPE_COUNT>;

// Writes without a bounds check, so no range may end past 139. Only the trait the setter touches
// changes, which lets a kind and flags be laid over the same row.
void Mark(TRAIT_TABLE& table, RANGES ranges, void (*set)(TYPE_TRAITS&))
{
    for (const RANGE& range : ranges)
        for (int type = range.first; type <= range.last; ++type) set(table[type]);
}

TRAIT_TABLE BuildTraits()
{
    TRAIT_TABLE table{};
    Mark(table, kQuestionTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_QUESTION; });
    Mark(table, kTextInputTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_TEXT_INPUT; });
    Mark(table, kNumberInputTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_NUMBER_INPUT; });
    Mark(table, kNoticeTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_NOTICE; });
    Mark(table, kCancelOnlyTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_CANCEL_ONLY; });
    Mark(table, kChoiceTypes, [](TYPE_TRAITS& t) { t.kind = MSGBOX_CHOICE; });
    Mark(table, kExclusiveTypes, [](TYPE_TRAITS& t) { t.exclusive = true; });
    Mark(table, kEnterTypes, [](TYPE_TRAITS& t) { t.enterConfirms = true; });
    Mark(table, kTwoButtonTypes, [](TYPE_TRAITS& t) { t.twoButtons = true; });
    return table;
}

const TYPE_TRAITS& Traits(int type)
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const TRAIT_TABLE table = BuildTraits();
    static const TYPE_TRAITS none{};
    return type >= 0 && type < MESSAGE_BOX_TYPE_COUNT ? table[type] : none;
}
} // namespace

MESSAGE_BOX_KIND GetMessageBoxKind(int type)
{
    return Traits(type).kind;
}

bool IsExclusiveMessageBox(int type)
{
    return Traits(type).exclusive;
}

bool IsEnterConfirmType(int type)
{
    return Traits(type).enterConfirms;
}

bool HasTwoButtonsType(int type)
{
    return Traits(type).twoButtons;
}

bool IsNumberType(int type)
{
    // Type 47 is a text-input box that also holds a number, so it counts both here and in
    // IsTypingType.
    return GetMessageBoxKind(type) == MSGBOX_NUMBER_INPUT || type == 47;
}

bool IsTypingType(int type)
{
    const MESSAGE_BOX_KIND kind = GetMessageBoxKind(type);
    return kind == MSGBOX_TEXT_INPUT || kind == MSGBOX_NUMBER_INPUT;
}
