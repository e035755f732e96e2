// The deferred fatal exit and the resource paths of the application.
#include "app/ClientApplication.h"

#include "app/DataFileReport.h"
#include "core/GbkText.h"
#include "data/QuestManager.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "world/MyGear.h"

#include <cstring>

// Ends nothing itself: it stores the message and posts WM_CLOSE, so the caller runs on until the
// message loop takes the post. The result tells only whether the post succeeded.
BOOL CClientApplication::FatalExit(const char* text)
{
    m_bShowFatalMessage = TRUE;
    CopyGbkText(m_szFatalMessage, sizeof(m_szFatalMessage), text ? text : "");
    return PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

void CClientApplication::ReportResourceError(int kind)
{
    const char* text = GetResourceErrorText(kind);
    FatalExit(text ? text : "");
}

int CClientApplication::GetResourcePath(std::string& out, UINT folderId, std::string_view fileName)
{
    // The leading :: selects the free function; without it the name would find this member and
    // call itself without end.
    return ::GetResourcePath(out, folderId, fileName);
}

namespace
{
void SendDataFileReport(std::string_view name, uint32_t size, const uint8_t digest[32])
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoCheckResObjChecksum(0, name, size, digest));
}
} // namespace

void CClientApplication::ReportOmiDigest()
{
    SendDataFileReport("omi.tex", m_nOmiSize, m_OmiDigest);
}

void CClientApplication::ReportQuestDigest()
{
    uint8_t digest[32];
    int32_t size = 0;
    char name[64];
    // The manager is tested before it is used, and a failed digest returns here, so the
    // uninitialised digest and name are not sent.
    if (m_pQuestManager == nullptr || !m_pQuestManager->GetQuestFileDigest(digest, size, name)) return;
    SendDataFileReport(name, static_cast<uint32_t>(size), digest);
}

// Returns 0 only for a number that is not reported; it is 1 even when there is no own gear or the
// digest fails and nothing is sent.
int CClientApplication::ReportObjectDigest(int objectNumber)
{
    if (!IsReportedObjectNumber(objectNumber)) return 0;
    const std::string path = ObjectArchivePath(objectNumber);
    uint8_t digest[32];
    uint32_t size = 0;
    if (g_pMyGear && g_pMyGear->ComputeFileDigest(digest, size, path.c_str()))
        SendDataFileReport(ObjectArchiveName(objectNumber).c_str(), size, digest);
    return 1;
}
