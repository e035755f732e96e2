// The static-data cache file comes from the content folder: any bytes must load what is whole
// and never read past the end.

#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "platform/ContentPath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// Kept alive until the exit handler has removed the folder.
const std::string& ContentFolder()
{
    static const std::string* folder = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-omi-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(pattern + "/Res-Tex");
        orv::SetContentDir(pattern);
        std::atexit(
            []
            {
                std::error_code error;
                std::filesystem::remove_all(ContentFolder(), error);
            });
        return new std::string(pattern);
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ContentFolder() + "/Res-Tex/omi.tex";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::recursive_mutex lock;
    INFO_REQUEST_LISTS pending;
    CInfoCache cache(lock, pending);
    cache.LoadOmi();
    for (int32_t number : {0, 1, 100})
    {
        cache.GetItemInfo(number);
        cache.GetGuildMark(static_cast<uint32_t>(number));
        cache.GetLuckyMachine(number);
    }
    std::vector<const BUILDINGNPC_INFO*> buildings;
    cache.CollectBuildingNpcsOfMap(0, buildings);
    MIXING_INFO request{};
    cache.FindMixingInfo(request);
    return 0;
}
