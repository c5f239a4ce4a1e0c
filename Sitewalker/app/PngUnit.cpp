// Links the PNG codec.
#include <plugin/png/PNG.h>

namespace {
struct PngUnit {
	PngUnit() { Qel::RegisterPNGRaster(); }
} sPngUnit;
} // namespace
