// Shared by the sources of the application environment, the INI and the log.
#pragma once

namespace Qel {

Mutex& IniLock__(); // guards the process's INI map and the bool, int and double settings

} // namespace Qel
