// The drawing player, the base Draw::DoDrawing: reads a drawing's op stream and performs each
// operation on the target, mapping coordinates from the drawing's size to the target rectangle.
// Streams arrive from rich text and the clipboard, so every count is checked against the bytes
// left before anything is allocated or read, and playback stops at the first operation that
// does not fit (the state pushed for the drawing is still popped).
#include <Draw/Draw.h>
#include <Core/Heap/ThreadSlot.h>

#include <math.h>

namespace Qel {

namespace {

// Nested drawings play recursively; deeper nesting than this only comes from damaged data.
const int MAX_NESTING = 64;

// The slot is allocated on the first call and its number is shared by every later Nesting.
dword NestingSlot()
{
	static dword slot = AllocThreadSlot();
	return slot;
}

// Counts how deep DoDrawing has recursed, for as long as the object lives. The constructor keeps
// the depth it found and stores one more, and the destructor puts the old depth back on every way
// out. The outermost drawing sees 0 and one played inside it sees 1.
struct Nesting {
	dword slot;
	int   depth;

	Nesting() : slot(NestingSlot()) {
		depth = (int)(intptr_t)ReadThreadSlot(slot);
		WriteThreadSlot(slot, (void *)(intptr_t)(depth + 1));
	}
	~Nesting() { WriteThreadSlot(slot, (void *)(intptr_t)depth); }
};

// Offsets from damaged data may run past the int range; they wrap instead of being undefined.
int Add(int a, int b) { return (int)((dword)a + (dword)b); }
int Sub(int a, int b) { return (int)((dword)a - (dword)b); }

// Converts by truncation and clamps to the int range, as casting an out-of-range double is
// undefined. NaN fails both range tests and v == v, and so gives 0.
int ToInt(double v)
{
	return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : v == v ? (int)v : 0;
}

} // namespace

// The state of one playback: a reader over the op stream, the next value to take, and the mapping
// from the drawing's size to the target's. It holds a reference to the drawing's value array, so
// the drawing must outlive it.
struct Draw::DrawingPos : StringStream {
	DrawingPos(const Drawing& w, const Rect& target)
	: StringStream(w.GetData()), values(w.GetValues()) {
		source = w.GetSize();
		this->target = Size(Sub(target.right, target.left), Sub(target.bottom, target.top));
		// Only the sizes are compared. The target's position is handled by the clip offset that
		// DoDrawing pushes.
		same = source == this->target;
	}

	Size              source;           // sw, sh
	Size              target;           // tw, th
	// The sum of the offsets now in force, in the drawing's coordinates.
	Point             offset = Point(0, 0);
	// The same offsets as they were mapped and pushed on the target, which already adds them to
	// whatever is drawn.
	Point             scaled = Point(0, 0);
	// Two entries for each open push, offset and then scaled.
	Vector<Point>     stack;
	int               index = 0;        // of the next value
	bool              same;             // 1:1, nothing to map
	const ValueArray& values;

	// Maps the absolute position and then takes off what the target's own offset adds, so rounding
	// does not build up under nested offsets. With a source 300 wide and a target 100 wide, an
	// offset of 4 is pushed as 1. Then x = 8 gives 12 * 100 / 300 = 4, less 1 is 3, and it lands
	// on 4, just where 12 would without an offset.
	int   MapX(int x) const  { return Sub(IntMulDiv(Add(offset.x, x), target.cx, source.cx), scaled.x); }
	int   MapY(int y) const  { return Sub(IntMulDiv(Add(offset.y, y), target.cy, source.cy), scaled.y); }
	// Extents are scaled by themselves, with no offset involved.
	int   MapCx(int cx) const { return IntMulDiv(cx, target.cx, source.cx); }
	int   MapCy(int cy) const { return IntMulDiv(cy, target.cy, source.cy); }
	int   MapPen(int w) const;
	Point MapPoint(int x, int y) const { return Point(MapX(x), MapY(y)); }
	Point MapPoint(Point p) const      { return MapPoint(p.x, p.y); }
	Rect  MapRect(const Rect& r) const { return Rect(MapX(r.left), MapY(r.top), MapX(r.right), MapY(r.bottom)); }
	// Maps both edges rather than the extent, so rectangles that touch in the drawing still touch
	// after scaling.
	Rect  MapRect(int x, int y, int cx, int cy) const {
		return Rect(MapX(x), MapY(y), MapX(Add(x, cx)), MapY(Add(y, cy)));
	}
	Rect  ReadRect()                   { return MapRect(GetRect()); }
	void  Push();
	bool  Pop();

