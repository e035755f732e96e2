#pragma once
// Message boxes with an OK button. Without a display the box is one stderr line "caption: text"
// (UTF-8) and counts as answered with OK.

#include "platform/Types.h"

#include <functional>
#include <string_view>

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;

constexpr int IDOK = 1;

// text and caption are GBK. Returns IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

namespace orv
{
// Tests capture boxes (GBK text and caption, the type) through this hook, which answers in place
// of the player; an empty hook restores the real boxes.
using MessageBoxHook = std::function<int(std::string_view text, std::string_view caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);
} // namespace orv
