#pragma once
// The system windows of the game main: the option window and the FAQ.

#include "windows/city/FaqWindow.h"
#include "windows/city/OptionWindow.h"
