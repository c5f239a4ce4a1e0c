// Names and texts kept for the life of the process.
#pragma once

namespace Qel {

// A copy of text (with its NUL) in memory that is never freed.
const char *CopyTextToPool(const char *text);

// The name's number: its position in the process's name table, added when new (null counts
// as empty). Types are numbered by their mangled names this way.
int InternName(const char *name);

} // namespace Qel
