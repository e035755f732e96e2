// The call partner's name as the voice boxes set it.
#include "app/ClientApplication.h"

#include "core/GbkText.h"

#include <cstring>

void CClientApplication::SetVoicePeerName(const char* name)
{
    std::memset(m_szVoicePeerName, 0, sizeof(m_szVoicePeerName));
    CopyGbkText(m_szVoicePeerName, sizeof(m_szVoicePeerName), name ? name : "");
}
