// Rendering a built path: the pipeline of transform, dasher and stroker into the rasterizer,
// the fill of the covered rows through the fillers, clips, masks and painting along a path.
#include "PathCommands.h"

namespace Qel {

using namespace PathCommands;

namespace {

// Records a path (in path coordinates) for painting along it.
struct OnPathTarget : LinearPathConsumer {
	struct Entry {
		Pointf p;
		double len;
	};
	Vector<Entry> path;
	Pointf        last;
	double        len = 0;

	void Move(const Pointf& p) override {
		path.Add(Entry{p, 0});
		last = p;
	}
	void Line(const Pointf& p) override {
		double l = Distance(last, p);
		path.Add(Entry{p, l});
		len += l;
		last = p;
	}
};

// A fill covers the area of closed loops: every sub-path is closed, not only the last one
// (an open one would leave its edges unbalanced and spill its coverage along the rows).
struct SubPathCloser : LinearPathFilter {
	Pointf start, last;
	bool   open = false;

	void Close() {
		if(open && last != start)
			target->Line(start);
		open = false;
	}
	void Move(const Pointf& p) override {
		Close();
		target->Move(p);
		start = last = p;
		open = true;
	}
	void Line(const Pointf& p) override {
		target->Line(p);
		last = p;
	}
	void End() override {
		Close();
		target->End();
	}
};

// Points through an optional transform into the head of the pipeline.
struct Feeder : LinearPathConsumer {
	LinearPathConsumer *head;
	void Move(const Pointf& p) override { head->Move(p); }
	void Line(const Pointf& p) override { head->Line(p); }
};

} // namespace

void BufferPainter::Feed(const Vector<byte>& sub, LinearPathConsumer& head, const Xform2D *m, double tolerance)
{
	const byte *s = sub.begin(), *e = sub.end();
	auto tr = [&](const Pointf& p) { return m ? m->Transform(p) : p; };
	Pointf last(0, 0);
	while(s + sizeof(int) <= e) {
		int type = *(const int *)s;
		switch(type) {
		case CMD_MOVE:
		case CMD_LINE: {
			const PointCmd& c = *(const PointCmd *)s;
			last = tr(c.p);
			if(type == CMD_MOVE)
				head.Move(last);
			else
				head.Line(last);
			s += sizeof(PointCmd);
			break;
		}
		case CMD_QUADRATIC: {
			const QuadraticCmd& c = *(const QuadraticCmd *)s;
			Pointf p = tr(c.p);
			FlattenQuadratic(head, last, tr(c.p1), p, tolerance);
			last = p;
			s += sizeof(QuadraticCmd);
			break;
		}
		case CMD_CUBIC: {
			const CubicCmd& c = *(const CubicCmd *)s;
			Pointf p = tr(c.p);
			FlattenCubic(head, last, tr(c.p1), tr(c.p2), p, tolerance);
			last = p;
			s += sizeof(CubicCmd);
			break;
		}
		case CMD_CHAR: {
			const CharCmd& c = *(const CharCmd *)s;
			EmitGlyphOutline(head, c.p, c.ch, c.font, tolerance);
			s += sizeof(CharCmd);
			break;
		}
		default:
			s = e;
		}
	}
	head.End();
}

BufferPainter::ClipLines BufferPainter::RenderPath(double width, const SpanMaker& source, const RGBA& color)
{
	ClipLines result;
	if(width == -1)
		DoClose();
	current = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	if(width == 0)
		return result;
	if(!source && width >= -1 && color.a == 0)
		return result;
	const Xform2D& mtx = pathattr.mtx;
	if(pathattr.mtx_serial != preclip_serial) {
		preclip = NullRectf();
		if(preclip_on) {
			Xform2D inv = Xform2D::Inverse(mtx);
			preclip = Rectf(1e200, 1e200, -1e200, -1e200);
			for(Pointf p : {Pointf(0, 0), Pointf(size.cx, 0), Pointf(0, size.cy), Pointf(size.cx, size.cy)}) {
				Pointf q = inv.Transform(p);
				preclip.left = std::min(preclip.left, q.x);
				preclip.top = std::min(preclip.top, q.y);
				preclip.right = std::max(preclip.right, q.x);
				preclip.bottom = std::max(preclip.bottom, q.y);
			}
			if(!inv.IsFinite())
				preclip = NullRectf();
		}
		regular = mtx.IsRegular();
		preclip_serial = pathattr.mtx_serial;
	}
	// A transform that is not finite cannot place anything.
	if(!mtx.IsFinite())
		return result;
	rasterizer.Reset();

	// The pipeline.
	bool evenodd = pathattr.evenodd;
	bool feedxform = width < 0 && width != -3 && regular && !path.hastext;
	if(!preclip.IsNullInstance() && !path.hastext) {
		double e = (pathattr.miter_limit + 1) * std::max(width, 0.0);
		const Rectf& b = path.box;
		if(preclip.top > b.bottom + e || b.top - e > preclip.bottom || preclip.left > b.right + e ||
		   b.left - e > preclip.right)
			return result;
	}
	Transformer transformer(rasterizer, mtx);
	Stroker stroker;
	Dasher dasher;
	OnPathTarget onpathtarget;
	LinearPathConsumer *head;
	double tolerance = 0.3;
	if(feedxform)
		head = &rasterizer;
	else {
		head = &transformer;
		double scale = mtx.GetScale();
		tolerance = scale > 0 ? 0.3 / scale : 0.3;
	}
	if(width == -3)
		head = &onpathtarget;
	SubPathCloser closer;
	if(width == -1 || width == -2) {
		closer.target = head;
		head = &closer;
	}
	if(width > 0) {
		stroker.Init(width, pathattr.miter_limit, tolerance, pathattr.cap, pathattr.join, preclip);
		stroker.target = head;
		if(pathattr.dash) {
			dasher.Init(pathattr.dash->dash, pathattr.dash->start, tolerance);
			dasher.target = &stroker;
			head = &dasher;
		}
		else
			head = &stroker;
		evenodd = false;
	}

	const Xform2D *fm = feedxform ? &mtx : nullptr;
	if(width == -3) {
		for(const Vector<byte>& sub : path.path)
			Feed(sub, *head, nullptr, tolerance);
		onpath.Clear();
		for(const OnPathTarget::Entry& e : onpathtarget.path)
			onpath.Add(OnPathPoint{e.p, e.len});
		pathlen = onpathtarget.len;
		return result;
	}

	int alpha = (int)(pathattr.opacity * 256);
	if(alpha <= 0)
		return result;
	alpha = std::min(alpha, 256);
	Size sz = ip->GetSize();

	// The base filler.
	SolidFiller solid;
	SpanFiller spanf;
	SubpixelFiller subf;
	ClipFiller clipf;
	One<SpanSource> ss;
	SpanSource *src = nullptr;
	Rasterizer::Filler *base;
	if(width == -2) {
		clipf.Init(render_cx);
		base = &clipf;
	}
	else {
		if(source) {
			ss = One<SpanSource>(source());
			src = ss.IsEmpty() ? nullptr : &*ss;
			if(span.IsEmpty())
				span.SetCount((mode == MODE_SUBPIXEL ? 3 : 1) * sz.cx + 3);
		}
		if(mode == MODE_SUBPIXEL) {
			subf.sbuffer = subpixel.begin();
			subf.ss = src;
			subf.alpha = alpha;
			subf.buffer = span.begin();
			subf.invert = pathattr.invert;
			subf.color = RGBA{(byte)((color.b * alpha) >> 8), (byte)((color.g * alpha) >> 8),
			                  (byte)((color.r * alpha) >> 8), (byte)((color.a * alpha) >> 8)};
			base = &subf;
		}
		else if(src) {
			spanf.ss = src;
			spanf.alpha = alpha;
			spanf.buffer = span.begin();
			base = &spanf;
		}
		else {
			solid.c = RGBA{(byte)((color.b * alpha) >> 8), (byte)((color.g * alpha) >> 8),
			               (byte)((color.r * alpha) >> 8), (byte)((color.a * alpha) >> 8)};
			solid.invert = pathattr.invert;
			base = &solid;
		}
	}
	NoAAFillerFilter noaa;
	Rasterizer::Filler *chain = base;
	if(mode == MODE_NOAA) {
		noaa.t = base;
		chain = &noaa;
	}

	auto fill = [&] {
		if(rasterizer.MaxY() < rasterizer.MinY())
			return;
		if(width == -2 && result.line.IsEmpty())
			result.line.SetCount(sz.cy, nullptr);
		MaskFillerFilter maskf;
		for(int y = std::max(rasterizer.MinY(), 0); y <= rasterizer.MaxY() && y < sz.cy; y++) {
			RGBA *row = (*ip)[y];
			solid.t = row;
			spanf.t = row;
			spanf.y = y;
			subf.t = row;
			subf.end = row + sz.cx;
			subf.y = y;
			Rasterizer::Filler *f = chain;
			if(clip.GetCount()) {
				byte *l = clip.Top().line[y];
				if(!l)
					continue;
				if(ClipFiller::IsBlock(l)) {
					maskf.Set(chain, l);
					f = &maskf;
				}
			}
			if(width == -2)
				clipf.Begin();
			rasterizer.Render(y, *f, evenodd);
			if(width == -2)
				result.line[y] = clipf.Finish();
		}
	};

	// Parts split by a divide are filled one after another; a clip takes them all at once.
	for(const Vector<byte>& sub : path.path) {
		Feed(sub, *head, fm, tolerance);
		if(width != -2) {
			fill();
			rasterizer.Reset();
		}
	}
	if(width == -2) {
		fill();
		rasterizer.Reset();
	}
	return result;
}

void BufferPainter::DoFill(const RGBA& color)
{
	RenderPath(-1, SpanMaker(), color);
}

void BufferPainter::DoStroke(double width, const RGBA& color)
{
	RenderPath(width, SpanMaker(), color);
}

void BufferPainter::DoClip()
{
	ClipLines lines = RenderPath(-2, SpanMaker(), RGBA{255, 255, 255, 255});
	if(lines.line.IsEmpty())
		lines.line.SetCount(ip->GetHeight(), nullptr);
	if(attr.hasclip && clip.GetCount())
		clip.Top() = std::move(lines);
	else {
		clip.Add(std::move(lines));
		attr.hasclip = true;
		attr.cliplevel = clip.GetCount();
	}
	pathattr.hasclip = attr.hasclip;
	pathattr.cliplevel = attr.cliplevel;
}

void BufferPainter::DoBeginMask()
{
	attr.mask = true;
	mask.Add(Image(*ip));
	ip->Create(Size((int)size.cx, (int)size.cy));
	DoClear(RGBA{0, 0, 0, 0});
	DoPushState();
}

void BufferPainter::EndMask()
{
	int cy = ip->GetHeight(), cx = ip->GetWidth();
	bool rewrite = attr.hasclip && clip.GetCount();
	if(!rewrite) {
		ClipLines lines;
		lines.line.SetCount(cy, nullptr);
		clip.Add(std::move(lines));
		attr.hasclip = true;
		attr.cliplevel = clip.GetCount();
	}
	ClipLines& top = clip.Top();
	int rep = mode == MODE_SUBPIXEL ? 3 : 1;
	Vector<byte> codes;
	for(int y = 0; y < cy; y++) {
		byte *&line = top.line[y];
		if(rewrite && !line)
			continue;
		codes.Clear();
		int run = 0, kind = -1; // a pending run of empty (0) or full (256) positions
		auto flush = [&] {
			while(run > 0) {
				int k = std::min(run, 128);
				codes.Add(0);
				codes.Add((byte)(kind ? k + 127 : k - 1));
				run -= k;
			}
		};
		const RGBA *s = (*ip)[y];
		for(int x = 0; x < cx; x++, s++) {
			int v = (s->a * (s->r * 56 + s->g * 183 + s->b * 20)) >> 16;
			if(v >= 256 || v == 0) {
				int k = v ? 256 : 0;
				if(kind != k) {
					flush();
					kind = k;
				}
				run += rep;
			}
			else {
				flush();
				kind = -1;
				for(int i = 0; i < rep; i++)
					codes.Add((byte)v);
			}
		}
		flush();
		if(ClipFiller::IsBlock(line))
			delete[] line;
		line = new byte[codes.GetCount()];
		memcpy(line, codes.begin(), codes.GetCount());
	}
	*ip = mask.Pop();
	attr.mask = false;
	pathattr.hasclip = attr.hasclip;
	pathattr.cliplevel = attr.cliplevel;
	pathattr.mask = false;
}

void BufferPainter::DoBeginOnPath(double q, bool absolute)
{
	if(onpath.IsEmpty())
		RenderPath(-3, SpanMaker(), RGBA{0, 0, 0, 0});
	DoPushState();
	if(pathlen > 0 && onpath.GetCount()) {
		double d = absolute ? q : q * pathlen;
		Pointf prev(0, 0);
		for(int i = 0; i < onpath.GetCount(); i++) {
			const OnPathPoint& e = onpath[i];
			if(e.len > 0 && (d < e.len || (i == onpath.GetCount() - 1 && d >= 1))) {
				Pointf v = e.p - prev;
				Translate(prev + v * d / e.len);
				Rotate(Bearing(v));
				break;
			}
			d -= e.len;
			prev = e.p;
		}
	}
	attrstack.Top().onpath = true;
	onpathstack.Add(std::move(onpath));
	pathlenstack.Add(pathlen);
	onpath.Clear();
	pathlen = 0;
}

void BufferPainter::PopEffects(const Attr& restored)
{
	if(clip.GetCount() > restored.cliplevel)
		clip.SetCount(restored.cliplevel);
	if(restored.mask && mask.GetCount())
		EndMask();
	if(restored.onpath && onpathstack.GetCount()) {
		attr.onpath = pathattr.onpath = false;
		onpath = onpathstack.Pop();
		pathlen = pathlenstack.Pop();
	}
}

} // namespace Qel
