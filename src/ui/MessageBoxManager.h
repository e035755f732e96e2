#pragma once
// The message boxes open over a screen, drawn above everything else of it.
// Least form until the message boxes are built: a count of open boxes, of draws and of the
// messages offered, which a test may set it to consume, and the last box asked for.

#include "platform/Types.h"

#include <string>

class CMessageBoxManager
{
public:
    bool HasBoxes() const { return m_nBoxCount > 0; }
    void RenderBoxes() { ++m_nRenders; }
    // The boxes' own pass of the layered windows.
    void Render() { ++m_nLayerRenders; }
    // 2 when a box consumed the message.
    int WndProc(UINT, WPARAM, LPARAM)
    {
        ++m_nMessages;
        return m_nWndProcResult;
    }
    // Input boxes give up the keyboard when another window comes to the front.
    void ReleaseKeyboard() { ++m_nKeyboardReleases; }

    // A box whose confirmation carries out the action of its type.
    void AddMessageBox(const char* text, int boxType)
    {
        ++m_nBoxCount;
        m_strLastText = text ? text : "";
        m_nLastType = boxType;
    }
    // A box that closes itself after the seconds, counting them down with the format.
    void AddTimedMessageBox(const char* text, int boxType, int seconds, const char* /*countdown*/)
    {
        AddMessageBox(text, boxType);
        m_nLastSeconds = seconds;
    }
    bool HasBox(int boxType) const { return m_nBoxCount > 0 && m_nLastType == boxType; }

    int m_nBoxCount = 0;
    int m_nRenders = 0;
    int m_nLayerRenders = 0;
    int m_nMessages = 0;
    int m_nWndProcResult = 1;
    int m_nKeyboardReleases = 0;
    std::string m_strLastText;
    int m_nLastType = 0;
    int m_nLastSeconds = 0;
};
