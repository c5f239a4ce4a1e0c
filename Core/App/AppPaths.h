// Where the application's files are: the executable, the application name, the home and
// configuration folders, data files, the temporary and the known folders; opening a URL or
// document with the system's handler.
#pragma once

namespace Qel {

String GetExeFilePath();
String GetExeFolder();
String GetExeTitle();
String FileInExeFolder(const char *name);

// The settings are for start-up, before other threads run. A text longer than its setting
// holds (the application name and product tag 254 bytes, the folders 259) is refused.
void   SetAppName(const String& name);
String GetAppName(); // the executable's title unless set
void   SetProductTag(const char *tag);
String GetProductTag();

// HOMEDRIVE followed by HOMEPATH unless set; empty while the environment gives none (or
// more than 259 bytes).
void   SetHomeDirectory(const char *folder);
String GetHomeDirectory();
String FileInHomeDirectory(const char *name);

// In the configuration folder when set; else, in the per-user mode, in the folder named
// after the application below the home folder (created on first use); else next to the
// executable.
void   SetConfigFolder(const String& folder);
void   UseHomeConfigFolder(bool b = true);
String ConfigFilePath(const char *name);
String GetConfigFolder();
String DefaultConfigFilePath(); // the application name with ".cfg"

// In the data folder when set, else in the folder QEL_MAIN__ names, else next to the
// executable.
void   SetDataFolder(const char *folder);
String GetDataFilePath(const char *name);
String LoadDataFile(const char *name); // the null marker when the file is missing

String FileInTempFolder(const char *name);

// The known folders; empty when the system cannot give one.
String GetShellFolder(int csidl);
String GetDesktopFolder();
String GetDocumentsFolder();
String GetMusicFolder();
String GetVideoFolder();
String GetTemplatesFolder();
String GetAppDataFolder();
String GetProgramFilesFolder();
String GetPicturesFolder();
String GetProgramFilesX86Folder();
String GetDownloadsFolder();

// Opens the URL or document with the system's handler, shown without activation (the
// keyboard stays with the caller's window); when that fails, a detached thread tries once
// more. Callers pass only addresses they mean to open (http and https).
void OpenInBrowser(const String& url);

// Tests only: replaces the shell call of OpenInBrowser (ShellExecuteW "open" of the URL with
// its result); null restores it. Answers the previous replacement.
typedef intptr_t (*ShellOpener__)(const wchar *url);
ShellOpener__ SetShellOpener__(ShellOpener__ opener);

} // namespace Qel
