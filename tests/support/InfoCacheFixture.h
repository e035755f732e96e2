#pragma once
// A static-data cache loaded from a cache file written into a fresh content folder.

#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "omiwriter/OmiWriter.h"
#include "support/ScratchDir.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CInfoCacheFixture
{
public:
    CInfoCacheFixture();
    ~CInfoCacheFixture();

    // Writes ".\Res-Tex\<name>" under the content folder.
    void WriteContentFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string ContentPath(const std::string& name) const;
    // A new cache on "omi.tex" written from the given writer; LoadOmi's result in loaded.
    CInfoCache& Load(const COmiWriter& writer);
    CInfoCache& LoadExisting();

    std::recursive_mutex appLock;
    INFO_REQUEST_LISTS pending;
    std::unique_ptr<CInfoCache> cache;
    bool loaded = false;
    std::vector<std::string> debugLines;

private:
    ScratchDir m_scratch;
    std::string m_dir;
};
