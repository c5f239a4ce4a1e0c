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
