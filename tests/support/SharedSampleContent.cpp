#include "support/SharedSampleContent.h"

#include "samplecontent/SampleContent.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <system_error>

namespace
{
struct BuiltContent
{
    BuiltContent()
    {
        if (!BuildSampleContent(dir.path().string(), error) && error.empty())
            error = "the sample content could not be built";
    }
    ScratchDir dir;
    std::string error; // empty when the build succeeded
};

const BuiltContent& TheSampleContent()
{
    static const BuiltContent content;
    return content;
}
} // namespace

bool CopySampleContent(const std::string& dir, std::string& error)
{
    const BuiltContent& content = TheSampleContent();
    if (!content.error.empty())
    {
        error = content.error;
        return false;
    }
    std::error_code failure;
    std::filesystem::copy(content.dir.path(), dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          failure);
    if (failure) error = "copying the sample content into " + dir + ": " + failure.message();
    return !failure;
}
