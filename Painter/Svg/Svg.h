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

} // namespace Qel
