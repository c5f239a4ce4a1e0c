// The anti-aliasing software renderer: paints paths into an ImageBuffer of premultiplied RGBA
// pixels through the rasterizer and the fillers, with clips (one clip line per row), masks,
// painting along a path, image and gradient fills. Modes: 0 anti-aliased, 1 without
// anti-aliasing, 2 sub-pixel (thirds of a pixel per colour channel).
#pragma once

#include <map>

namespace Qel {

struct GradientStop {
	double pos;
	RGBA   color;
};

// Receives what a painter built over it renders, in place of pixels: the path in device
// coordinates (flattened, and for a stroke its outline; closed loops for fills and clips),
// then Fill with the width code (-1 fill, -2 clip, above 0 the stroke's width), the span
// source of an image or gradient fill (null for a plain colour; valid during the call) and
// the colour.
class PainterTarget : public LinearPathConsumer {
public:
	virtual void Fill(double width, SpanSource *source, const RGBA& color);
};

class BufferPainter : public Painter {
public:
	enum { MODE_ANTIALIASED = 0, MODE_NOAA = 1, MODE_SUBPIXEL = 2 };

	explicit BufferPainter(ImageBuffer& target, int mode = MODE_ANTIALIASED);
	// Renders into the target instead of pixels; curves are flattened to the tolerance (in
	// device units; Null is 0.3).
	BufferPainter(PainterTarget& target, double tolerance = DOUBLE_NULL);
	~BufferPainter() override;

	// Binds to a target and resets paths, attributes and stacks; the rasterizer and buffers
	// are kept when the size and mode stay.
	void Create(ImageBuffer& target, int mode = MODE_ANTIALIASED);
	// Everything painted so far is in the target's pixels: queued paths are rendered and
	// their background fill is waited for. Call it before reading the target.
	void Finish();

	// Spreads the work over the job pool (off by default): plain-colour fills and strokes
	// are queued, rasterised in batches in parallel and filled in the background; other
	// fills share out their rows. The pixels are the same either way.
	void Co(bool b = true);
	bool IsCo() const { return co; }

	// Skips paths that lie wholly outside the target (off by default).
	void PreClip(bool b) { preclip_on = b; preclip_serial = -1; }
	// Reduced images and gradient strips go through the image cache (on by default).
	void ImageCache(bool b) { imagecache = b; }

	int  GetMode() const { return mode; }

	void DoPushState() override;
	void DoPopState() override;

	void DoClear(const RGBA& color) override;
	void DoMove(const Pointf& p, bool rel) override;
	void DoLine(const Pointf& p, bool rel) override;
	void DoQuadratic(const Pointf& p1, const Pointf& p, bool rel) override;
	void DoSmoothQuadratic(const Pointf& p, bool rel) override;
	void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel) override;
	void DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel) override;
	void DoArc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel) override;
	void DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel) override;
	void DoClose() override;
	void DoDivide() override;
	void DoFill(const RGBA& color) override;
	void DoFillImage(const Image& image, const Xform2D& m, dword flags) override;
	void DoFillLinear(const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style) override;
	void DoFillRadial(const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2, int style) override;
	void DoFillLinearXform(const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) override;
	void DoFillRadialXform(const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) override;
	void DoStroke(double width, const RGBA& color) override;
	void DoStrokeImage(double width, const Image& image, const Xform2D& m, dword flags) override;
	void DoStrokeLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style) override;
	void DoStrokeLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style) override;
	void DoStrokeRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2,
	                    int style) override;
	void DoStrokeRadialXform(double width, const Pointf& f, const RGBA& c1, const RGBA& c2, const Xform2D& m,
	                         int style) override;
	void DoClip() override;
	void DoCharacter(const Pointf& p, int ch, Font font) override;
	void DoColorStop(double pos, const RGBA& color) override;
	void DoClearStops() override;
	void DoOpacity(double o) override;
	void DoLineCap(int linecap) override;
	void DoLineJoin(int linejoin) override;
	void DoMiterLimit(double l) override;
	void DoEvenOdd(bool evenodd) override;
	void DoDash(const Vector<double>& dash, double start) override;
	void DoDashText(const String& dash, double start) override;
	void DoInvert(bool b) override;
	void DoTransform(const Xform2D& m) override;
	void DoBeginMask() override;
	void DoBeginOnPath(double q, bool absolute) override;

	using Painter::DoArc;
	using Painter::DoLine;
	using Painter::DoText;

