#pragma once
// The message boxes open over a screen, drawn above everything else of it.
// Least form until the interface framework is built: a count of open boxes and of draws, and the
// last box asked for.

#include <string>

class CMessageBoxManager
{
public:
    bool HasBoxes() const { return m_nBoxCount > 0; }
    void RenderBoxes() { ++m_nRenders; }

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
    std::string m_strLastText;
    int m_nLastType = 0;
    int m_nLastSeconds = 0;
};
