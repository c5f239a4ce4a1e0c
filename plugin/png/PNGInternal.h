// Private to the PNG codec: what the decoder and the encoder share of libpng. libpng reports
// errors by a long jump to the trap of its structure; its warnings are not shown.
#pragma once

#include <png.h>

namespace Qel {

inline void PNGErrorExit(png_structp png, png_const_charp)
{
	longjmp(png_jmpbuf(png), 1);
}

inline void PNGWarning(png_structp, png_const_charp) {}

} // namespace Qel
