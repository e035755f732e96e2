#pragma once
// Clipboard text, GBK on our side and UTF-8 on the system's.

#include <string>
#include <string_view>

namespace orv
{
// Empty when the clipboard holds no text.
std::string GetClipboardText();
bool SetClipboardText(std::string_view gbk);
} // namespace orv
