// Drawers of named data formats: DoData of every target renders the data into images through
// the drawer registered for its format, in bands on large system targets.
#pragma once

namespace Qel {

class DataDrawer {
public:
	// The data and the size in device pixels; each Render fills the next rows, top to bottom,
	// of a buffer cx wide and as high as the band asked for.
	virtual void Open(const String& data, int cx, int cy) = 0;
	virtual void Render(ImageBuffer& ib) = 0;
	virtual ~DataDrawer() {}
};

typedef DataDrawer *(*DataDrawerFactory)();

void        RegisterDataDrawer(const char *format, DataDrawerFactory factory);
DataDrawer *CreateDataDrawer(const String& format); // owned by the caller; null when unknown

} // namespace Qel
