#pragma once
// Makes a folder the content folder for one test of the platform, and puts the default folder back
// when the test ends, also when an assertion ends it early. The higher layers' tests take
// ScopedContentDir, which also reads the client.cfg settings from the folder.

#include "platform/ContentPath.h"

#include <filesystem>

class ScopedContentPath
{
public:
    explicit ScopedContentPath(const std::filesystem::path& dir) { orv::SetContentDir(dir.string()); }
    ~ScopedContentPath() { orv::SetContentDir(""); }
    ScopedContentPath(const ScopedContentPath&) = delete;
    ScopedContentPath& operator=(const ScopedContentPath&) = delete;
};
