// The file selector's list of directory entries.
#pragma once

namespace Qel {

// Draws a name at (x, y) into width: the part up to and with the last dot in ink, the
// extension in extink, a description after it where there is room; a name too wide loses
// its leading folders behind "..\" or its middle behind "...". Directories have no
// extension; justname shows only what follows the last separator.
void PaintFileEntry(Draw& w, int x, int y, int width, const String& name, bool isdir, Font font,
                    Color ink, Color extink, const String& desc, Font descfont, bool justname,
                    Color underline);

} // namespace Qel
