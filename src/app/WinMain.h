#pragma once
// The program entry: refuses a second running client, reads the launcher's ten fields, creates
// the frame and its window, runs the main loop and shows the stored fatal message after it.
// argv is the process's own argument memory: the login string is wiped from it once read.

#include <functional>
#include <memory>

class CClientApplication;

// Returns the process exit code: the quit message's wParam, or 0 when the client did not start.
int WinMain(int argc, char** argv);

// WinMain with the application object made by makeApplication (tests give a derived one).
using ApplicationFactory = std::function<std::unique_ptr<CClientApplication>()>;
int RunClient(int argc, char** argv, const ApplicationFactory& makeApplication);
