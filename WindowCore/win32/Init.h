// What the window core's units and the layers above share: the once-only package
// initialisers, the rich-text screen zoom and the skinnable minimum-size margin.
#pragma once

namespace Qel {

// Called by the static initialiser of every Win32 back-end unit, in this order: the PNG
// codec, the rich-text image types, the painter's hooks and the window core.
void InitWin32Unit();
void InitRichImageTypes();
// Runs the painter's initialiser once the painter has registered it (it does so from its
// own static initialisers); the window core itself has no painter.
void InitPainterHooks();

// A ratio by which rich text maps dots (1/600 inch) to a target's units.
struct Zoom {
	int m = 1;
	int d = 1;

	Zoom() = default;
	Zoom(int m, int d) : m(m), d(d) {}

	int operator*(int x) const { return d ? (int)((int64)x * m / d) : 0; }
	bool operator==(const Zoom& b) const = default;
};

Zoom *RichTextZoomValue(); // 96/600 until the window core sets it
void  SetRichTextZoom(int m, int d);

// The skinnable margin that the base minimum size adds twice to the height (0 by default; the
// host-platform skin sets 1).
class SkinFlagValue {
public:
	static int  Get();
	static void Set(int v);
};

// The margin under the name the widgets and the skins read it by.
inline int MinSizeExtra() { return SkinFlagValue::Get(); }

// A platform query that always holds: the size grip paints and shows its cursor only when it
// does.
inline bool ReturnTrue() { return true; }

// Where the back end has nothing to do.
inline void NoOperation() {}

// The value itself, where an operation is required but nothing is to be converted.
template <class T> inline T IdentityOf(T v) { return v; }

Color GetScreenPixel(int x, int y);

} // namespace Qel
