// The drawing layer: what users of it include. Colours, pixel rows and raster formats,
// images, rasters and their codec registry, encoders and palettes, rescaling, integer
// helpers and rectangle sets; fonts, style colours, the drawing interface, recorded drawings
// and text.
#pragma once

#include <Core/Core.h>

#include <algorithm>

#include "Integer.h"
#include "Geometry.h"
#include "RectSet.h"
#include "SerializeBinding.h"
#include "Color/Color.h"
#include "Raster/PixelRows.h"
#include "Raster/RasterFormat.h"
#include "Raster/Palette.h"
#include "Image/Image.h"
#include "Image/ImageOrient.h"
#include "Raster/Raster.h"
#include "Raster/RasterEncoder.h"
#include "Image/Rescale.h"
#include "ImageOps/ImageOps.h"
#include "ImageOps/ImageFilter.h"
#include "ImageOps/RescaleFilter.h"
#include "ImageCache/LRUCache.h"
#include "ImageCache/ImageCache.h"
#include "Font/Font.h"
#include "ImageOps/UHD.h"
#include "FontWin32/FontWin32.h"
#include "Style/SkinValue.h"
#include "Style/StyleColor.h"
#include "ImageList/ImageList.h"
#include "Drawing/Drawing.h"
#include "Draw/DrawInterface.h"
#include "Draw/DrawProxy.h"
#include "Draw/ImageAnyDraw.h"
#include "Frame/Frame.h"
#include "Display/AttrText.h"
#include "Draw/DataDrawer.h"
#include "Drawing/DrawingDraw.h"
#include "Text/Text.h"
#include "Display/Display.h"

namespace Qel {

// Registers the drawing layer's value kinds; runs once, from every unit that includes this.
void InitDrawPackage();

namespace {
struct DrawInit__ {
	DrawInit__() { InitDrawPackage(); }
} drawInit__;
} // namespace

} // namespace Qel
