// The buffer painter's binding, attributes and their stack, and the path store.
#include "PathCommands.h"

namespace Qel {

using namespace PathCommands;

// Binds the painter to an image buffer or a PainterTarget, collects paths as packed commands and
// keeps the drawing attributes with their stack. The first path call after a finished path starts
// a record through BeginPath, which also copies attr to pathattr; later calls resolve their points
// to absolute ones and append them. Attribute changes made while a path is being built reach
// pathattr alone, except transforms, which reach both. Create resets all of this and calls Finish
// before it switches buffers.
BufferPainter::ClipLines& BufferPainter::ClipLines::operator=(ClipLines&& b)
{
	// On self-assignment Free would clear the very lines about to be moved.
	if(this != &b) {
		Free();
		line = std::move(b.line);
	}
	return *this;
}

void BufferPainter::ClipLines::Free()
{
	// An entry may be something other than an allocated block, so only those that IsBlock accepts
	// are deleted.
	for(byte *l : line)
		if(ClipFiller::IsBlock(l))
			delete[] l;
	line.Clear();
}

// A target that does not override this ignores the fill.
void PainterTarget::Fill(double, SpanSource *, const RGBA&)
{
}

BufferPainter::BufferPainter(ImageBuffer& target, int mode)
{
	Create(target, mode);
}

BufferPainter::BufferPainter(PainterTarget& target, double tolerance)
{
	// The painter needs some buffer to bind to, so its own image takes that place. The target is
	// kept by address and must outlive its use here.
	Create(own, MODE_ANTIALIASED);
	alt = &target;
	alt_tolerance = tolerance;
	own.Create(1, 1);
}

BufferPainter::~BufferPainter()
{
	Finish();
}

void BufferPainter::Create(ImageBuffer& target, int mode_)
{
	// Has to run while ip and the job counts still belong to the previous buffer.
	Finish();
	ip = &target;
	Size sz = target.GetSize();
	// Rebinding to a buffer of the same size and mode keeps the rasterizer and the work buffers.
	if(mode_ != mode || sz != Size((int)size.cx, (int)size.cy)) {
		mode = mode_;
		rasterizer.Create(sz.cx, sz.cy, mode == MODE_SUBPIXEL);
		jobs.Clear();
		filljobs.Clear();
		// Subpixel mode renders three columns per pixel: a width of 100 gives render_cx 300.
		render_cx = mode == MODE_SUBPIXEL ? 3 * sz.cx : sz.cx;
		if(mode == MODE_SUBPIXEL)
			subpixel.SetCount(3 * sz.cx + 30);
		else
			subpixel.Clear();
		size = Sizef(sz.cx, sz.cy);
		worker_subpixel.Clear();
		worker_span.Clear();
		span.Clear();
	}
	AllocWorkerSubpixel();
	if(paths.IsEmpty())
		paths.SetCount(PATH_RING);
	pathi = 0;
	path = &paths[0];
	*path = PathRecord();
	jobcount = fillcount = 0;
	// The gradient stops are carried across the reset of the attributes; DoClearStops is what
	// empties them.
	Vector<GradientStop> stops = std::move(attr.stops);
	attr = Attr();
	attr.stops = std::move(stops);
	pathattr = attr;
	// A Null move means that no subpath is open.
	current = move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	attrstack.Clear();
	clip.Clear();
	mask.Clear();
	onpathstack.Clear();
	pathlenstack.Clear();
	onpath.Clear();
	pathlen = 0;
	preclip_serial = -1;
}

void BufferPainter::DoClear(const RGBA& c)
{
	// Earlier drawing must be finished first, or it could land on top of the cleared pixels.
	Finish();
	RGBA *t = ip->Begin();
	for(int i = ip->GetLength(); i > 0; i--)
		*t++ = c;
	ip->SetKind(c.a == 255 ? IMAGE_OPAQUE : IMAGE_ALPHA);
}

// Path store ---------------------------------------------------------------------------------

void BufferPainter::BeginPath()
{
	// Makes the call harmless in mid-path, so each path operation can start with it.
	if(IsBuilding())
		return;
	// With co on, the next record of the ring is used and the previous path stays intact; after
	// the last index it wraps to 0.
	if(co) {
		pathi = (pathi + 1) % PATH_RING;
		path = &paths[pathi];
	}
	path->path.Clear();
	// Put appends to the last part, so at least one must exist.
	path->path.Add().Reserve(128);
	path->hastext = false;
	// Inside out, so the first point that Grow takes in sets all four sides.
	path->box = Rectf(1e200, 1e200, -1e200, -1e200);
	move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	current = ccontrol = qcontrol = Pointf(0, 0);
	// Drops changes that were meant for the previous path only.
	pathattr = attr;
}

// A Null coordinate keeps the current one. From (10, 20), the point (Null, 5) gives (10, 5)
// absolute and (10, 25) relative.
Pointf BufferPainter::Resolve(const Pointf& p, bool rel) const
{
	Pointf q = p;
	if(IsNull(q.x))
		q.x = rel ? 0 : current.x;
	if(IsNull(q.y))
		q.y = rel ? 0 : current.y;
	return rel ? q + current : q;
}

void BufferPainter::Grow(const Pointf& p)
{
	// Without preclipping the box stays inside out and tells nothing about the path.
	if(!preclip_on)
		return;
	Rectf& b = path->box;
	b.left = std::min(b.left, p.x);
	b.top = std::min(b.top, p.y);
	b.right = std::max(b.right, p.x);
	b.bottom = std::max(b.bottom, p.y);
}

// Appends a zeroed command to the last part. The reference points into the byte vector, so it must
// not be used after the next Put, which may move the bytes.
template <class T>
T& BufferPainter::Put(int type)
{
	Vector<byte>& b = path->path.Top();
	int at = b.GetCount();
	b.SetCount(at + (int)sizeof(T));
	T *c = (T *)(b.begin() + at);
	memset((void *)c, 0, sizeof(T));
	c->type = type;
	return *c;
}

void BufferPainter::EnsureSubpath()
{
	BeginPath();
	// A path that begins with a line or curve gets an explicit move to the origin.
	if(IsNull(move.x))
		DoMove(Pointf(0, 0), false);
}

void BufferPainter::DoMove(const Pointf& p, bool rel)
{
	BeginPath();
	Pointf q = Resolve(p, rel);
	// Control points fall back to the point itself, so a smooth curve right after has nothing to
	// reflect: 2q - q is q.
	current = ccontrol = qcontrol = move = q;
	Put<PointCmd>(CMD_MOVE).p = q;
	Grow(q);
}

void BufferPainter::DoLine(const Pointf& p, bool rel)
{
	EnsureSubpath();
	Pointf q = Resolve(p, rel);
	current = ccontrol = qcontrol = q;
	Put<PointCmd>(CMD_LINE).p = q;
	Grow(q);
}

void BufferPainter::DoQuadratic(const Pointf& p1, const Pointf& p, bool rel)
{
	EnsureSubpath();
	// Both points are resolved before current changes, so relative ones share the same origin.
	Pointf c = Resolve(p1, rel), e = Resolve(p, rel);
	QuadraticCmd& q = Put<QuadraticCmd>(CMD_QUADRATIC);
	q.p = e;
	q.p1 = c;
	// A Bezier curve stays within the hull of its points, so adding the control points bounds it
	// without computing the curve.
	Grow(c);
	Grow(e);
	qcontrol = c;
	current = e;
}

void BufferPainter::DoSmoothQuadratic(const Pointf& p, bool rel)
{
	EnsureSubpath();
	// Mirrors the last control point: current (10, 0) and control (5, 5) give (15, -5). The points
	// passed on are absolute, hence the false.
	Pointf c = 2 * current - qcontrol;
	DoQuadratic(c, Resolve(p, rel), false);
}

void BufferPainter::DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel)
{
	EnsureSubpath();
	Pointf c1 = Resolve(p1, rel), c2 = Resolve(p2, rel), e = Resolve(p, rel);
	CubicCmd& q = Put<CubicCmd>(CMD_CUBIC);
	q.p = e;
	q.p1 = c1;
	q.p2 = c2;
	Grow(c1);
	Grow(c2);
	Grow(e);
	ccontrol = c2;
	current = e;
}

