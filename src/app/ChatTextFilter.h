#pragma once
// The chat word filter over coloured text: the colour codes are taken out, the banned words masked,
// and the text replaced only when a word was found.

class CWordFilter;

// Bytes of the work text the filter runs over, its terminator included.
inline constexpr int CHAT_FILTER_TEXT_SIZE = 200;

// Filters the NUL-terminated text in place. matchPos and matchLength receive the first masked
// run's byte position in the text without colour codes and its length; both 0 when nothing
// matched, and the text is then unchanged. A text whose uncoloured form does not fit the work
// text is left alone, as the filter itself leaves long texts.
void FilterColoredChatText(CWordFilter& filter, char* text, int& matchPos, int& matchLength);
