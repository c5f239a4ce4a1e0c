// Placeholders of the selector's operations that are still being written, so that the
// library links; each goes when its real body lands.
#include <Widgets/Widgets.h>

namespace Qel {

// Directory list, system places and network levels.
Image  DriveStyleIcon(int)                              { return CtrlImg::Hd(); }
// The value is not looked at, so places added by AddPlaceNamed share the one directory icon.
Image  DirEntryIcon(const Value&)                       { return CtrlImg::Dir(); }
void   FolderDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const
                                                        { Display::Paint(w, r, q, ink, paper, style); }
String SplitParentDir(String&, bool)                    { return String(); }
// The argument is the row to insert at; RefreshSystemPlaces passes the topmost row it removed, or
// -1 when there was none.
void   FileSel::AddSystemPlaces(int)                    {}
void   FileSel::PlaceChosen()                           {}
void   FileSel::LoadNet()                               {}
void   FileSel::OpenNetNode()                           {}
void   FileSel::DirUp()                                 {}
void   FileSel::FillDirList()                           {}

// Directory loading, file types and the summary line.
bool LoadFileList(FileList&, const String&, const String&, bool, const FileIconHook *,
                  const FileSystemInfo&, const String&, bool, bool, bool) { return false; }
// Answers true for any entry, so a search text filters nothing out.
bool MatchesSearch(const FileSystemInfo::FileInfo&, const String&)        { return true; }
bool IsLinkName(const String&)                          { return false; }
void   FileSel::LoadDirectory()                         {}
// Leaves the loop result alone: RunModal finds its INT_MIN still there, takes the directory as
// readable and opens the window.
void   FileSel::SearchLoad()                            {}
// The dir field itself holds the current directory; there is no second copy to keep in step with
// it.
String FileSel::GetDir() const                          { return dir.FetchValue().ToString(); }
void   FileSel::SetDir(const String& d)                 { dir.PutValue(d); }
// Built from dir at the time of the call, so a path obtained earlier does not follow a later
// SetDir.
String FileSel::FilePath(const String& name) const      { return AppendFileName(GetDir(), name); }
String FileSel::GetMask() const                         { return "*"; }
void   FileSel::Reload()                                {}
// Passes the event on, so that the base window's own handling still takes place.
void   FileSel::WindowActivated()                       { TopWindow::WindowActivated(); }
// Returns the selector, as the other type setters do, so that calls can be chained.
FileSel& FileSel::AddType(const String&, const String&) { return *this; }
FileSel& FileSel::AddTypes(const String&)               { return *this; }
FileSel& FileSel::AddAllFilesType()                     { return *this; }
void   FileSel::ClearTypes()                            {}
void   FileSel::ActiveType(int)                         {}
void   FileSel::ShowSummary()                           {}
String FileSel::SizeText(int64)                         { return String(); }

} // namespace Qel
