// The SVG loader's inner object: one per call, walking the parsed document with a state per
// open element and sending paths through a bounds painter to the target painter.
#pragma once

namespace Qel {

// Holds the loader's data: a stack of inherited element states, the gradients, and the lookups for
// ids and style classes. Opening an element copies the top state, so children start from their
// parent's values and closing drops the changes. Paths go through bp, which gathers bounds on the
// way to sw, while plain fills and strokes are issued on sw and reported to bp separately. A
// loader serves a single document.
struct SvgState : Moveable<SvgState> {
	double  opacity = 1;
	int     fill_gradient = -1;
	Color   fill = Color(0, 0, 0);
	double  fill_opacity = 1;
	int     stroke_gradient = -1;
	Color   stroke;
	double  stroke_width = 1;
	double  stroke_opacity = 1;
	String  dash_array;
	double  dash_offset = 0;
	int     text_anchor = 0;
	Font    font = Font(1, 24);
	const XmlTreeNode *saved = nullptr;
};

struct SvgGradientStop {
	double offset;
	RGBA   color;
};

struct SvgGradient {
	// False while a link is still to be followed; InheritGradient sets it before copying.
	bool    resolved = true;
	bool    radial = false;
	// Null marks a value not given; x2 may keep it until painting.
	double  x1 = 0, y1 = 0, x2 = DOUBLE_NULL, y2 = 0;
	double  cx = 0.5, cy = 0.5, r = 1, fx = 0.5, fy = 0.5;
	int     spread = INT_NULL;
	bool    user_space = false;
	String  transform;
	Vector<SvgGradientStop> stops;
	String  link;
};

class SvgLoader {
public:
	explicit SvgLoader(Painter& sw);

	bool Load(const char *svg);

	Function<bool (const String& link, String& answer)> resolver;
	BoundsPainter bp;

	void    OpenElement(const XmlTreeNode& n);
	void    CloseElement();
	void    ApplyProperty(const String& name, const String& value);
	void    ApplyDeclarations(const String& text);
	void    PaintFill();
	void    PaintStroke();
	static Xform2D ReadTransform(const char *text);

private:
	Painter&                  sw;
	HashIndex<String>         gradient_id;
	Vector<One<SvgGradient>>  gradient;
	const XmlTreeNode        *current = nullptr;
	Vector<SvgState>          state;
	// One flag for all levels: OpenElement clears it, so a group closes with what its last opened
	// descendant left.
	bool                      painted = false;
	HashMap<String, const XmlTreeNode *> ids;
	HashMap<String, String>   classes;
	int                       in_use = 0; // the "use" elements being drawn
	int                       used = 0;   // the elements drawn through them
	enum { MAX_USED = 500000 };

	SvgState& Top() { return state.Top(); }
	double AttrNumber(const char *name, double def = 0) const;
	void   CollectIds(const XmlTreeNode& n);
	void   ReadElement(const XmlTreeNode& n, int depth, bool via_use);
	void   ReadPoly(const XmlTreeNode& n, bool open);
	void   ReadText(const XmlTreeNode& n);
	void   ReadStyleSheet(const XmlTreeNode& n);
	void   ReadGradient(const XmlTreeNode& n, bool radial);
	void   InheritGradient(int i);
	void   PaintGradient(int i, bool stroke);
	int    GradientRef(const String& value, Color& color);
};

Rectf ReadViewBox(const String& text);

} // namespace Qel
