#pragma once
// Cutting a text to a pixel width for fields that show one line of a longer name.

#include <cstddef>

class CTextureFont;

// When the text is not narrower than `width`, cuts it in place by whole characters and appends
// ".." until it fits (or only ".." is left). `capacity` is the buffer's size with its terminator.
void FitTextWithDots(CTextureFont* font, int width, char* text, size_t capacity);
