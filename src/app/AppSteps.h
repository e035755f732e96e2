#pragma once
// Steps of the application's set-up and tear-down, each noted for the step hook of the tests and
// each tolerating an object that was never created.

#include <string_view>

namespace orv
{
void NoteAppStep(std::string_view step);

template <typename T>
void DeleteObject(T*& object, std::string_view step)
{
    if (object == nullptr) return;
    NoteAppStep(step);
    delete object;
    object = nullptr;
}

template <typename T>
void InitDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    NoteAppStep(step);
    object->InitDeviceObjects();
}

template <typename T>
void RestoreDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    NoteAppStep(step);
    object->RestoreDeviceObjects();
}

template <typename T>
void DeleteDevice(T* object, std::string_view step)
{
    if (object == nullptr) return;
    NoteAppStep(step);
    object->DeleteDeviceObjects();
}
} // namespace orv
