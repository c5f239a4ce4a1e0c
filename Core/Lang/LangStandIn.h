// Stand-in behind the final name of the translation lookup until translations exist.
#pragma once

namespace Qel {

// The text of key for the current language; for now the key itself.
const char *TranslateText(const char *key);

} // namespace Qel
