// Links the BMP decoder.
#include <plugin/bmp/BMP.h>

namespace {
struct BmpUnit {
	BmpUnit() { Qel::RegisterBMPRaster(); }
} sBmpUnit;
} // namespace
