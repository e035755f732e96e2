#include "windows/social/ChatWindow.h"

#include "faces/WorldServices.h"
#include "ui/MessageList.h"

HRESULT CChatWindow::RestoreDeviceObjects()
{
    if (CMessageList* list = GetAppMessageList()) list->FlushPending();
    return S_OK;
}
