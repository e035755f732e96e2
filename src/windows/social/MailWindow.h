#pragma once
// The mail page of the community window.
// Least form until the mail windows are built: it records the title requests.

#include <cstdint>
#include <string>
#include <vector>

class CMailWindow
{
public:
    virtual ~CMailWindow() = default;
    // Requests one page of the letter titles under the request lock (least form: keeps the page).
    void SendLetterRequestTitle(int page)
    {
        ++m_nTitleRequests;
        m_nLastTitlePage = page;
    }

    int m_nTitleRequests = 0;
    int m_nLastTitlePage = 0;

    // The letters of the page: kind 0 private, 1 broadcast; the shown letter (none: number 0).
    struct LETTER
    {
        int nKind;
        uint32_t Flag;
        uint32_t Number;
        uint32_t Value;
        std::string Title;
        std::string Sender;
        uint32_t DateWords[2];
    };
    std::vector<LETTER> m_Letters;
    int m_nAllLetterRequests = 0;
    int m_bAllLettersDone = 0;
    int m_nShownKind = -1;
    uint32_t m_ShownNumber = 0;
    std::string m_strShownText;
};
