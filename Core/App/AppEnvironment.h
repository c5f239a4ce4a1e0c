// The start and end of an application: the command line and environment in framework
// containers, the starting language, the translation files next to the executable, the
// "--export-tr" option, the guarded main function and the exit code.
//
// The entry point of every application is this sequence:
//   InitAppEnvironment(); InitWindowSystem(instance); RunAppMain(main); CloseAllTopCtrls();
//   ShutdownWindowSystem(); ExitAppEnvironment(); return GetExitCode();
#pragma once

namespace Qel {

void InitAppEnvironment();
void InitApplication();
void RunAppMain(void (*main)()); // an ExitExc leaving main ends it normally
void ExitAppEnvironment();        // waits for the counted threads

void SetExitCode(int code);
int  GetExitCode();
[[noreturn]] void Exit(int code); // stores the code, then throws ExitExc
bool IsMainRunning();

// The arguments without the program name; the 8-bit list is converted on first use.
const Vector<WString>& GetArgumentsW();
const Vector<String>&  GetArguments();
// The environment at start, names upper-cased; the 8-bit map is built once per default
// character set.
const HashMap<WString, WString>& GetEnvironmentMapW();
const HashMap<String, String>&   GetEnvironmentMap();
// The variable in the live environment; empty when it is not set.
String GetEnvironmentText(const char *name);

// Loads every "*.tr" file of the folder; one that fails is skipped.
void LoadTranslationFiles(const char *folder);

} // namespace Qel
