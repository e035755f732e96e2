#include "windows/social/ChatWindow.h"

#include "app/AppServices.h"
#include "ui/MessageList.h"

HRESULT CChatWindow::RestoreDeviceObjects()
{
    if (CMessageList* list = GetAppMessageList()) list->FlushPending();
    return S_OK;
}