	int   GetInt()                     { return Get32(); }
	Color GetColor()                   { return Color::FromRaw((dword)Get32()); }
	int   GetCount();
	Point GetPoint();
	Rect  GetRect();
	int64 Left() const                 { return GetSize() - GetPos(); }
	// Rejects negative counts and multiplies in 64 bits, so a huge count cannot overflow into a
	// small size. Call it before sizing a buffer from a count in the stream.
	bool  Fits(int n, int size) const  { return n >= 0 && (int64)n * size <= Left(); }

	bool  TakeImage(Image& img);
	bool  TakeDrawing(Drawing& w);
	bool  TakePainting(Painting& p);
	bool  TakeString(String& s, bool hasInline);

	bool  Play(Draw& w);
	bool  PlayOp(Draw& w, int op);
	bool  PlayText(Draw& w);
	bool  PlayPolylines(Draw& w);
	bool  PlayPolygons(Draw& w);
};

// Scales a pen by the ratio of width plus height: from 100 x 100 to 200 x 300 a pen of 4 becomes 4
// * 500 / 200 = 10. If the source sum is 0 the width is kept, as there is nothing to divide by.
int Draw::DrawingPos::MapPen(int w) const
{
	int s = Add(source.cx, source.cy);
	return s ? IntMulDiv(w, Add(target.cx, target.cy), s) : w;
}

// Called once for every state pushed on the target, even when the offsets do not change, so that
// the stack depth tells how many states this drawing has open.
void Draw::DrawingPos::Push()
{
	stack.Add(offset);
	stack.Add(scaled);
}

// Restores the pair in the reverse order of Push. False means that the drawing has no open push
// left.
bool Draw::DrawingPos::Pop()
{
	int n = stack.GetCount();
	if(n < 2)
		return false;
	scaled = stack[n - 1];
	offset = stack[n - 2];
	stack.SetCount(n - 2);
	return true;
}

// The inverse of DrawingDraw::Count: the byte 3 gives 2, the byte 0 gives -1, and 255 announces a
// 32-bit value. The subtraction is unsigned so that it wraps.
int Draw::DrawingPos::GetCount()
{
	int b = Get8();
	return b < 255 ? b - 1 : (int)((dword)Get32() - 1);
}

Point Draw::DrawingPos::GetPoint()
{
	// x is read in its own statement because the order in which call arguments are evaluated is
	// not fixed.
	int x = Get32();
	return Point(x, Get32());
}

Rect Draw::DrawingPos::GetRect()
{
	Rect r;
	r.left = Get32();
	r.top = Get32();
	r.right = Get32();
	r.bottom = Get32();
	return r;
}

// A value operand: the next element of the value array, or, when the drawing has none, the
// operand's binary form inline. An element of another kind or past the end is damage.
bool Draw::DrawingPos::TakeImage(Image& img)
{
	if(values.IsEmpty()) {
		img.Serialize(*this);
		return !IsError();
	}
	if(index >= values.GetCount())
		return false;
	const Value& v = values[index++];
	// A Null element is a valid empty operand, not damage, and still uses up its index.
	if(v.IsNull())
		img = Image();
	else if(v.Is<Image>())
		img = v.To<Image>();
	else
		return false;
	return true;
}

bool Draw::DrawingPos::TakeDrawing(Drawing& w)
{
	if(values.IsEmpty()) {
		w.Serialize(*this);
		return !IsError();
	}
	if(index >= values.GetCount())
		return false;
	const Value& v = values[index++];
	if(v.IsNull())
		w = Drawing();
	else if(v.Is<Drawing>())
		w = v.To<Drawing>();
	else
		return false;
	return true;
}

bool Draw::DrawingPos::TakePainting(Painting& p)
{
	if(values.IsEmpty()) {
		p.Serialize(*this);
		return !IsError();
	}
	if(index >= values.GetCount())
		return false;
	const Value& v = values[index++];
	if(v.IsNull())
		p = Painting();
	else if(v.Is<Painting>())
		p = v.To<Painting>();
	else
		return false;
	return true;
}

// Takes a string operand as the other Take methods do, and also converts a WString. With hasInline
// false the operand has no inline form, so a drawing without values fails here.
bool Draw::DrawingPos::TakeString(String& s, bool hasInline)
{
	if(values.IsEmpty()) {
		if(!hasInline)
			return false;
		SerializeString(s);
		return !IsError();
	}
	if(index >= values.GetCount())
		return false;
	const Value& v = values[index++];
	if(v.IsNull())
		s = String();
	else if(v.Is<String>())
		s = v.To<String>();
	else if(v.Is<WString>())
		s = v.To<WString>().ToString();
	else
		return false;
	return true;
}

// Reads a text operation, scales the font and the advances when the sizes differ, and draws it.
// Operands have to be read in the order DoText wrote them, and each count is checked before a
// buffer is sized from it.
bool Draw::DrawingPos::PlayText(Draw& w)
{
	int x = GetInt();
	int y = GetInt();
	int angle = GetInt();
	Font font;
	font.Serialize(*this);
	Color ink = GetColor();
	int n = GetCount();
	int marker = Get8();
	if(IsError() || n < 0)
		return false;
	WStringBuffer tb;
	// 0xFF marks UTF-16 text. Any other marker names an 8-bit character set, with one byte for
	// each character.
	if(marker == 0xFF) {
		if(!Fits(n, 2))
			return false;
		tb.SetLength(n);
		GetAll(tb.Begin(), 2 * n);
	}
	else {
		// Only a registered 8-bit set has a table to convert through.
		int cs = ResolveCharset(marker);
		if(!Fits(n, 1) || cs <= 0 || cs >= CharsetCount())
			return false;
		String bytes = GetString(n);
		tb.SetLength(n);
		ByteToUnicode(tb.Begin(), bytes.Begin(), n, cs);
	}
	bool advances = Get8() > 0;
	// A packed advance takes at least one byte, so n advances need n bytes or more.
	if(IsError() || (advances && !Fits(n, 1)))
		return false;
	WString text(tb);
	// A raw height of 0 is replaced by one worked out from the font's metrics: ascent 12, descent
	// 4 and internal leading 3 give 13.
	if(font.GetRawHeight() == 0)
		font.Height(font.GetAscent() + font.GetDescent() - font.GetInternalLeading());
	angle %= 3600;
	Vector<int> dx;
	// At equal sizes only recorded advances are passed on. Without them dx stays empty and the
	// target gets a null pointer.
	if(same) {
		if(advances) {
			dx.SetCount(n);
			for(int i = 0; i < n; i++)
				dx[i] = GetCount();
		}
	}
	else {
		// The ratio of the diagonals: 300 x 400 played into 600 x 800 gives 1000 / 500 = 2.
		// DoDrawing has already refused a zero source extent, so the divisor is not 0.
		double k = hypot(target.cx, target.cy) / hypot(source.cx, source.cy);
		double s = 0;
		dx.SetCount(n);
		for(int i = 0; i < n; i++) {
			int a = advances ? GetCount() : font.GetCharWidth(text[i]);
			// Each advance is the difference of two truncated running sums, so the error does not
			// grow along the text. Four advances of 5 at k = 0.5 give 2, 3, 2, 3, which add up to
			// 10, where truncating each alone would give 8.
			double before = s;
			s += a * k;
			dx[i] = Sub(ToInt(s), ToInt(before));
		}
		font.Width((int)((int64)font.GetWidth() * ToInt(k)));
		// The smaller ratio is used so that the height suits the tighter direction.
		double ratio = std::min((double)target.cx / source.cx, (double)target.cy / source.cy);
		int height = ToInt(ratio * font.GetHeight());
		// A height that truncates to 0 is raised to 1, since a raw height of 0 is taken above as
		// not given.
		font.Height(height ? height : 1);
	}
	// The advances may have run past the end of the stream, so the error state is tested once more
	// before drawing.
	if(IsError())
		return false;
	w.DrawWStringAngle(MapX(x), MapY(y), angle, text, font, ink, dx.IsEmpty() ? nullptr : dx.begin());
	return true;
}

bool Draw::DrawingPos::PlayPolylines(Draw& w)
{
	GetCount(); // the version, 2
	int width = GetInt();
	Color color = GetColor();
	Color doxor = GetColor();
	int vertexCount = GetInt();
	int countCount = GetInt();
	// The arrays are checked one by one to refuse negative counts, then together, because each may
	// fit alone while both do not.
	if(IsError() || !Fits(vertexCount, sizeof(Point)) || !Fits(countCount, sizeof(int)) ||
	   (int64)vertexCount * sizeof(Point) + (int64)countCount * sizeof(int) > Left())
		return false;
	Vector<Point> vertices;
	Vector<int> counts;
	vertices.SetCount(vertexCount);
	counts.SetCount(countCount);
	GetAll(vertices.begin(), vertexCount * (int)sizeof(Point));
	GetAll(counts.begin(), countCount * (int)sizeof(int));
	// The target walks the vertices by the counts: they must stay inside them.
	int64 sum = 0;
	for(int i = 0; i < countCount; i++) {
		// A negative count could hide an overrun in the sum: with 4 vertices, counts of 6 and -3
		// add up to 3, yet the first one runs past the end.
		if(counts[i] < 0)
			return false;
		sum += counts[i];
	}
	if(sum > vertexCount)
		return false;
	if(!same) {
		for(int i = 0; i < vertexCount; i++)
			vertices[i] = MapPoint(vertices[i]);
		// Only positive widths are scaled; zero and negative ones reach the target unchanged.
		if(width > 0)
			width = MapPen(width);
	}
	w.DrawPolylines(vertices.begin(), vertexCount, counts.begin(), countCount, width, color, doxor);
	return true;
}

// Works like PlayPolylines with two count arrays, but colour comes before width in the stream.
// Vertices are mapped in place after the checks.
bool Draw::DrawingPos::PlayPolygons(Draw& w)
{
	GetCount(); // the version, 2
	Color color = GetColor();
	int width = GetInt();
	Color outline = GetColor();
	uint64 pattern = Get64();
	Color doxor = GetColor();
	int vertexCount = GetInt();
	int subCount = GetInt();
	int disjunctCount = GetInt();
	if(IsError() || !Fits(vertexCount, sizeof(Point)) || !Fits(subCount, sizeof(int)) ||
	   !Fits(disjunctCount, sizeof(int)) ||
	   (int64)vertexCount * sizeof(Point) + ((int64)subCount + disjunctCount) * sizeof(int) > Left())
		return false;
	Vector<Point> vertices;
	Vector<int> subCounts, disjunctCounts;
	vertices.SetCount(vertexCount);
	subCounts.SetCount(subCount);
	disjunctCounts.SetCount(disjunctCount);
	GetAll(vertices.begin(), vertexCount * (int)sizeof(Point));
	GetAll(subCounts.begin(), subCount * (int)sizeof(int));
	GetAll(disjunctCounts.begin(), disjunctCount * (int)sizeof(int));
	int64 sum = 0;
	for(int i = 0; i < subCount; i++) {
		if(subCounts[i] < 0)
			return false;
		sum += subCounts[i];
	}
	// The subpolygon counts may leave vertices over but must not ask for more than were read.
	if(sum > vertexCount)
		return false;
	for(int i = 0; i < disjunctCount; i++)
		if(disjunctCounts[i] < 0)
			return false;
	if(!same) {
		for(int i = 0; i < vertexCount; i++)
			vertices[i] = MapPoint(vertices[i]);
		width = MapPen(width);
	}
	w.DrawPolygonsWithHoles(vertices.begin(), vertexCount, subCounts.begin(), subCount, disjunctCounts.begin(),
	                        disjunctCount, color, width, outline, pattern, doxor);
	return true;
}

// Reads one operation's operands and performs it; false when they do not fit.
bool Draw::DrawingPos::PlayOp(Draw& w, int op)
{
	switch(op) {
	case DRAWOP_PUSHSTATE:
		w.DoPushState();
		// The offsets stay as they are, but the entry is needed so that the matching pop, or the
		// clean-up in DoDrawing, finds this state.
		Push();
		return true;
	case DRAWOP_PUSHOFFSET: {
		Point p = GetPoint();
		if(IsError())
			return false;
		// The point is mapped under the outer offsets, and Push saves those before they change.
		// Moving either step below the additions would shift everything drawn inside.
		Point q = MapPoint(p);
		w.DoPushOffset(q);
		Push();
		offset = Point(Add(offset.x, p.x), Add(offset.y, p.y));
		scaled = Point(Add(scaled.x, q.x), Add(scaled.y, q.y));
		return true;
	}
	case DRAWOP_PUSHCLIP: {
		Rect r = ReadRect();
		if(IsError())
			return false;
		w.DoPushClip(r);
		Push();
		return true;
	}
	case DRAWOP_PUSHCLIPOFFSET: {
		// Read unmapped because both forms are needed: the drawing's corner goes into offset and
		// the mapped corner into scaled.
		Rect r = GetRect();
		if(IsError())
			return false;
		Rect m = MapRect(r);
		w.DoPushClipOffset(m);
		Push();
		offset = Point(Add(offset.x, r.left), Add(offset.y, r.top));
		scaled = Point(Add(scaled.x, m.left), Add(scaled.y, m.top));
		return true;
	}
	// These two change the current state without opening a new one, so nothing is pushed.
	case DRAWOP_EXCLUDECLIP:
	case DRAWOP_INTERSECTCLIP: {
		Rect r = ReadRect();
		if(IsError())
			return false;
		if(op == DRAWOP_EXCLUDECLIP)
			w.DoExcludeClip(r);
		else
			w.DoIntersectClip(r);
		return true;
	}
	case DRAWOP_POPSTATE:
		// A pop without its push would end the state the drawing's own clip pushed.
		if(!Pop())
			return false;
		w.DoPopState();
		return true;
	case DRAWOP_FILLRECT: {
		// Declarators in one declaration are evaluated from left to right, so the reads follow the
		// stream order.
		int x = GetInt(), y = GetInt(), cx = GetInt(), cy = GetInt();
		Color c = GetColor();
		if(IsError())
			return false;
		w.FillRect(MapRect(x, y, cx, cy), c);
		return true;
	}
	case DRAWOP_IMAGE: {
		int x = GetInt(), y = GetInt(), cx = GetInt(), cy = GetInt();
		Image img;
		// An inline image lies between the extents and the source rectangle, so it has to be taken
		// at this point. One from the value array uses no stream bytes.
		if(!TakeImage(img))
			return false;
		// The source rectangle refers to the image itself and is not mapped.
		Rect src = GetRect();
		Color c = GetColor();
		if(IsError())
			return false;
		w.DoImage(MapX(x), MapY(y), MapCx(cx), MapCy(cy), img, src, c);
		return true;
	}
	case DRAWOP_DRAWING: {
		Drawing d;
		if(!TakeDrawing(d))
			return false;
		Rect r = ReadRect();
		if(IsError())
			return false;
		// Recurses when the target uses the base DoDrawing. The local d stays alive until the call
		// returns, as the inner playback refers to its values.
		w.DoDrawing(r, d);
		return true;
	}
	case DRAWOP_LINE: {
		int x1 = GetInt(), y1 = GetInt(), x2 = GetInt(), y2 = GetInt(), width = GetInt();
		Color c = GetColor();
		if(IsError())
			return false;
		w.DrawLine(MapX(x1), MapY(y1), MapX(x2), MapY(y2), width > 0 ? MapPen(width) : width, c);
		return true;
	}
	case DRAWOP_ELLIPSE: {
		Rect r = ReadRect();
		Color c = GetColor();
		// The pen was written as a packed count, unlike the 32-bit widths of lines and arcs.
		int pen = GetCount();
		Color penColor = GetColor();
		if(IsError())
			return false;
		w.DrawEllipse(r, c, pen > 0 ? MapPen(pen) : pen, penColor);
		return true;
	}
	case DRAWOP_TEXT:
		return PlayText(w);
	case DRAWOP_ARC: {
		Rect r = ReadRect();
		Point start = GetPoint(), end = GetPoint();
		Color c = GetColor();
		int width = GetInt();
		if(IsError())
			return false;
		w.DrawArc(r, MapPoint(start), MapPoint(end), width > 0 ? MapPen(width) : width, c);
		return true;
	}
	case DRAWOP_POLYLINES:
		return PlayPolylines(w);
	case DRAWOP_POLYGONS:
		return PlayPolygons(w);
	case DRAWOP_DATA: {
		int x = GetInt(), y = GetInt(), cx = GetInt(), cy = GetInt();
		String type, data;
		SerializeString(type);
		if(IsError() || !TakeString(data, true))
			return false;
		w.DrawData(MapRect(x, y, cx, cy), data, type.Begin());
		return true;
	}
	case DRAWOP_PAINTING: {
		Painting p;
		if(!TakePainting(p))
			return false;
		Rect r = ReadRect();
		if(IsError())
			return false;
		w.DoPainting(r, p);
		return true;
	}
	case DRAWOP_ESCAPE: {
		String text;
		if(!TakeString(text, false))
			return false;
		w.SendEscape(text);
		return true;
	}
	}
	return true; // unknown codes and the unused 10 are skipped, their operands unread
}

// Plays operations until the stream ends. Running out between two operations is the normal end and
// gives true; running out inside one, or a refused operand, gives false.
bool Draw::DrawingPos::Play(Draw& w)
{
	for(;;) {
		// Get is used here because a negative result tells the end of the stream apart from a
		// byte. The rest of the decoding is that of GetCount.
		int b = Get();
		if(b < 0)
			return true;
		int op = b < 255 ? b - 1 : (int)((dword)Get32() - 1);
		if(IsError() || !PlayOp(w, op))
			return false;
	}
}

// Plays the drawing into the target rectangle and leaves the state stack balanced, whether
// playback finishes or stops early. Nesting counts this call first, so depths 0 to 63 play and a
// deeper drawing is skipped before anything is pushed.
void Draw::DoDrawing(const Rect& target, const Drawing& w)
{
	Nesting nesting;
	if(nesting.depth >= MAX_NESTING)
		return;
	DrawingPos pos(w, target);
	// The mapping divides by the source extents, and a target without width or height has nothing
	// to show.
	if(pos.source.cx == 0 || pos.source.cy == 0 || pos.target.cx == 0 || pos.target.cy == 0)
		return;
	// Clips to the target and moves the origin to its corner, so mapped coordinates start from 0.
	// This state is not on the stack in pos and is closed by the last DoPopState.
	DoPushClipOffset(target);
	pos.Play(*this);
	// What the drawing pushed and left open is closed here, so that the target's state after
	// a drawing is what it was before.
	while(pos.Pop())
		DoPopState();
	DoPopState();
}

void Draw::PlayDrawingIn(int x, int y, int cx, int cy, const Drawing& w)
{
	DoDrawing(Rect(x, y, x + cx, y + cy), w);
}

// Plays the drawing at its own size, so source and target extents agree and coordinates map one to
// one.
void Draw::PlayDrawingAt(int x, int y, const Drawing& w)
{
	Size sz = w.GetSize();
	DoDrawing(Rect(x, y, x + sz.cx, y + sz.cy), w);
}

} // namespace Qel
