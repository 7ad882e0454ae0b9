// Starting the programs of the exit routine and changing the current folder, in plain Win32.
#pragma once

// Starts the program of `commandLine` (its first, possibly quoted, word) on its own; nothing
// waits for it. False when it could not be started.
bool mendor_startDetachedProcess(const wchar_t* commandLine);

// Makes `folder` the current folder; false when it cannot be.
bool mendor_setCurrentFolder(const wchar_t* folder);
