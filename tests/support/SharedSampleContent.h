#pragma once
// The sample content for tests that run the client on it: written once per build tree (the build's
// test_sample_content step) and copied into each test's folder.

#include <string>

// Copies the sample content into `dir`, over what is there; false with `error` set when the
// build's sample content is missing or could not be copied.
bool CopySampleContent(const std::string& dir, std::string& error);
