#pragma once

class CGameData;
class CWordFilter;

// Fills the filter from the "AFList" entry of the enciphered archive ".\Res-Tex\AFList.tex" (key:
// the key_aflist setting), one word per line; the archive stays open in `archive`. 1, or 0 when the
// archive or the entry is missing.
int LoadBannedWordList(CWordFilter& filter, CGameData& archive);
