#pragma once
// The program entry: refuses a second running client, reads the launcher's ten fields, creates
// the frame and its window, runs the main loop and shows the stored fatal message after it.
// argv is the process's own argument memory: the login string is wiped from it once read.

#include <functional>
#include <memory>

class CClientApplication;

// The process exit codes.
enum CLIENT_EXIT_CODE : int
{
    EXIT_PLAYED = 0,          // the window closed or the game ended; also a refused launch line or a second client
    EXIT_AFTER_EXCEPTION = 1, // an exception ended the main loop
    EXIT_FATAL = 2,           // a fatal end: its text was shown (lost or refused connection, missing content, ...)
    EXIT_NOT_STARTED = 3,     // the window or its device could not be made (no display); nothing was connected
};

// Returns the process exit code (CLIENT_EXIT_CODE).
int WinMain(int argc, char** argv);

// WinMain with the application object made by makeApplication (tests give a derived one).
using ApplicationFactory = std::function<std::unique_ptr<CClientApplication>()>;
int RunClient(int argc, char** argv, const ApplicationFactory& makeApplication);
