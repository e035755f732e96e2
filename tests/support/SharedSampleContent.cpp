/*
 * Copies the folder named by the build's ORV_TEST_SAMPLE_CONTENT macro, reporting file system
 * failures as text.
 */
#include "support/SharedSampleContent.h"

#include <filesystem>
#include <system_error>

bool CopySampleContent(const std::string& dir, std::string& error)
{
    const std::filesystem::path content = ORV_TEST_SAMPLE_CONTENT;
    std::error_code failure;
    // The error-code form gives false for a missing folder instead of throwing.
    if (!std::filesystem::is_directory(content, failure))
    {
        error = "the sample content " + content.string() + " is missing: build the test_sample_content target";
        return false;
    }
    // A failure partway leaves the files copied so far in `dir`.
    std::filesystem::copy(content, dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          failure);
    if (failure) error = "copying the sample content into " + dir + ": " + failure.message();
    return !failure;
}
