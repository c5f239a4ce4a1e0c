// The host skin's visual-style branch: style records filled with XpElement looks that the
// theme engine paints, and a few pictures rendered from the theme once and cleaned up by the
// skin image analysis (glyphs removed, two buttons blended into one).
#include <Widgets/Widgets.h>

namespace Qel {

// Theme properties.
enum {
	TMT_BORDERONLY = 2203,
	TMT_BORDERSIZE = 2403,
	TMT_TEXTCOLOR = 3803,
	TMT_BORDERCOLORHINT = 3822,
};

static Image Glyphless(const Image& img, Color& ink, double& contrast)
{
	return RemoveGlyph(img, ink, contrast);
}

static Image Glyphless(const Image& img)
{
	Color ink;
	double contrast;
	return RemoveGlyph(img, ink, contrast);
}

static Image Render(int cls, int part, int state, Color background, Size size = Size(INT_NULL, INT_NULL))
{
	return RenderThemeImage(cls, part, state, background, size);
}

static Image WithHotSpot(const Image& img, int x, int y) { return SetImageHotSpot(img, x, y); }

// The border width of an edit-like part: the theme's, or 2 and 1 without a usable one.
static void BorderSize(int cls, int part, int state, int& a, int& b)
{
	int v = ThemeInt(cls, part, state, TMT_BORDERSIZE);
	a = !IsNull(v) && v > 1 ? v : 2;
	b = !IsNull(v) && v > 0 ? v : 1;
}

static void ThemedEditFrames(bool aero)
{
	EditFieldStyle& s = SkinWrite(EditFieldStyle::Default());
	int a, b;
	if(aero) {
		for(int st = 1; st <= 4; st++) {
			BorderSize(THEME_EDIT, 6, st, a, b);
			s.edge[st - 1] = WithHotSpot(Render(THEME_EDIT, 6, st, StyleFace(), Size(10 * a, 10 * a)), a, b);
		}
		s.activeEdge = true;
	}
	else {
		BorderSize(THEME_EDIT, 1, 1, a, b);
		s.edge[0] = WithHotSpot(Render(THEME_EDIT, 1, 1, StyleFace(), Size(10 * a, 10 * a)), a, b);
		s.activeEdge = false;
	}
	int v = ThemeInt(THEME_LISTVIEW, 0, 1, TMT_BORDERSIZE);
	a = !IsNull(v) && v > 1 ? v : 2;
	EditFieldLook::Set(WithHotSpot(Render(THEME_LISTVIEW, 0, 1, StyleFace(), Size(10 * a, 10 * a)), a, a));
}

static void ThemedMarks()
{
	RenderThemeImages(CtrlsImg::I_SizeGrip, 1, THEME_STATUS, 3, 0);
	RenderThemeImages(CtrlsImg::I_S0, 4, THEME_BUTTON, 2, 1);
	RenderThemeImages(CtrlsImg::I_S1, 4, THEME_BUTTON, 2, 5);
	RenderThemeImages(CtrlsImg::I_O0, 4, THEME_BUTTON, 3, 1);
	RenderThemeImages(CtrlsImg::I_O1, 4, THEME_BUTTON, 3, 5);
	RenderThemeImages(CtrlsImg::I_O2, 4, THEME_BUTTON, 3, 9);
}

// Text colours of a part's states, each readable on the middle of its state's face: themes
// may give disabled states a faint ink (Wine's light grey on white).
static void ReadableOnFaces(Color *ink, int count, int cls, int part, int firstState)
{
	for(int i = 0; i < count; i++) {
		Image face = Render(cls, part, firstState + i, StyleFace(), Size(40, 24));
		ink[i] = ReadableInk(ink[i], {AverageColorInside(face, 6)});
	}
}

static void ThemedButtons()
{
	{
		ButtonStyle& s = SkinWrite(ButtonStyle::Normal());
		MakeXpLooks(s.look, 4, THEME_BUTTON, 1, 1);
		ThemeColors(s.textColor, 4, THEME_BUTTON, 1, 1, TMT_TEXTCOLOR);
		ReadableOnFaces(s.textColor, 4, THEME_BUTTON, 1, 1);
	}
	{
		ButtonStyle& s = SkinWrite(ButtonStyle::OkDefault());
		MakeXpLooks(s.look, 4, THEME_BUTTON, 1, 1);
		s.look[0] = MakeXpLook(THEME_BUTTON, 1, 5); // defaulted
	}
}

static void ThemedBars()
{
	{
		ToolBarStyle& s = SkinWrite(ToolBarStyle::Default());
		MakeXpLooks(s.buttonstyle.look, 6, THEME_TOOLBAR, 1, 1);
	}
	{
		// The label inks come from the part that paints the face: a push button's pressed
		// ink (white under Wine's theme) is unreadable on the tool bar's pale pressed face.
		ToolButtonStyle& s = SkinWrite(ToolButtonStyle::Default());
		MakeXpLooks(s.look, 6, THEME_TOOLBAR, 1, 1);
		ThemeColors(s.textColor, 6, THEME_TOOLBAR, 1, 1, TMT_TEXTCOLOR);
		ReadableOnFaces(s.textColor, 6, THEME_TOOLBAR, 1, 1);
	}
	{
		ToolBarStyle& s = SkinWrite(ToolBarStyle::Default());
		s.arealook = MakeXpLook(THEME_REBAR, 0, 1);
		DarkLookImage(s.arealook);
		s.separator.line2 = StyleLight();
	}
	SkinWrite(StatusBarStyle::Default()).look = MakeXpLook(THEME_STATUS, 0, 1);
}

static void ThemedTabs()
{
	TabCtrlStyle& s = SkinWrite(TabCtrlStyle::Default());
	MakeXpLooks(s.normal, 4, THEME_TAB, 1, 1);
	MakeXpLooks(s.first, 4, THEME_TAB, 2, 1);
	MakeXpLooks(s.last, 4, THEME_TAB, 1, 1);
	MakeXpLooks(s.both, 4, THEME_TAB, 4, 1);
	s.body = MakeXpLook(THEME_TAB, 9, 1);
	DarkLookImage(s.body);
}

static void ThemedProgress()
{
	ProgressStyle& s = SkinWrite(ProgressStyle::Default());
	s.hlook = MakeXpLook(THEME_PROGRESS, 1, 0, true);
	s.vlook = MakeXpLook(THEME_PROGRESS, 2, 0, true);
	s.hchunk = MakeXpLook(THEME_PROGRESS, 3, 1);
	s.vchunk = MakeXpLook(THEME_PROGRESS, 4, 1);
}

static void ThemedMenus(bool aero)
{
	MenuBarStyle& s = SkinWrite(MenuBarStyle::Default());
	if(aero) {
		Color ink = ThemeColor(THEME_MENU, 8, 2, TMT_TEXTCOLOR);
		s.itemTextHot = s.topItemText[0] = s.topItemText[1] = s.topItemText[2] = ink;
		s.itemLook = MakeXpLook(THEME_MENU, 14, 2);
		s.topItemLook[1] = MakeXpLook(THEME_MENU, 8, 2);
		s.topItemLook[2] = MakeXpLook(THEME_MENU, 8, 3);
		s.popupIconBarLook = MakeXpLook(THEME_MENU, 13, 1);
		s.leftGap = IsUHDMode() ? 64 : 32;
		s.textGap = LayoutZoomX(6);
		s.leftSeparatorMargin = LayoutZoomX(32);
		s.barSeparator.line1 = BlendColors(StyleMenu(), StyleShadow(), 128);
		s.barSeparator.line2 = StyleLight();
	}
	s.areaLook = MakeXpLook(THEME_REBAR, 0, 1);
	DarkLookImage(s.areaLook);
}

static void ThemedScrollBars()
{
	ScrollBarStyle& s = SkinWrite(ScrollBarStyle::Default());
	MakeXpLooks(s.hupper, 4, THEME_SCROLLBAR, 4, 1);
	MakeXpLooks(s.hlower, 4, THEME_SCROLLBAR, 5, 1);
	MakeXpLooks(s.vupper, 4, THEME_SCROLLBAR, 6, 1);
	MakeXpLooks(s.vlower, 4, THEME_SCROLLBAR, 7, 1);
	MakeXpLooks(s.upButton.look, 4, THEME_SCROLLBAR, 1, 1);
	MakeXpLooks(s.downButton.look, 4, THEME_SCROLLBAR, 1, 5);
	MakeXpLooks(s.leftButton.look, 4, THEME_SCROLLBAR, 1, 9);
	MakeXpLooks(s.rightButton.look, 4, THEME_SCROLLBAR, 1, 13);
}

static void ThemedSpins()
{
	{
		SpinButtonsStyle& s = SkinWrite(SpinButtonsStyle::Default());
		MakeXpLooks(s.inc.look, 4, THEME_SPIN, 1, 1);
		MakeXpLooks(s.dec.look, 4, THEME_SPIN, 2, 1);
		s.width = GetScrollBarSize();
	}
	SpinButtonsStyle& s = SkinWrite(SpinButtonsStyle::Alternate());
	MakeXpLooks(s.inc.look, 4, THEME_SCROLLBAR, 1, 1);
	MakeXpLooks(s.dec.look, 4, THEME_SCROLLBAR, 1, 5);
}

// The multi-button, default and frame form: on Aero a read-only combo box with glyph-free drop
// buttons, else the combo box's own frame and drop button. The per-state button pictures
// follow with the other state pictures.
static void ThemedMultiButtons(bool aero)
{
	MultiButtonStyle& mb = SkinWrite(MultiButtonStyle::Default());
	mb.useTrivialLook = true;
	if(aero) {
		mb.edge[0] = Value(INT_NULL);
		MakeXpLooks(mb.simpleLook, 4, THEME_COMBOBOX, 5, 1);
		mb.border = mb.trivialBorder = 0;
		mb.separator1 = ThemeColor(THEME_COMBOBOX, 5, 1, TMT_BORDERCOLORHINT);
		mb.separator2 = Value(INT_NULL);
		mb.separatorInset = 2;
		MultiButtonStyle& mbf = SkinWrite(MultiButtonStyle::DefaultFrame());
		for(int s = 1; s <= 4; s++) {
			Image l = Glyphless(Render(THEME_COMBOBOX, 7, s, Color(), Size(40, 40)));
			Image r = Glyphless(Render(THEME_COMBOBOX, 6, s, Color(), Size(40, 40)));
			mbf.leftLook[s - 1] = l;
			mbf.rightLook[s - 1] = r;
			mbf.leftInnerLook[s - 1] = mbf.rightInnerLook[s - 1] = BlendColumns(r, l, 6, 14);
			mbf.simpleLook[s - 1] = MakeXpLook(THEME_COMBOBOX, 4, s);
		}
		mbf.edgeByState = true;
		mbf.separator1 = Value(INT_NULL);
	}
	else {
		MakeXpLooks(mb.trivialLook, 4, THEME_COMBOBOX, 1, 1);
		mb.edge[0] = MakeXpLook(THEME_COMBOBOX, 0, 0);
		// A border width the theme does not give keeps the default: Null is no width.
		int b = ThemeInt(THEME_COMBOBOX, 1, 1, TMT_BORDERSIZE);
		if(!IsNull(b))
			mb.border = mb.trivialBorder = b;
	}
}

// Where the theme draws the header's divider: the column of a 20 x 10 rendering nearest to
// the text colour, tried from the edges inwards; positive from the left edge, else before the
// right edge.
static int HeaderDividerOffset()
{
	Image m = Render(THEME_HEADER, 1, 1, StylePaper(), Size(20, 10)).Unmultiplied();
	if(m.GetWidth() < 20 || m.GetHeight() < 10)
		return 0;
	RGBA text = ColorToRGBA(StyleText());
	const RGBA *row = m[4];
	static const int column[] = {19, 0, 1, 18, 2, 17, 3, 16};
	static const int value[] = {0, 1, 2, -1, 3, -2, 4, -3};
	int best = 0, distance = ColorDistance(row[19], text);
	for(int i = 1; i < 8; i++) {
		int d = ColorDistance(row[column[i]], text);
		if(d < distance) {
			distance = d;
			best = i;
		}
	}
	return value[best];
}

static void ThemedHeader()
{
	HeaderStyle& s = SkinWrite(HeaderStyle::Default());
	MakeXpLooks(s.looks, 4, THEME_HEADER, 1, 1);
	s.dividerOffset = HeaderDividerOffset();
}

static void ThemedMenuMarks()
{
	CtrlImg::ReplaceImage(CtrlImg::I_MenuCheck0, CtrlsImg::ImageAt(CtrlsImg::I_O0));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuCheck1, CtrlsImg::ImageAt(CtrlsImg::I_O1));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuRadio0, CtrlsImg::ImageAt(CtrlsImg::I_S0));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuRadio1, CtrlsImg::ImageAt(CtrlsImg::I_S1));
}