private:
	struct DashInfo {
		Vector<double> dash;
		double         start = 0;
	};
	// What rendering a path reads of its attributes (a queued path keeps a copy).
	struct PathStyle {
		Xform2D           mtx;
		double            miter_limit = 4;
		double            opacity = 1;
		const DashInfo   *dash = nullptr;
		bool              evenodd = false;
		byte              join = LINEJOIN_MITER;
		byte              cap = LINECAP_BUTT;
		bool              invert = false;
	};
	struct Attr : PathStyle, Moveable<Attr> {
		int               mtx_serial = 0;
		Vector<GradientStop> stops;
		int               cliplevel = 0;
		bool              hasclip = false;
		bool              mask = false;
		bool              onpath = false;
	};
	struct PathRecord {
		Vector<Vector<byte>> path;
		bool                 hastext = false;
		Rectf                box;
	};
	struct OnPathPoint {
		Pointf p;
		double len;
	};
	// One clip line per target row (0 invisible, 1 visible, else an owned code block).
	struct ClipLines : Moveable<ClipLines> {
		Vector<byte *> line;
		ClipLines() = default;
		ClipLines(ClipLines&& b) = default;
		ClipLines& operator=(ClipLines&& b);
		~ClipLines() { Free(); }
		void Free();
	};
	typedef Function<SpanSource *()> SpanMaker;
	struct Pipeline;
	// A queued plain-colour sub-path: rasterised with a batch on the pool, then filled.
	struct PathJob {
		PathStyle         attr;
		const PathRecord *path = nullptr;
		Rectf             preclip;
		double            width = -1;
		Rasterizer        rasterizer;
		RGBA              color;
		RGBA              c;        // premultiplied by the opacity
		int               alpha = 256;
		int               subpath = 0;
		bool              evenodd = false;
		bool              regular = true;
	};
	enum { PATH_RING = 128, JOB_BATCH = 128 };

	// Path building.
	Pointf Resolve(const Pointf& p, bool rel) const;
	void   BeginPath();
	void   EnsureSubpath();
	template <class T> T& Put(int type);
	void   Grow(const Pointf& p);
	bool   IsBuilding() const { return !IsNull(current.x); }
	template <class F> void SetAttr(F f);

	// Rendering.
	ClipLines RenderPath(double width, const SpanMaker& source, const RGBA& color);
	static bool BuildPipeline(Pipeline& pl, double width, const PathRecord& rec, const PathStyle& a,
	                          const Rectf& preclip, bool regular, LinearPathConsumer& target, double tolerance);
	static void Feed(const Vector<byte>& path, LinearPathConsumer& head, const Xform2D *m, double tolerance);
	void      QueuePath(double width, const RGBA& color, int alpha);
	void      RasterizeJob(PathJob& j);
	void      FinishPathJob();
	void      FillJobs();
	void      FillJobRows(int y0, int y1);
	void      AllocWorkerSubpixel();
	int16_t  *WorkerSubpixel(Vector<int16_t>& local);
	RGBA     *WorkerSpan(Vector<RGBA>& local);
	int       SpanWidth() const;
	void      RenderImage(double width, const Image& image, const Xform2D& m, dword flags);
	void      RenderLinear(double width, const Pointf& p1, const RGBA& c1, const Pointf& p2, const RGBA& c2, int style);
	void      RenderLinearXform(double width, const RGBA& c1, const RGBA& c2, const Xform2D& m, int style);
	void      RenderRadial(double width, const Pointf& f, const RGBA& c1, const Pointf& c, double r, const RGBA& c2,
	                       const Xform2D& m, int style);
	Image     Gradient(const RGBA& c1, const RGBA& c2, int n);
	void      EndMask();
	void      PopEffects(const Attr& restored);

	PainterTarget             *alt = nullptr;
	double                     alt_tolerance = DOUBLE_NULL;
	ImageBuffer                own;
	ImageBuffer               *ip = nullptr;
	int                        mode = -1;
	Vector<int16_t>            subpixel;
	Vector<Vector<int16_t>>    worker_subpixel;
	int                        render_cx = 0;
	bool                       preclip_on = false;
	Sizef                      size;
	Attr                       attr;
	Attr                       pathattr;
	Vector<Attr>               attrstack;
	Vector<ClipLines>          clip;
	Vector<Image>              mask;
	Vector<Vector<OnPathPoint>> onpathstack;
	Vector<double>             pathlenstack;
	int                        mtx_serial = 0;
	std::map<String, DashInfo> dashcache;
	Rectf                      preclip;
	int                        preclip_serial = -1;
	bool                       regular = true;
	OwnerArray<PathRecord>     paths;    // the ring: queued jobs read their records
	int                        pathi = 0;
	PathRecord                *path = nullptr;
	Pointf                     current = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	Pointf                     ccontrol;
	Pointf                     qcontrol;
	Pointf                     move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	Rasterizer                 rasterizer;
	Vector<RGBA>               span;
	Vector<Vector<RGBA>>       worker_span;
	Vector<OnPathPoint>        onpath;
	double                     pathlen = 0;
	bool                       co = false;
	bool                       imagecache = true;
	OwnerArray<PathJob>        jobs;
	OwnerArray<PathJob>        filljobs;
	int                        jobcount = 0;
	int                        fillcount = 0;
	One<CoWork>                fillco;   // the background fill of the last batch
};

// Colours from an image under a transform (device pixels to image pixels), with the fill
// flags' extend modes, bilinear or fast sampling.
struct PainterImageSpanData {
	int     ax = 0, ay = 0;
	int     cx = 0, cy = 0;
	int     maxx = 0, maxy = 0;
	int     style = 0, hstyle = 0, vstyle = 0;
	bool    fast = false;
	Image   image;
	Xform2D xform;

	// Reduces images shown at less than half size first (through the image cache when
	// cached, on the job pool with co); m maps image to device pixels.
	PainterImageSpanData(dword flags, const Xform2D& m, const Image& img, bool cached, bool co = false);
};

SpanSource *MakeImageSpan(const PainterImageSpanData& d);
// A radial gradient: m maps gradient space to device pixels; the strip has 2048 pixels.
SpanSource *MakeRadialSpan(const Xform2D& m, const Pointf& f, const Pointf& c, double r, const Image& strip,
                           int style);

// Box reduction by nx by ny; edge cells average the pixels they hold. With co the rows are
// shared out over the job pool.
Image DownScale(const Image& img, int nx, int ny, bool co = false);
// The n x 1 strip from c1 through the stops to c2.
Image MakeGradient(const RGBA& c1, const Vector<GradientStop>& stops, const RGBA& c2, int n);

} // namespace Qel
