#pragma once
// The picture tests' fixture over any test fixture `Base`: the GL screen the windows draw on, a skip
// where no GL context can be had, and the sample interface art copied for the windows and opened as
// their archive. A derived SetUp calls this one first and returns when IsSkipped().

#include "data/GameData.h"
#include "support/ScratchDir.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orv::test
{

template <typename Base = testing::Test>
class WindowPictureTest : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!scene.device) GTEST_SKIP() << "no OpenGL context on the offscreen window: " << scene.reason;
    }

    // The interface archives in `tex`, where the windows look for them through the content folder.
    void CopyInterfaceArt(const std::filesystem::path& tex)
    {
        std::string error;
        ASSERT_TRUE(CopyInterfaceArchives(tex, error)) << error;
    }
    // The same, with `tex`'s interface archive opened as `archive`.
    void OpenInterfaceArt(const std::filesystem::path& tex)
    {
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(tex));
        archive.SetFile((tex / "interface.tex").string().c_str(), 0, nullptr, 0, 1);
    }

    WindowPicture scene;
    CGameData archive;
};

// Windows that draw from the interface archive alone: the art in a folder of the test's own. A
// derived SetUp returns when IsSkipped() or HasFatalFailure().
class InterfaceArtPictureTest : public WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(OpenInterfaceArt(dir.path()));
    }

    ScratchDir dir;
};

} // namespace orv::test
