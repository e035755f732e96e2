#pragma once
// The mail page of the community window.
// Least form until the mail windows are built: it records the title requests.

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
};
