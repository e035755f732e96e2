#pragma once
// The program's string table (the resource folder names) and the texts of resource failures.

#include "platform/Types.h"

constexpr UINT IDS_FOLDER_MAP = 2; // ".\Res-Map\"
constexpr UINT IDS_FOLDER_OBJ = 3; // ".\Res-Obj\": object and model archives
constexpr UINT IDS_FOLDER_TEX = 4; // ".\Res-Tex\": textures and data archives
constexpr UINT IDS_FOLDER_EFF = 5; // ".\Res-Eff\"

// Copies the string of that id, cut to bufferMax - 1 characters and terminated, and returns its
// length; 0 with an empty buffer when the id does not exist.
int LoadString(UINT id, char* buffer, int bufferMax);

// The text of a resource-failure kind 0 to 7; null for any other kind.
const char* GetResourceErrorText(int kind);
