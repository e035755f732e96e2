#pragma once
// The craft drawn as a window's preview: its angles, the try-on colour and the preview model.

#include "world/MyGear.h"

class CMyGearPreview
{
public:
    explicit CMyGearPreview(CMyGear& gear);
    ~CMyGearPreview(); // out of line, as the constructor: the records are complete only there
    CMyGearPreview(const CMyGearPreview&) = delete;
    CMyGearPreview& operator=(const CMyGearPreview&) = delete;

    void ShowItemWindowPreviewAt(int x, int y);
    float GetPreviewPitch() const { return m_fPreviewPitch; }
    float GetPreviewYaw() const { return m_fPreviewYaw; }
    void PrepareShopPreview();
    // Draws the own craft as a window's preview with that world matrix; `look` is the effect number
    // of the armour the preview wears (0: the craft's own model), `tryOn` whether a shop's try-on
    // colour paints it. View and projection are the caller's.
    void RenderPreviewModel(const D3DXMATRIX& world, int32_t look, bool tryOn);
    // The preview's four weapon mounts in model space, and whether its model carries the unit
    // kind's engine effect, which shows the kind's attachment model with it: in city mode those of
    // the model the preview draws for `look`, else those of the live model.
    bool GetPreviewFittings(int32_t look, D3DXMATRIX (&mounts)[4]);
    int32_t GetPreviewColour() const { return m_nPreviewColour; }
    void SetPreviewColour(int32_t value) { m_nPreviewColour = value; }
    void SetPreviewYaw(float value) { m_fPreviewYaw = value; }
    void SetPreviewPitch(float value) { m_fPreviewPitch = value; }
    // The angles the preview starts at, taken again on every change of the in-game side panels.
    void ResetPreviewAngles()
    {
        m_fPreviewPitch = kStartPitch;
        m_fPreviewYaw = kStartYaw;
    }
    static constexpr float kStartPitch = -0.65f;
    static constexpr float kStartYaw = -0.55f;

    // The effect records of the city preview's model, read again when the model number changes.
    std::unique_ptr<CConditionEffectSet> m_pPreviewEffectSet;
    int32_t m_nPreviewEffectSetNumber = -1;
    // Accessors and previews.
    float m_fPreviewPitch = kStartPitch;
    float m_fPreviewYaw = kStartYaw;
    // The colour a shop tries on the preview; 0 shows the craft's own paint.
    int32_t m_nPreviewColour = 0;

private:
    CMyGear& m_Gear;
};
