// SVG pieces read by the painter: path data onto any painter, and colours.
#pragma once

namespace Qel {

// Adds the path of an SVG "d" text to the painter (absolute points only). Malformed text
// never raises: missing numbers read as 0 and the path ends at what cannot be read.
Painter& ParseSVGPath(Painter& sw, const char *path);
// The same on a lexer the caller has started; lexer errors pass through.
Painter& ParseSVGPath(Painter& sw, CParser& p);

// "none", "#rgb", "#rrggbb", "rgb(r, g, b)" with numbers or percentages, or one of the 140
// colour names; Null for "none" and for what cannot be read.
Color ReadColor(const String& text);
Color LookupColorName(const String& name);
// The numbers between the parentheses after the first occurrence of name in text.
void  ReadFunctionArgs(Vector<double>& out, const char *text, const char *name);

// Draws the SVG text into the painter in its user coordinates; false when it is not XML. With
// box, the painted box (strokes included) is stored there. The resolver, when given, answers
// an image link with the path of the file to show.
bool  RenderSVG(Painter& p, const char *svg, const Function<bool (const String& link, String& path)>& resolver,
                Rectf *box = nullptr);
bool  RenderSVG(Painter& p, const char *svg);
// The box the SVG text paints; Null when it paints nothing or is not XML.
Rectf GetSVGBox(const char *svg);
// The painted box fitted into size less 10 pixels, on white; empty when nothing fits.
Image RasterizeSVG(Size size, const char *svg, const Function<bool (const String& link, String& path)>& resolver);
Image RasterizeSVG(Size size, const char *svg);
bool  LooksLikeSVG(const char *text);             // the first start tag is "svg"
Rectf GetSVGPathBounds(const char *path);
// The root's width and height and its viewBox, Null where absent.
void  GetSVGDimensions(const char *svg, Sizef& size, Rectf& viewbox);

} // namespace Qel