// The pictures of one state i (theme state i + 1): thumbs with their grips, the drop button
// as the frame buttons' face, the glyph colour and the scroll arrows' face.
static void ThemedStatePictures(int i, bool aero, bool& clipThumbs)
{
	int s = i + 1;
	{
		ScrollBarStyle& sb = SkinWrite(ScrollBarStyle::Default());
		Value h = MakeXpLook(THEME_SCROLLBAR, 2, s), v = MakeXpLook(THEME_SCROLLBAR, 3, s);
		XpElement eh = ValueToXpElement(h), ev = ValueToXpElement(v);
		eh.trimEdges = ev.trimEdges = clipThumbs;
		sb.hthumb[i] = MakeLookWithImage(XpElementValue(eh), Render(THEME_SCROLLBAR, 8, 1, Color()));
		sb.vthumb[i] = MakeLookWithImage(XpElementValue(ev), Render(THEME_SCROLLBAR, 9, 1, Color()));
	}

	Color bg = i == 3 ? StyleFace() : StylePaper();
	Image img = Render(THEME_COMBOBOX, 1, s, bg, Size(32, 32));
	int w = img.GetWidth(), h = img.GetHeight();
	bool keepLeft = true;
	int v = OpenThemeForClass(THEME_COMBOBOX) ? ThemeInt(THEME_COMBOBOX, 1, s, TMT_BORDERSIZE) : INT_NULL;
	if(v == 1) {
		if(ThemeBool(THEME_COMBOBOX, 1, s, TMT_BORDERONLY) == 0 &&
		   ThemeInt(THEME_COMBOBOX, 0, 0, TMT_BORDERSIZE) == 1 &&
		   ThemeBool(THEME_COMBOBOX, 0, 0, TMT_BORDERONLY) == 0) {
			img = CropImage(img, 0, 1, w - 1, h - 2);
			clipThumbs = true;
		}
	}
	else if(v == 0) {
		Image t = MirrorLeftHalf(img);
		SkinWrite(ButtonStyle::LeftEdge()).look[i] = Glyphless(CropImage(t, 1, 1, w - 1, h - 2));
		img = CropImage(t, 0, 1, w - 1, h - 2);
		keepLeft = false;
	}
	Color ink;
	double contrast;
	img = Glyphless(img, ink, contrast);
	if(i == 0 && (aero || contrast > 150))
		CtrlsImg::Set(CtrlsImg::I_DA, CtrlsImg::ImageAt(CtrlsImg::I_kDA));
	SkinWrite(ButtonStyle::Edge()).look[i] = img;
	if(keepLeft)
		SkinWrite(ButtonStyle::LeftEdge()).look[i] = img;
	MultiButtonStyle& mb = SkinWrite(MultiButtonStyle::Default());
	MultiButtonStyle& mbf = SkinWrite(MultiButtonStyle::DefaultFrame());
	mb.framedLook[i] = mbf.framedLook[i] = img;
	for(const ButtonStyle *b : {&ButtonStyle::Normal(), &ButtonStyle::OkDefault(), &ButtonStyle::Edge(),
	                            &ButtonStyle::LeftEdge(), &ButtonStyle::ScrollArrow()})
		SkinWrite(*b).imageColor[i] = ink;
	mb.imageColor[i] = mbf.imageColor[i] = ink;
	if(!aero) {
		Image r = Glyphless(Render(THEME_COMBOBOX, 1, s, Color(), Size(40, 40)));
		Image m = img;
		if(mb.border == 0) {
			Point hot = r.GetHotSpot();
			m = WithHotSpot(CropImage(Glyphless(r), 0, 0, 12, 20), hot.x, hot.y);
		}
		for(MultiButtonStyle *st : {&mb, &mbf}) {
			st->rightLook[i] = r;
			st->leftLook[i] = FlipLeftRight(r);
			st->rightInnerLook[i] = m;
			st->leftInnerLook[i] = FlipLeftRight(m);
		}
	}

	Image up = Glyphless(Render(THEME_SCROLLBAR, 1, s, bg, Size(40, 40)));
	Image down = Glyphless(Render(THEME_SCROLLBAR, 1, s + 4, bg, Size(40, 40)));
	SkinWrite(ButtonStyle::ScrollArrow()).look[i] = BlendRows(up, down, 14, 26);
}

void HostThemedSkin()
{
	SetGuiEffectsLevel(2);
	SetMinSizeExtra(1);
	bool aero = IsWindowsVistaOrLater() && CurrentThemeName(L"ThemeName") == "Aero";
	ThemedEditFrames(aero);
	ThemedMarks();
	ThemedButtons();
	ThemedBars();
	ThemedScrollBars();
	ThemedTabs();
	ThemedSpins();
	ThemedMultiButtons(aero);
	ThemedHeader();
	ThemedProgress();
	ThemedMenus(aero);
	ThemedMenuMarks();
	bool clipThumbs = false;
	for(int i = 0; i < 4; i++)
		ThemedStatePictures(i, aero, clipThumbs);
}

} // namespace Qel
