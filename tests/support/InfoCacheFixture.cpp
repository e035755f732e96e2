/*
 * Points the content folder and the debug-line hook at this object, then builds caches on files
 * written there. Both are global settings, so two live fixtures would overwrite each other's.
 */
#include "support/InfoCacheFixture.h"

#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <filesystem>
#include <fstream>

CInfoCacheFixture::CInfoCacheFixture()
{
    m_dir = m_scratch.path().string();
    std::filesystem::create_directories(m_dir + "/Res-Tex");
    orv::SetContentDir(m_dir);
    // The hook captures `this`, so the destructor has to remove it.
    orv::SetDebugLineHook([this](std::string_view line) { debugLines.emplace_back(line); });
}

CInfoCacheFixture::~CInfoCacheFixture()
{
    // The cache goes first, while the hook and debugLines still work.
    cache.reset();
    orv::SetDebugLineHook({});
    orv::SetContentDir("");
}

std::string CInfoCacheFixture::ContentPath(const std::string& name) const
{
    return m_dir + "/Res-Tex/" + name;
}

void CInfoCacheFixture::WriteContentFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::ofstream file(ContentPath(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CInfoCache& CInfoCacheFixture::Load(const COmiWriter& writer)
{
    WriteContentFile("omi.tex", writer.Bytes());
    return LoadExisting();
}

CInfoCache& CInfoCacheFixture::LoadExisting()
{
    // Destroys the old cache before the new one is built, so the two never coexist.
    cache.reset();
    cache = std::make_unique<CInfoCache>(appLock, pending);
    // A failed load still returns the cache; check `loaded`.
    loaded = cache->LoadOmi();
    return *cache;
}
