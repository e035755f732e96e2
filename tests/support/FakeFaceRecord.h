#pragma once
// The one record every window fake writes: what each face was asked (the face's name and method,
// the arguments as text and as their bytes) in call order, and the answers a test sets for queries
// (zero, null or empty otherwise). CFakeWindow is the plain window every family hands out.

#include "faces/Window.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FACE_CALL
{
    std::string name;              // "IMainHud::SetExp"
    std::vector<std::string> args; // each argument as text
    std::vector<uint8_t> body;     // the arguments' bytes: numbers as stored, texts and spans as they are
};

// The calls recorded since the last take, oldest first; the record is emptied.
std::vector<FACE_CALL> TakeFaceCalls();
std::vector<std::string> TakeFaceCallNames();
// Each call as "IFace::Method", or "IFace::Method(a, b)" with its arguments as text.
std::vector<std::string> TakeFaceCallTexts();
// How often the call (a name or a text with arguments) is among the calls.
inline int FaceCallCount(const std::vector<std::string>& calls, std::string_view call)
{
    int count = 0;
    for (const std::string& each : calls) count += each == call;
    return count;
}

// The answer of a query, by "IFace::Method(a, b)" for those arguments or "IFace::Method" for any;
// the value's type is the method's return type.
void SetFaceAnswer(const std::string& name, std::any value);
// Forgets the recorded calls and the answers.
void ResetFaceRecord();

class CFakeWindow : public IWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
};
