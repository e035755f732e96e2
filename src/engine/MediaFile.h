#pragma once
// Where a media file the frame names (an effect source, a model) opens under the content folder.

#include "platform/Types.h"

// The system's file-not-found result (Win32 error 2 as an HRESULT).
constexpr HRESULT E_FILENOTFOUND = static_cast<HRESULT>(0x80070002u);

// The path under which a media file opens: the name itself, else its last component, each
// resolved under the content folder. E_FILENOTFOUND with the name copied to out when neither opens.
HRESULT FindMediaFile(char* out, int capacity, const char* fileName);
