#pragma once
// A card item gives the pilot a new face: two rows of face pictures with their names, each row
// scrollable, a change button and a cancel button. Open while the pilot walks in a city.

#include "faces/ItemWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTextureFont;
class CUIImage;
class CUIImageButton;

// The name of a pilot face (0-5, 100-105); empty for others.
const char* GetPilotFaceName(int face);

class CFaceChangeWindow : public CUIWindow, public IFaceChangeWindow
{
public:
    CFaceChangeWindow();
    ~CFaceChangeWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // Closes as soon as the pilot no longer walks in a city.
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void Open(int open, uint64_t cardUniqueNumber) override;
    int IsOpen() const override { return m_bOpen; }
    void SendChange();

    int GetSelectedFace() const { return m_nSelectedFace; }
    int GetSelectedSlot() const { return m_nSelectedSlot; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    int GetScroll(int upper) const { return upper ? m_nUpperScroll : m_nLowerScroll; }
    POINT GetCorner() const { return {m_nLeft, m_nTop}; }

private:
    struct FACE_ENTRY
    {
        std::unique_ptr<CUIImage> pImage;
        char Name[20] = {};
        int Face = 0;
    };
    enum BUTTON
    {
        UPPER_RIGHT,
        UPPER_LEFT,
        LOWER_RIGHT,
        LOWER_LEFT,
        CHANGE,
        CANCEL,
        BUTTON_COUNT,
    };

    void BuildFaces(std::vector<FACE_ENTRY>& row, int first);
    void PlaceButtons();
    void RenderRow(const std::vector<FACE_ENTRY>& row, int scroll, int pictureY, int nameY);

    std::unique_ptr<CUIImage> m_pBackground;
    std::unique_ptr<CUIImage> m_pMarker;
    std::array<std::unique_ptr<CUIImageButton>, BUTTON_COUNT> m_pButtons;
    std::unique_ptr<CTextureFont> m_pNameFont[5];
    std::vector<FACE_ENTRY> m_Upper;
    std::vector<FACE_ENTRY> m_Lower;
    int m_bOpen = 0;
    uint64_t m_uCard = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nSelectedSlot = -1;
    int m_nSelectedFace = 0;
    int m_nSelectedRow = 1;
    int m_nUpperScroll = 0;
    int m_nLowerScroll = 0;
};
