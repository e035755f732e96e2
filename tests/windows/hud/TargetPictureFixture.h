#pragma once
// The target pictures' stage on the GL backend: a 1024 x 768 screen, the sample interface art in the
// static-data cache's content folder, the clock frozen, and a camera at the origin looking toward +z
// as the own craft flies.

#include "data/GameData.h"
#include "engine/Camera.h"
#include "omiwriter/OmiWriter.h"
#include "platform/Clock.h"
#include "support/InfoCacheFixture.h"
#include "support/WindowPictureTest.h"
#include "support/WindowScreenApp.h"

#include <gtest/gtest.h>

class TargetPicture : public orv::test::WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        orv::FreezeClock(true);
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(info.ContentPath("")));
        archive.SetFile(".\\Res-Tex\\interface.tex", 0, nullptr, 0, 1);
        g_pInfoCache = &info.Load(COmiWriter());
        camera.m_D3DCamera.SetViewParams({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        camera.m_D3DCamera.SetProjParams(D3DX_PI / 4, 1024.0f / 768.0f, 1.0f, 10000.0f);
        app.LendCamera(&camera);
    }
    void TearDown() override
    {
        app.LendCamera(nullptr);
        g_pInfoCache = nullptr;
        orv::FreezeClock(false);
    }

    CWindowScreenApp app{scene.device, 1024, 768};
    CInfoCacheFixture info;
    CCamera camera;
};
