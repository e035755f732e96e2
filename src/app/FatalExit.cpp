// The deferred fatal exit and the resource paths of the application.
#include "app/ClientApplication.h"

#include "app/ResourceStrings.h"
#include "platform/ContentPath.h"
#include "platform/Messages.h"

#include <cstring>

namespace
{

// The longest prefix of text that fits capacity - 1 bytes without splitting a double-byte
// GBK character.
size_t FitGbk(const char* text, size_t capacity)
{
    size_t length = 0;
    while (text[length] != '\0')
    {
        const bool lead = static_cast<unsigned char>(text[length]) >= 0x81 && text[length + 1] != '\0';
        const size_t step = lead ? 2 : 1;
        if (length + step > capacity - 1) break;
        length += step;
    }
    return length;
}

constexpr int kFolderNameMax = 256;

} // namespace

BOOL CClientApplication::FatalExit(const char* text)
{
    m_bShowFatalMessage = TRUE;
    const char* message = text ? text : "";
    const size_t length = FitGbk(message, sizeof(m_szFatalMessage));
    memcpy(m_szFatalMessage, message, length);
    m_szFatalMessage[length] = '\0';
    return PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

void CClientApplication::ReportResourceError(int kind)
{
    const char* text = GetResourceErrorText(kind);
    FatalExit(text ? text : "");
}

int CClientApplication::GetResourcePath(std::string& out, UINT folderId, std::string_view fileName)
{
    out.clear();
    char folder[kFolderNameMax];
    if (LoadString(folderId, folder, sizeof(folder)) == 0) return 0;
    if (!orv::IsSafeRelativePath(fileName)) return 0;
    out = orv::ResolveContentPath(std::string(folder) + std::string(fileName));
    return 1;
}
