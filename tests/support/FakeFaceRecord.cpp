/*
 * Keeps the calls and the answers in one pair of globals behind a mutex, so fakes may be used from
 * several threads. Fakes append calls and look up answers; tests set answers, take the calls and
 * reset both. Answers stay until replaced or reset, while each take empties the list of calls.
 */
#include "support/FakeFaceRecordInternal.h"

#include "ui/UIWindow.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_FaceRecordMutex;
std::vector<FACE_CALL> g_FaceCalls;
std::map<std::string, std::any> g_FaceAnswers;
} // namespace

void RecordFaceCall(FACE_CALL call)
{
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceCalls.push_back(std::move(call));
}

std::optional<std::any> FindFaceAnswer(const std::string& key, const char* name)
{
    std::lock_guard lock(g_FaceRecordMutex);
    auto found = g_FaceAnswers.find(key);
    // The exact key goes first, so an answer for certain arguments beats the general one.
    if (found == g_FaceAnswers.end()) found = g_FaceAnswers.find(name);
    if (found == g_FaceAnswers.end()) return std::nullopt;
    return found->second;
}

std::vector<FACE_CALL> TakeFaceCalls()
{
    std::lock_guard lock(g_FaceRecordMutex);
    return std::exchange(g_FaceCalls, {});
}

std::vector<std::string> TakeFaceCallNames()
{
    std::vector<std::string> names;
    // TakeFaceCalls locks by itself; holding the non-recursive mutex here would deadlock. The
    // arguments and bodies are dropped with the calls.
    for (FACE_CALL& call : TakeFaceCalls()) names.push_back(std::move(call.name));
    return names;
}

std::vector<std::string> TakeFaceCallTexts()
{
    std::vector<std::string> texts;
    for (const FACE_CALL& call : TakeFaceCalls())
    {
        std::string text = call.name;
        // Has to build the same text as FaceAnswer builds for its key, or the texts tests see
        // wouldn't work as names for answers.
        for (size_t i = 0; i < call.args.size(); ++i) text += (i == 0 ? "(" : ", ") + call.args[i];
        if (!call.args.empty()) text += ")";
        texts.push_back(std::move(text));
    }
    return texts;
}

void SetFaceAnswer(const std::string& name, std::any value)
{
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceAnswers[name] = std::move(value);
}

void ResetFaceRecord()
{
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceCalls.clear();
    g_FaceAnswers.clear();
}

int CFakeWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWindow::Render()
{
    NoteFaceCall("IWindow::Render");
}

void CFakeWindow::Tick()
{
    NoteFaceCall("IWindow::Tick");
}

BOOL CFakeWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWindow::IsShown", {});
}

void CFakeWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWindow::SetShown", shown);
}
