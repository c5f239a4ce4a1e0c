// Paths and file names: splitting into folder, name, title and extension, joining, native and
// unix forms, absolute normalised paths, the current and temporary folders, temporary names,
// looking a file up along folders, and the wildcard matching of file names.
#pragma once

namespace Qel {

// The name part follows the last '/', '\' or ':'; its extension runs from its last '.'.
const char *FindFileName(const char *path);      // the NUL when the path ends in a separator
const char *FindFileExtension(const char *path); // the '.', or the NUL when there is none
bool        HasFileExtension(const char *path);
String      GetFileNamePart(const char *path);
String      GetFileTitle(const char *path);      // the name part without its extension
String      GetFileExtension(const char *path);  // with its '.'
String      GetFileDirectory(const char *path);  // up to and including the last separator
// Before the last separator, but a drive root such as "c:\" whole; empty without separator.
String      GetFileFolder(const char *path);
bool        HasWildcards(const char *path);
// "x:..." (any first character), or starting with "\\" or "//".
bool        IsFullPath(const char *path);

// The folder, a '\' unless the folder is empty, ends in '\' or the name starts with one,
// then the name.
String AppendFileName(const char *folder, const char *name);
String NativePath(const char *path);
String NativePath(const char *begin, const char *end); // stops early at a NUL
String UnixPath(const char *path);
String UnixPath(const char *begin, const char *end);
// The native path, with extension appended when its name part has no '.'.
String DefaultExtension(const char *path, const char *extension);
// The native path without its extension, followed by extension.
String ReplaceExtension(const char *path, const char *extension);

String GetFullPath(const char *path);
// The absolute path with "." and ".." resolved and every separator a single '\'; a relative
// path is taken against currentFolder (null counts as empty).
String NormalizePath(const char *path, const char *currentFolder);
String NormalizePathFromCurrent(const char *path);
bool   IsSamePath(const char *a, const char *b);
String GetCurrentFolder();
String GetTempFolder(); // with a trailing '\'
// A path in the temporary folder: prefix, 32 hexadecimal digits of a new Uuid, ".tmp".
String MakeTempFileName(const char *prefix = nullptr);

// A full file path is returned as it is. Otherwise, with tryCurrent, the file in the
// current folder (the process's when currentFolder is null); with a ';'-separated folder
// list, unless the current folder had it, the first folder of the list that has it, or
// empty.
String FindFileInPaths(const char *file, const char *folders, bool tryCurrent = true,
                       const char *currentFolder = nullptr);
bool   FileExists(const char *path);

// '*' matches any run of characters and '?' any one; letters compare without case (each
// byte taken as Latin-1). Worst-case time is proportional to the product of the lengths.
bool WildcardMatch(const char *pattern, const char *name);
// WildcardMatch, except that "x.*" also matches what "x" matches, and "x." matches only
// names without '.' that "x" matches.
bool PatternMatch(const char *pattern, const char *name);
// One of the patterns separated by blanks, ',' or ';' matches.
bool MatchAnyPattern(const char *patterns, const char *name);

} // namespace Qel
