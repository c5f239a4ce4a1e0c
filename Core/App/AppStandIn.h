// Stand-ins behind the final names of the application environment, the log and the
// diagnostics until they exist.
#pragma once

namespace Qel {

// The application's configuration file, its title with ".cfg", next to the executable.
String DefaultConfigFilePath();

// The log stream for all diagnostics; until the log exists it only counts what it is given.
Stream& GetStdLog();

// The "Memory at" line, then the violation line or up to maximum bytes in hexadecimal, to
// the stream.
void DumpMemorySafe(Stream& s, const void *address, int size, int maximum);

} // namespace Qel