void BufferPainter::DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel)
{
	EnsureSubpath();
	Pointf c1 = 2 * current - ccontrol;
	DoCubic(c1, Resolve(p2, rel), Resolve(p, rel), false);
}

void BufferPainter::DoArc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel)
{
	EnsureSubpath();
	ArcPath(*this, Resolve(c, rel), r, angle, sweep);
}

void BufferPainter::DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel)
{
	EnsureSubpath();
	// A copy of the start, since current moves as segments are added.
	Pointf from = current;
	SvgArcPath(*this, r, xangle, large, sweep, Resolve(p, rel), from);
}

void BufferPainter::DoClose()
{
	if(!IsBuilding() || IsNull(move.x) || current == move)
		return;
	// Must precede the reset of move, which is the point it draws to. When current is already
	// there, no line is added and move is kept.
	DoLine(move, false);
	move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
}

void BufferPainter::DoDivide()
{
	// The open subpath is closed while its part is still the last one.
	DoClose();
	if(!IsBuilding())
		return;
	path->path.Add().Reserve(128);
	// The new part starts with a move of its own.
	move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
}

void BufferPainter::DoCharacter(const Pointf& p, int ch, Font font)
{
	BeginPath();
	Pointf q = Resolve(p, false);
	current = move = q;
	CharCmd& c = Put<CharCmd>(CMD_CHAR);
	c.p = q;
	c.ch = ch;
	c.font = font;
	path->hastext = true;
	Grow(q);
	// Within a path this sets the rule for that path alone; attr keeps its own.
	DoEvenOdd(true);
}

