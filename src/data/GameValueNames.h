#pragma once
// Display names of game values (GBK). Lookups that have no name for a value return null.

#include <cstddef>

// The name of the first item kind row with this value (compared as 8-bit); "未知的道具" for none.
const char* GetItemKindName(int kind);
// The craft type of a unit kind with exactly one bit set; "未知的机体" for any other value.
const char* GetGearTypeName(int unitKind);
// Guild rank 0 to 12, else null.
const char* GetGuildRankName(int rank);
// The military rank of a level (taken as 8-bit) from 12 to 100, else null.
const char* GetMilitaryRankName(int level);
const char* GetAutoStatTypeName(int type);
// All bits: "所有对象"; otherwise the first of the bits 1, 2, 4, 8 that is set.
const char* GetInfluenceName(int mask);

// Copies the name of influence 1, 2 or 4 into destination; copies nothing for other values.
// A name is cut at a character, never inside one, to fit destinationSize with its terminator.
void CopyInfluenceName(char* destination, size_t destinationSize, int influence);
// Copies the pilot character's name and returns 1; returns 0 and copies nothing for an unknown
// number. Cut to fit as above.
int GetPilotCharacterName(char* destination, size_t destinationSize, int number);
