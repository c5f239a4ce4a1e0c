// Rendering a built path: the pipeline of transform, dasher and stroker into the rasterizer,
// the fill of the covered rows through the fillers, clips, masks and painting along a path.
#include "Pipeline.h"

namespace Qel {

using namespace PathCommands;

// Turns stored path records into pixels, clip lines or a measured polyline. The width passed to
// RenderPath selects the work: above 0 a stroke, -1 a fill, -2 a clip, -3 a path to paint along,
// while 0 paints nothing. BuildPipeline links the consumers, Feed sends each sub-path through them
// into the rasterizer or the alternative target, and fillers then write the covered rows. Clips
// and masks both end up in the clip stack, whose top entry the row fills consult. PopEffects
// undoes what DoClip, DoBeginMask and DoBeginOnPath set up, once the saved state comes back.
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
			// The glyph position is passed on untransformed, which is why BuildPipeline does not
			// set feedxform for a record with text.
			EmitGlyphOutline(head, c.p, c.ch, c.font, tolerance);
			s += sizeof(CharCmd);
			break;
		}
		default:
			// The length of an unknown record cannot be told, so reading stops; End still goes out
			// below and closes an open fill loop.
			s = e;
		}
	}
	head.End();
}

// Links the consumers from the target backwards, so that head is the first to receive points. pl
// then holds pointers into itself and to a.mtx: it must stay in place, and a must outlive it.
// False means that the path's box misses the preclip box.
bool BufferPainter::BuildPipeline(Pipeline& pl, double width, const PathRecord& rec, const PathStyle& a,
                                  const Rectf& preclip, bool regular, LinearPathConsumer& target, double tolerance)
{
	pl.evenodd = a.evenodd;
	if(!preclip.IsNullInstance() && !rec.hastext) {
		// Strokes reach outside the path's box, so it is widened: width 2 with a miter limit of 4
		// gives a margin of 10. Fills and clips have a negative width and get none.
		double e = (a.miter_limit + 1) * std::max(width, 0.0);
		const Rectf& b = rec.box;
		if(preclip.top > b.bottom + e || b.top - e > preclip.bottom || preclip.left > b.right + e ||
		   b.left - e > preclip.right)
			return false;
	}
	pl.tolerance = tolerance;
	if(width < 0 && width != -3 && regular && !rec.hastext) {
		// Curves are flattened after the transform, at device resolution.
		pl.feedxform = &a.mtx;
		pl.head = &target;
	}
	else {
		pl.transformer.target = &target;
		pl.transformer.xform = &a.mtx;
		pl.head = &pl.transformer;
		// Here curves are flattened before the transform, so the tolerance is converted to path
		// units: 0.3 at scale 10 becomes 0.03.
		double scale = a.mtx.GetScale();
		if(scale > 0)
			pl.tolerance = tolerance / scale;
	}
	// Takes the place of the transformer, so lengths are measured in path coordinates.
	if(width == -3)
		pl.head = &pl.onpath;
	if(width == -1 || width == -2) {
		pl.closer.target = pl.head;
		pl.head = &pl.closer;
	}
	// Stroker and dasher come before the transformer, so pen width and dash lengths are in path
	// units and follow the transform.
	if(width > 0) {
		pl.stroker.Init(width, a.miter_limit, pl.tolerance, a.cap, a.join, preclip);
		pl.stroker.target = pl.head;
		if(a.dash) {
			pl.dasher.Init(a.dash->dash, a.dash->start, pl.tolerance);
			pl.dasher.target = &pl.stroker;
			pl.head = &pl.dasher;
		}
		else
			pl.head = &pl.stroker;
		// A stroke outline may overlap itself, and even-odd would leave holes there.
		pl.evenodd = false;
	}
	return true;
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
	// The picture's corners, mapped back into path coordinates, give the culling box, which is
	// kept until the matrix serial changes. Under rotation the box is larger than the picture, so
	// it merely lets more paths through.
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
			// Without a finite inverse there is no usable box; the null one turns culling off.
			if(!inv.IsFinite())
				preclip = NullRectf();
		}
		regular = mtx.IsRegular();
		preclip_serial = pathattr.mtx_serial;
	}
	// A transform that is not finite cannot place anything.
	if(!mtx.IsFinite())
		return result;
	// Opacity 0.5 gives 128 and 1 gives 256, which the shift by 8 in Faded leaves unchanged.
	int alpha = std::min((int)(pathattr.opacity * 256), 256);
	// What the queue cannot take is painted directly, after Finish has completed the queued jobs;
	// otherwise earlier paths could land on top of it.
	if(co) {
		// The dasher's phase runs on across sub-paths, which jobs rasterise apart.
		if(width < -1 || source || alt || mode == MODE_NOAA || (pathattr.dash && path->path.GetCount() > 1))
			Finish();
		else {
			if(alpha > 0)
				QueuePath(width, color, alpha);
			return result;
		}
	}

	rasterizer.Reset();
	Pipeline pl;
	double tolerance = alt && !IsNull(alt_tolerance) ? alt_tolerance : 0.3;
	if(!BuildPipeline(pl, width, *path, pathattr, preclip, regular, alt ? *alt : (LinearPathConsumer&)rasterizer,
	                  tolerance))
		return result;
	if(width == -3) {
		for(const Vector<byte>& sub : path->path)
			Feed(sub, *pl.head, nullptr, pl.tolerance);
		onpath.Clear();
		for(const OnPathTarget::Entry& e : pl.onpath.path)
			onpath.Add(OnPathPoint{e.p, e.len});
		pathlen = pl.onpath.len;
		return result;
	}
	if(alpha <= 0)
		return result;

	if(alt) {
		// Each part of a divided path is filled on its own, a clip takes them all.
		auto fill = [&] {
			One<SpanSource> ss;
			if(source)
				ss.Attach(source());
			alt->Fill(width, ss.IsEmpty() ? nullptr : &*ss, color);
		};
		for(const Vector<byte>& sub : path->path) {
			Feed(sub, *pl.head, pl.feedxform, pl.tolerance);
			if(width != -2)
				fill();
		}
		if(width == -2)
			fill();
		return result;
	}

	Size sz = ip->GetSize();
	// Clip rows stay on one thread, because they share the single clipf.
	bool corows = co && width != -2 && (mode != MODE_SUBPIXEL || clip.IsEmpty());
	// Filled before the workers start, since WorkerSpan looks buffers up in this list without
	// growing it.
	if(co && source && worker_span.IsEmpty()) {
		worker_span.SetCount(CoWork::GetPoolSize());
		for(Vector<RGBA>& s : worker_span)
			s.SetCount(SpanWidth());
	}
	RGBA c = PathCommands::Faded(color, alpha);
	ClipFiller clipf;
	if(width == -2)
		clipf.Init(render_cx);

	// Fills the rows that next() hands out (until it gives -1) with fillers of its own, so
	// that several threads can run it at once.
	auto fillrows = [&](auto next, bool worker) {
		SolidFiller solid;
		SpanFiller spanf;
		SubpixelFiller subf;
		NoAAFillerFilter noaa;
		MaskFillerFilter maskf;
		One<SpanSource> ss;
		Vector<RGBA> localspan;
		Vector<int16_t> localsub;
		Rasterizer::Filler *base;
		if(width == -2)
			base = &clipf;
		else {
			SpanSource *src = nullptr;
			RGBA *spanbuf = nullptr;
			if(source) {
				ss.Attach(source());
				src = ss.IsEmpty() ? nullptr : &*ss;
				if(worker)
					spanbuf = WorkerSpan(localspan);
				else {
					if(span.IsEmpty())
						span.SetCount(SpanWidth());
					spanbuf = span.begin();
				}
			}
			if(mode == MODE_SUBPIXEL) {
				subf.sbuffer = worker ? WorkerSubpixel(localsub) : subpixel.begin();
				subf.ss = src;
				subf.alpha = alpha;
				subf.buffer = spanbuf;
				subf.invert = pathattr.invert;
				subf.color = c;
				base = &subf;
			}
			else if(src) {
				spanf.ss = src;
				spanf.alpha = alpha;
				spanf.buffer = spanbuf;
				base = &spanf;
			}
			else {
				solid.c = c;
				solid.invert = pathattr.invert;
				base = &solid;
			}
		}
		// Coverage passes through the clip mask first, if there is one, then through noaa, then
		// into the base filler.
		Rasterizer::Filler *chain = base;
		if(mode == MODE_NOAA) {
			noaa.t = base;
			chain = &noaa;
		}
		for(int y = next(); y >= 0; y = next()) {
			RGBA *row = (*ip)[y];
			// Rows swept in turn: the next row's first pixels are fetched meanwhile, as a
			// stroke or an edge reaches a new cache line on every row.
			if(!worker && y + 1 < sz.cy) {
				int x = rasterizer.CellX(y + 1);
				if(x >= 0)
					__builtin_prefetch((*ip)[y + 1] + x, 1);
			}
			solid.t = row;
			spanf.t = row;
			spanf.y = y;
			subf.t = row;
			subf.end = row + sz.cx;
			subf.y = y;
			Rasterizer::Filler *f = chain;
			if(clip.GetCount()) {
				// A null line blanks the whole row; a line that is not a block lets the row
				// through unmasked.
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
			rasterizer.Render(y, *f, pl.evenodd);
			// The coverage has already passed the previous clip's mask, so this line is the
			// intersection of both clips.
			if(width == -2)
				result.line[y] = clipf.Finish();
		}
	};
	auto fill = [&] {
		int miny = std::max(rasterizer.MinY(), 0), maxy = std::min(rasterizer.MaxY(), sz.cy - 1);
		if(maxy < miny)
			return;
		if(width == -2 && result.line.IsEmpty())
			result.line.SetCount(sz.cy, nullptr);
		// Rows 10 to 17 are shared among threads, rows 10 to 16 are not worth it and run here.
		if(corows && maxy - miny > 6) {
			CoWork rows;
			rows.Loop([&] {
				fillrows([&] { int y = miny + rows.Next(); return y <= maxy ? y : -1; }, true);
			});
		}
		else {
			int y = miny;
			fillrows([&] { return y <= maxy ? y++ : -1; }, false);
		}
	};

	// Parts split by a divide are filled one after another; a clip takes them all at once.
	for(const Vector<byte>& sub : path->path) {
		Feed(sub, *pl.head, pl.feedxform, pl.tolerance);
		if(width != -2) {
			fill();
			// Otherwise the next part would fill this part's coverage again.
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

// The width must not be negative, as RenderPath reads such values as codes for other work.
void BufferPainter::DoStroke(double width, const RGBA& color)
{
	RenderPath(width, SpanMaker(), color);
}

void BufferPainter::DoClip()
{
	ClipLines lines = RenderPath(-2, SpanMaker(), RGBA{255, 255, 255, 255});
	// No coverage gives a clip that lets nothing through: a null line for each row.
	if(lines.line.IsEmpty())
		lines.line.SetCount(ip->GetHeight(), nullptr);
	// The new lines already include the old clip, so an entry owned by the current state can be
	// replaced. Otherwise one is added, and the outer entry remains for the pop.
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

// Sets the picture aside and starts a transparent one for the mask. Background fills write to *ip
// and must end first; the flag is set before the push so that the matching pop finds it and runs
// EndMask.
void BufferPainter::DoBeginMask()
{
	Finish();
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
		// Byte 0 opens a pair whose second byte is the length - 1 for an empty run or the length +
		// 127 for a full one, at most 128 positions each. A full run of 300 becomes 0 255, 0 255,
		// 0 171.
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
			// The weights add up to 259, so opaque white reaches 256, a full position. Values 1 to
			// 255 are stored as single bytes.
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
		// Other line values are not arrays to be freed.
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
			// With segments of 20 and 40, position 30 leaves d = 10 in the second, a quarter of
			// the way along it. Position 70 leaves 50 there and extends the last segment by 10.
			// Entries of length 0 are moves and only set prev.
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
	// Marks the saved state, so that its pop restores the path stacked here; a path used inside is
	// measured afresh.
	attrstack.Top().onpath = true;
	onpathstack.Add(std::move(onpath));
	pathlenstack.Add(pathlen);
	onpath.Clear();
	pathlen = 0;
}

void BufferPainter::PopEffects(const Attr& restored)
{
	// Queued jobs read the clip and paint into *ip, so they must finish before either changes.
	if(clip.GetCount() != restored.cliplevel || restored.mask)
		Finish();
	// Clips made while drawing the mask go first, or EndMask would take one of them for the top
	// entry.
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