// Attributes ---------------------------------------------------------------------------------

template <class F>
void BufferPainter::SetAttr(F f)
{
	// Outside a path both copies change, so that they agree before BeginPath.
	f(pathattr);
	if(!IsBuilding())
		f(attr);
}

void BufferPainter::DoOpacity(double o)
{
	// Multiplies instead of replacing: 0.5 set twice gives 0.25.
	SetAttr([&](Attr& a) { a.opacity *= o; });
}

void BufferPainter::DoLineCap(int linecap)
{
	SetAttr([&](Attr& a) { a.cap = (byte)linecap; });
}

void BufferPainter::DoLineJoin(int linejoin)
{
	SetAttr([&](Attr& a) { a.join = (byte)linejoin; });
}

void BufferPainter::DoMiterLimit(double l)
{
	SetAttr([&](Attr& a) { a.miter_limit = l; });
}

void BufferPainter::DoEvenOdd(bool evenodd)
{
	SetAttr([&](Attr& a) { a.evenodd = evenodd; });
}

void BufferPainter::DoInvert(bool b)
{
	SetAttr([&](Attr& a) { a.invert = b; });
}

void BufferPainter::DoColorStop(double pos, const RGBA& color)
{
	pos = std::clamp(pos, 0.0, 1.0);
	SetAttr([&](Attr& a) {
		// After the last stop at pos or before: of stops at one position the later one
		// gives the colour beyond it, so that equal positions make a hard edge.
		int lo = 0, hi = a.stops.GetCount();
		// With stops at 0, 0.5, 0.5 and 1, a new one at 0.5 goes to index 3.
		while(lo < hi) {
			int m = (lo + hi) / 2;
			if(a.stops[m].pos <= pos)
				lo = m + 1;
			else
				hi = m;
		}
		a.stops.Insert(lo, GradientStop{pos, color});
	});
}

void BufferPainter::DoClearStops()
{
	SetAttr([&](Attr& a) { a.stops.Clear(); });
}

void BufferPainter::DoTransform(const Xform2D& m)
{
	// A new number for each change lets a matrix be told apart without comparing its values.
	mtx_serial++;
	for(Attr *a : {&attr, &pathattr}) {
		a->mtx = Xform2D::Compose(m, a->mtx);
		a->mtx_serial = mtx_serial;
	}
}

void BufferPainter::DoDash(const Vector<double>& dash, double start)
{
	// The key is a byte telling whether a start follows, then the raw bytes of the numbers, so
	// only identical patterns share an entry.
	String key;
	if(start != 0) {
		key.Cat(1);
		key.Cat((const char *)&start, 8);
	}
	else
		key.Cat(2);
	for(double d : dash)
		key.Cat((const char *)&d, 8);
	auto q = dashcache.find(key);
	if(q == dashcache.end()) {
		DashInfo& d = dashcache[key];
		d.dash = dash;
		d.start = start;
		q = dashcache.find(key);
	}
	// Attributes keep a pointer into the cache, so an entry must stay in place while one refers to
	// it. An empty pattern gives null, meaning no dash.
	const DashInfo *d = q->second.dash.IsEmpty() ? nullptr : &q->second;
	SetAttr([&](Attr& a) { a.dash = d; });
}

void BufferPainter::DoDashText(const String& text, double start)
{
	String key;
	if(start != 0) {
		key.Cat(1);
		key.Cat((const char *)&start, 8);
	}
	else
		key.Cat(2);
	// Keyed by the text itself, so a pattern seen before is not parsed again.
	key.Cat(text);
	auto q = dashcache.find(key);
	if(q == dashcache.end()) {
		DashInfo& d = dashcache[key];
		d.start = start;
		ParseDashPattern(text, d.dash, d.start);
		q = dashcache.find(key);
	}
	const DashInfo *d = q->second.dash.IsEmpty() ? nullptr : &q->second;
	SetAttr([&](Attr& a) { a.dash = d; });
}

// State stack --------------------------------------------------------------------------------

void BufferPainter::DoPushState()
{
	attr.onpath = false;
	attrstack.Add(attr);
	// Cleared only after the copy is saved: the new level starts with no clip or mask of its own,
	// while the saved one keeps its flags.
	attr.hasclip = false;
	attr.mask = false;
}

void BufferPainter::DoPopState()
{
	// A pop without a matching push does nothing.
	if(attrstack.IsEmpty())
		return;
	attr = attrstack.Pop();
	pathattr = attr;
	// Runs after the restore, because it works from the attributes of the outer level.
	PopEffects(attr);
}

} // namespace Qel
