/*
 * Sends each line or box to an optional hook first and then to the list or window that shows it.
 * The hook is told even when that target does not exist, so reports can be observed without any
 * user interface. The functions that ask about or close boxes bypass the hook.
 */
#include "handlers/Reports.h"

#include "faces/MessageBoxes.h"
#include "faces/SelectWindow.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "interface/MessageBoxManager.h"
#include "ui/MessageList.h"

#include <utility>

namespace
{
// One hook for the whole program; setting another replaces it.
orv::ReportHook g_Hook;

void Notify(ReportKind kind, uint32_t value, const char* text)
{
    if (g_Hook) g_Hook(kind, value, text);
}
} // namespace

void orv::SetReportHook(ReportHook hook)
{
    g_Hook = std::move(hook);
}

void AddSystemLine(CMessageList* list, const char* text, uint32_t colour)
{
    // Comes before Notify, because the hook takes a string_view and building one from a null
    // pointer is undefined.
    if (!text) return;
    Notify(ReportKind::Line, colour, text);
    if (list) list->AddMessage(text, colour, SYSTEM_LINE_KIND);
}

void AddSystemLine(const CHandlerGroup& group, const char* text, uint32_t colour)
{
    AddSystemLine(group.Objects().m_pMessageList, text, colour);
}

void AddGameBox(const char* text, int boxType, int32_t param1, uint32_t extra1, uint32_t extra2)
{
    Notify(ReportKind::Box, static_cast<uint32_t>(boxType), text);
    if (IMessageBoxes* boxes = handler_windows::GameBoxes())
        boxes->AddMessageBox(text, boxType, param1, 0, 0, extra1, extra2);
}

void AddSelectBox(const char* text, int boxType)
{
    Notify(ReportKind::SelectBox, static_cast<uint32_t>(boxType), text);
    if (ISelectWindow* select = faces::SelectWindow()) select->MessageBoxes().AddMessageBox(text, boxType);
}

bool HasSelectBox(int boxType)
{
    ISelectWindow* select = faces::SelectWindow();
    return select && select->MessageBoxes().HasBox(boxType);
}

bool HasGameBox(int boxType)
{
    const IMessageBoxes* boxes = handler_windows::GameBoxes();
    return boxes && boxes->HasBox(boxType);
}

void CloseGameBox(int boxType)
{
    // Looks the manager up once and closes only a type it reports as open.
    if (IMessageBoxes* boxes = handler_windows::GameBoxes(); boxes && boxes->HasBox(boxType))
        boxes->CloseBox(boxType);
}
