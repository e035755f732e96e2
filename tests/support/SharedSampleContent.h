#pragma once
// The sample content for tests that run the client on it: built once per test program and copied
// into each test's folder. Building it (pictures, sounds, music) takes seconds under the
// sanitizers, a copy a few milliseconds.

#include <string>

// Copies the sample content into `dir`, over what is there; false with `error` set when the
// content could not be built or copied.
bool CopySampleContent(const std::string& dir, std::string& error);
