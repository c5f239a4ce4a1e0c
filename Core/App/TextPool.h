// Texts kept for the life of the process.
#pragma once

namespace Qel {

// A copy of text (with its NUL) in memory that is never freed.
const char *CopyTextToPool(const char *text);

} // namespace Qel
