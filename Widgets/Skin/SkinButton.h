// Buttons and shapes painted for skins as nine-patch pictures, and the small image helpers the
// skins share. Sizes scale with the UHD factor k (2 in UHD mode, else 1).
#pragma once

namespace Qel {

// Which corners of a shape are rounded.
enum ButtonCorner {
	CORNER_TOP_LEFT = 1,
	CORNER_TOP_RIGHT = 2,
	CORNER_BOTTOM_LEFT = 4,
	CORNER_BOTTOM_RIGHT = 8,
	CORNER_ALL = 0xFF,
};

// Anticlockwise on screen from the top-left corner; a clear corner bit gives a square corner.
void RoundedRectPath(Painter& w, double x, double y, double cx, double cy, double rx, double ry,
                     dword corners);
void RoundedRectPath(Painter& w, const Rectf& r, double rx, double ry, dword corners);

// Fills the current path with img stretched over r.
void FillImageInRect(Painter& w, const Rectf& r, const Image& img);

// The picture of a shape: filled with the face stretched inside the border, stroked in ink
// (none when Null); spots at width + radius from the edges.
Image RenderButtonImage(Size sz, double radius, const Image& face, double width, Color ink,
                        std::function<void(Painter &, const Rectf &)> path);
Image MakeButton(int radius, const Image& face, double width, Color ink,
                 dword corners = CORNER_ALL);
Image MakeSolidButton(int radius, Color color, double width, Color ink, dword corners = CORNER_ALL);

Image WithScaledSpots(const Image& img, int n); // hot spot (n k, n k), second spot (0, 0)
Image WithThirdsSpots(const Image& img);

// Copies with a rectangle, or the n outer columns or rows of one side, in the colour.
Image FillImageRect(const Image& img, const Rect& r, Color c);
Image FillImageLeft(const Image& img, Color c, int n);
Image FillImageRight(const Image& img, Color c, int n);
Image FillImageTop(const Image& img, Color c, int n);
Image FillImageBottom(const Image& img, Color c, int n);

Color AdjustColor(Color c, int delta);
Color AdjustFaceColor(int delta);

// A round prompt icon: grey and white rims around a gradient of inside, the glyph outline
// (zlib-compressed SVG path text) stroked in black and filled with glyph, scale of the
// icon's height, centred.
Image MakePromptIcon(const String& outline, Color inside, Color glyph, double scale);
// Paints the information, question, exclamation and error icons into CtrlImg.
void MakePromptIcons();

} // namespace Qel
