// Placeholders of the selector's operations that are still being written, so that the
// library links; each goes when its real body lands.
#include <Widgets/Widgets.h>

namespace Qel {

// Runs and entry points.
bool FileSel::ExecuteOpen(const char *)                 { return RunModal(0); }
bool FileSel::ExecuteSaveAs(const char *)               { return RunModal(1); }
bool FileSel::ExecuteSelectDir(const char *)            { return RunModal(2); }
bool FileSel::RunModal(int m)                           { mode = m; return false; }
FileSel& FileSel::SetFile(const String&)                { return *this; }

// Directory list, system places and network levels.
Image  DriveStyleIcon(int)                              { return CtrlImg::Hd(); }
Image  DirEntryIcon(const Value&)                       { return CtrlImg::Dir(); }
void   FolderDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
                                                        { Display::Paint(w, r, q, ink, paper, style); }
String SplitParentDir(String&, bool)                    { return String(); }
void   FileSel::AddSystemPlaces(int)                    {}
void   FileSel::PlaceChosen()                           {}
void   FileSel::LoadNet()                               {}
void   FileSel::OpenNetNode()                           {}
void   FileSel::DirUp()                                 {}

// Directory loading, file types and the summary line.
bool LoadFileList(FileList&, const String&, const String&, bool, const FileIconHook *,
                  const FileSystemInfo&, const String&, bool, bool, bool) { return false; }
bool MatchesSearch(const FileSystemInfo::FileInfo&, const String&)        { return true; }
bool IsLinkName(const String&)                          { return false; }
void   FileSel::LoadDirectory()                         {}
void   FileSel::SearchLoad()                            {}
String FileSel::GetDir() const                          { return dir.FetchValue().ToString(); }
void   FileSel::SetDir(const String& d)                 { dir.PutValue(d); }
String FileSel::FilePath(const String& name) const      { return AppendFileName(GetDir(), name); }
String FileSel::GetMask() const                         { return "*"; }
void   FileSel::Reload()                                {}
void   FileSel::WindowActivated()                       { TopWindow::WindowActivated(); }
FileSel& FileSel::AddType(const String&, const String&) { return *this; }
FileSel& FileSel::AddTypes(const String&)               { return *this; }
FileSel& FileSel::AddAllFilesType()                     { return *this; }
void   FileSel::ClearTypes()                            {}
void   FileSel::ActiveType(int)                         {}
void   FileSel::ShowSummary()                           {}
String FileSel::SizeText(int64)                         { return String(); }

// Names, the OK action and file operations.
String DropFinalDot(const String& s)                    { return s; }
void   AppendQuotedName(String&, const String&)         {}
void   FileSel::OnOk()                                  {}
bool   FileSel::OpenItem()                              { return false; }
void   FileSel::CheckNames()                            {}
void   FileSel::AddName(Vector<String>&, String)        {}
String FileSel::ResolveLink(const String&) const        { return String(); }
String FileSel::LinkedDirectory(const String&) const    { return String(); }
String FileSel::LinkedFile(const String&) const         { return String(); }
void   FileSel::UpdateOkLabel()                         {}
void   FileSel::NewDirectory()                          {}
void   FileSel::Rename(const String&, const String&)    {}
void   FileSel::SelectByMask(const char *, bool)        {}
void   FileSel::AddToSelection()                        {}
void   FileSel::RemoveFromSelection()                   {}
void   FileSel::ToggleSelection()                       {}
bool   FileSel::KeyInput(dword key, int count)          { return TopWindow::KeyInput(key, count); }

} // namespace Qel
