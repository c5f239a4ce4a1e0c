// Parallel path jobs: with the switch on, plain-colour fills and strokes are queued one job a
// sub-path; a batch is rasterised on the job pool (a rasterizer per job), then filled in
// bands of rows in the background while the caller builds the next paths. Jobs paint in
// queue order within every row, so the pixels equal those of painting one path at a time.
#include "Pipeline.h"

namespace Qel {

void BufferPainter::Co(bool b)
{
	Finish();
	co = b;
	AllocWorkerSubpixel();
}

void BufferPainter::AllocWorkerSubpixel()
{
	if(co && mode == MODE_SUBPIXEL && worker_subpixel.IsEmpty()) {
		worker_subpixel.SetCount(CoWork::GetPoolSize());
		for(Vector<int16_t>& s : worker_subpixel)
			s.SetCount(3 * ip->GetWidth() + 30);
	}
}

int BufferPainter::SpanWidth() const
{
	return (mode == MODE_SUBPIXEL ? 3 : 1) * ip->GetWidth() + 3;
}

// The buffers of the calling thread: its own on a pool worker, the painter's on the painter's
// thread (which is no worker), a local one on a worker the pool grew by since.
int16_t *BufferPainter::WorkerSubpixel(Vector<int16_t>& local)
{
	int i = CoWork::GetWorkerIndex();
	if(i < 0)
		return subpixel.begin();
	if(i < worker_subpixel.GetCount())
		return worker_subpixel[i].begin();
	local.SetCount(3 * ip->GetWidth() + 30);
	return local.begin();
}

RGBA *BufferPainter::WorkerSpan(Vector<RGBA>& local)
{
	int i = CoWork::GetWorkerIndex();
	if(i < 0) {
		if(span.IsEmpty())
			span.SetCount(SpanWidth());
		return span.begin();
	}
	if(i < worker_span.GetCount())
		return worker_span[i].begin();
	local.SetCount(SpanWidth());
	return local.begin();
}

void BufferPainter::QueuePath(double width, const RGBA& color, int alpha)
{
	RGBA c = PathCommands::Faded(color, alpha);
	for(int i = 0; i < path->path.GetCount(); i++) {
		if(jobcount == jobs.GetCount())
			jobs.Add().rasterizer.Create(ip->GetWidth(), ip->GetHeight(), mode == MODE_SUBPIXEL);
		PathJob& j = jobs[jobcount++];
		j.attr = pathattr;
		j.path = path;
		j.preclip = preclip;
		j.width = width;
		j.color = color;
		j.c = c;
		j.alpha = alpha;
		j.subpath = i;
		j.regular = regular;
		if(jobcount >= JOB_BATCH)
			FinishPathJob();
	}
}

void BufferPainter::RasterizeJob(PathJob& j)
{
	j.rasterizer.Reset();
	Pipeline pl;
	if(BuildPipeline(pl, j.width, *j.path, j.attr, j.preclip, j.regular, j.rasterizer, 0.3)) {
		j.evenodd = pl.evenodd;
		Feed(j.path->path[j.subpath], *pl.head, pl.feedxform, pl.tolerance);
	}
}

void BufferPainter::FinishPathJob()
{
	if(jobcount == 0)
		return;
	CoFor(jobcount, [&](int i) { RasterizeJob(jobs[i]); });
	if(fillco.IsEmpty())
		fillco.Create();
	fillco->Finish();
	std::swap(jobs, filljobs);
	fillcount = jobcount;
	jobcount = 0;
	fillco->Do([this] { FillJobs(); });
}

void BufferPainter::Finish()
{
	FinishPathJob();
	if(!fillco.IsEmpty())
		fillco->Finish();
}

void BufferPainter::FillJobs()
{
	int miny = INT_MAX, maxy = INT_MIN;
	for(int i = 0; i < fillcount; i++) {
		const Rasterizer& r = filljobs[i].rasterizer;
		if(r.MinY() <= r.MaxY()) {
			miny = std::min(miny, r.MinY());
			maxy = std::max(maxy, r.MaxY());
		}
	}
	miny = std::max(miny, 0);
	maxy = std::min(maxy, ip->GetHeight() - 1);
	if(maxy < miny)
		return;
	if(maxy - miny < 7) {
		FillJobRows(miny, maxy);
		return;
	}
	CoWork bands;
	bands.Loop([&] {
		for(int y0 = miny + 4 * bands.Next(); y0 <= maxy; y0 = miny + 4 * bands.Next())
			FillJobRows(y0, std::min(y0 + 3, maxy));
	});
}

void BufferPainter::FillJobRows(int y0, int y1)
{
	Vector<int16_t> local;
	SolidFiller solid;
	SubpixelFiller subf;
	MaskFillerFilter maskf;
	if(mode == MODE_SUBPIXEL)
		subf.sbuffer = WorkerSubpixel(local);
	int cx = ip->GetWidth();
	for(int i = 0; i < fillcount; i++) {
		PathJob& j = filljobs[i];
		Rasterizer& r = j.rasterizer;
		int from = std::max(r.MinY(), y0), to = std::min(r.MaxY(), y1);
		if(from > to)
			continue;
		Rasterizer::Filler *base;
		if(mode == MODE_SUBPIXEL) {
			subf.alpha = j.alpha;
			subf.invert = j.attr.invert;
			subf.color = j.c;
			base = &subf;
		}
		else {
			solid.c = j.c;
			solid.invert = j.attr.invert;
			base = &solid;
		}
		for(int y = from; y <= to; y++) {
			RGBA *row = (*ip)[y];
			solid.t = row;
			subf.t = row;
			subf.end = row + cx;
			subf.y = y;
			Rasterizer::Filler *f = base;
			if(clip.GetCount()) {
				byte *l = clip.Top().line[y];
				if(!l)
					continue;
				if(ClipFiller::IsBlock(l)) {
					maskf.Set(base, l);
					f = &maskf;
				}
			}
			r.Render(y, *f, j.evenodd);
		}
	}
}

} // namespace Qel
