// What every layout and paint walk of rich text carries: the page target with its optional
// tracer, and the layout context (the page rectangle, the current position, the header and
// footer in force); the code symbols' image list; the object image maker.
#pragma once

namespace Qel {

class RichText;

// Told where each paragraph, table, row and cell of a walk begins and ends; empty in the base.
class RichTextLayoutTracer {
public:
	virtual void BeginItem1(const Rect& page, PagePos pos, const RichPara& para) {}
	virtual void EndItem1(PagePos end) {}
	virtual void BeginItem2(const Rect& page, PagePos pos, const RichTable& table) {}
	virtual void EndItem2(PagePos end) {}
	virtual void BeginItem3(const Rect& page, PagePos pos, int row, const RichTable& table) {}
	virtual void EndItem3(PagePos end) {}
	virtual void BeginItem4(const Rect& page, PagePos pos, int row, int column, const RichTable& table,
	                        PagePos cellend) {}
	virtual void EndItem4(PagePos end) {}
	virtual ~RichTextLayoutTracer() = default;
};

// The pages a text is painted on.
class PageDraw {
public:
	virtual Draw& PageAt(int page) = 0;
	virtual ~PageDraw() = default;

	RichTextLayoutTracer *tracer = nullptr;
};

// A page target that paints every page on one Draw.
class SimplePageDraw : public PageDraw {
public:
	explicit SimplePageDraw(Draw& w) : w(w) {}
	Draw& PageAt(int) override { return w; }

private:
	Draw& w;
};

struct RichLayoutContext {
	const RichText     *text = nullptr;
	const RichStyleMap *styles = nullptr;
	RichText           *header = nullptr;   // their page fields are filled in place
	RichText           *footer = nullptr;
	int                 headercy = 0;
	int                 footercy = 0;
	int                 currentheadercy = 0;
	int                 currentfootercy = 0;
	Rect                page = Rect(0, 0, 0, 0); // the body: header and footer heights applied
	PagePos             py;

	RichLayoutContext() = default;
	RichLayoutContext(const RichStyleMap& styles, const RichText *text) : text(text), styles(&styles) {}

	// A change of the header or footer heights takes effect when the next page begins.
	void ApplyHeaderFooterHeights();
	void NextPage();
	// For table interiors: the first page's rectangle, then the following pages' rectangle.
	void Set(int firstpage, const Rect& first, const Rect& next, PagePos p);
	// The text, the page, the position and the header and footer, whose heights apply at once.
	void Init(const RichText& text, const Rect& page, PagePos p, RichText *header, RichText *footer);
	// Installs and measures a header and footer; they take room from the next page on.
	void SetHeaderFooter(RichText *header, RichText *footer);

	int  GetWidth() const  { return page.right - page.left; }
	int  GetHeight() const { return page.bottom - page.top; }
};

// A dash of d = cy (style 1) or 2 cy (style 2) every 2 d from x, the last one cut at x + cx;
// any other style fills the rectangle.
void DrawRulerLine(Draw& w, int x, int y, int cx, int cy, Color color, int style);

struct RichTextImg {
	enum { I_Label, I_HdrFtr, I_EndParaChar, I_TabChar, I_SpaceChar, I_HardSpaceChar, COUNT };

	static ImageList& Init();
	static Image ImageAt(int n);
	static int   FindName(const char *name)         { return Init().Find(name); }
	static int   FindName(const String& name)       { return FindName(name.Begin()); }
	static Image ImageNamed(const char *name)       { return ImageAt(FindName(name)); }
	static void  ReplaceImage(int n, const Image& img);
	static void  ReplaceNamed(const char *name, const Image& img) { ReplaceImage(FindName(name), img); }
	static void  Register();

	static Image Label()         { return ImageAt(I_Label); }
	static Image HdrFtr()        { return ImageAt(I_HdrFtr); }
	static Image EndParaChar()   { return ImageAt(I_EndParaChar); }
	static Image TabChar()       { return ImageAt(I_TabChar); }
	static Image SpaceChar()     { return ImageAt(I_SpaceChar); }
	static Image HardSpaceChar() { return ImageAt(I_HardSpaceChar); }
};

// An object painted at one size through the image cache.
class RichObjectImageMaker : public ImageMaker {
public:
	RichObjectImageMaker(const RichObject& object, Size sz, void *context)
		: object(object), sz(sz), context(context) {}

	String Key() const override;
	Image  Make() const override;

private:
	RichObject object;
	Size       sz;
	void      *context;
};

} // namespace Qel
