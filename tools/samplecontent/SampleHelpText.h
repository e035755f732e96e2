#pragma once
// The beginner help's text archive of the sample content.

#include <string>

// Writes "helptext.tex" into the folder, enciphered with the client's help-text key.
bool WriteSampleHelpText(const std::string& texDir, std::string& error);
