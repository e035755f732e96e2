#pragma once
// The sky dome and clouds of the current map around the camera, each in a day and a night
// version, cross-faded by the scene's daylight. The scene loads the four models at every map
// change; the frame draws them before the world on maps whose sky flag is set.

#include "engine/XModel.h"

#include <memory>

class CSkyObject : public CXModel
{
public:
    CSkyObject();
    ~CSkyObject() override;

    // Loads the day and night sky and clouds named by the current map's record; a missing or
    // unreadable file leaves its layer out. Always 0.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // Draws sky and clouds around the camera; the caller checks the map's sky drawing flag.
    void RenderSky();

    std::unique_ptr<CXModel> m_pDaySky;
    std::unique_ptr<CXModel> m_pNightSky;
    D3DXMATRIX m_mSky;
    std::unique_ptr<CXModel> m_pDayClouds;
    std::unique_ptr<CXModel> m_pNightClouds;
    float m_fCloudTime = 0.0f; // advanced while clouds are drawn, never reset

private:
    void DrawLayer(CXModel& model, float time);
};
