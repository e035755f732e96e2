#pragma once
// The operator guide's two faces: the speech balloon with its buttons, and the three-picture board
// that explains the training area. The guide owns, initialises, draws and feeds both.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CTextureFont;
class CTutorialGuide;
class CUIImage;
class CUIImageButton;

class CTutorialGuideMenu : public CSceneNode
{
public:
    static constexpr int PIECE_COUNT = 10;
    enum BUTTON
    {
        BUTTON_START,
        BUTTON_CLOSE,
        BUTTON_NEXT,
        BUTTON_LESSON_MENU,
        BUTTON_COUNT
    };

    explicit CTutorialGuideMenu(CTutorialGuide& owner);
    ~CTutorialGuideMenu() override;

    // Makes the font, the buttons and the pieces once, as children that the scene node's
    // forwarding restores, invalidates and deletes.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override {}

    // Wraps the text to `width` pixels, lays the balloon out above the anchor and shows the page's
    // buttons (page type 0: none).
    void SetPage(int anchorX, int anchorY, int tailOffset, const char* text, int width, int page);
    int OnLButtonDown(LPARAM lParam);
    int OnMouseMove();
    int OnLButtonUp(LPARAM lParam);

    const std::vector<std::string>& GetLines() const { return m_Lines; }
    POINT GetTextPosition() const { return {static_cast<int>(m_fX), static_cast<int>(m_fY)}; }
    SIZE GetBalloonSize() const { return {m_nWidth, m_nHeight}; }
    // Shown, and where the button stands (its top-left corner).
    bool IsButtonShown(int button) const;
    POINT GetButtonPosition(int button) const;

private:
    CUIImageButton* Button(int button) const { return m_pButtons[button]; }

    std::vector<std::string> m_Lines;
    float m_fX = 0.0f, m_fY = 0.0f;
    int m_nWidth = 0, m_nHeight = 0;
    CTextureFont* m_pFont = nullptr;
    CUIImageButton* m_pButtons[BUTTON_COUNT] = {};
    CUIImage* m_pPieces[PIECE_COUNT] = {}; // none where the archive lacks the piece
    CTutorialGuide& m_Owner;
    int m_nTailOffset = 0;
};

class CTutorialGuideBoard : public CSceneNode
{
public:
    static constexpr int PICTURE_COUNT = 3;

    explicit CTutorialGuideBoard(CTutorialGuide& owner);
    ~CTutorialGuideBoard() override;

    // Makes the pictures and the button once, as children that the scene node's forwarding
    // restores, invalidates and deletes.
    HRESULT InitDeviceObjects() override;
    // Centres the board by its restored picture and places the button on it.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override {}

    int OnLButtonDown(LPARAM lParam);
    int OnMouseMove();
    int OnLButtonUp(LPARAM lParam);
    // The next picture with its voice; after the third the guide shows its FAQ hint.
    void NextPicture();

    int GetPictureIndex() const { return m_nPicture; }
    POINT GetBoardPosition() const { return {static_cast<int>(m_fX), static_cast<int>(m_fY)}; }

private:
    CUIImage* m_pBoard = nullptr;
    CTutorialGuide& m_Owner;
    CUIImageButton* m_pNextButton = nullptr;
    int m_nPicture = 0;
    CUIImage* m_pPictures[PICTURE_COUNT] = {};
    float m_fX = 0.0f, m_fY = 0.0f;
};
