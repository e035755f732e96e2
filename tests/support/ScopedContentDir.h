#pragma once
// Makes a folder the content folder for one test, with the client.cfg settings read from it, and
// puts the default folder and settings back when the test ends, also when an assertion ends it early.

#include "core/Settings.h"
#include "platform/ContentPath.h"

#include <filesystem>

class ScopedContentDir
{
public:
    explicit ScopedContentDir(const std::filesystem::path& dir)
    {
        orv::SetContentDir(dir.string());
        ReloadClientSettings();
    }
    ~ScopedContentDir()
    {
        orv::SetContentDir("");
        ReloadClientSettings();
    }
    ScopedContentDir(const ScopedContentDir&) = delete;
    ScopedContentDir& operator=(const ScopedContentDir&) = delete;
};
