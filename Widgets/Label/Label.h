// Captions: the label record every captioned widget paints with, the small base class that owns
// one, and the access keys taken from a caption's ampersand or chosen automatically.
#pragma once

namespace Qel {

// Access-key words: the key in the low 16 bits, its 1-based position in the text in the high 16
// bits (0 when the key has no position); 0 means no key.
constexpr int LABEL_NOWRAP_WIDTH = 0x3fffffff;

// A text whose first byte is 1 is rich text; other texts are plain, lines ending at byte 10.
Size MeasureLabelText(const char *text, Font font, int cx);
int  MeasureLabelTextHeight(const char *text, Font font, int cx);
void DrawLabelText(Draw& w, int x, int y, int cx, const char *text, Font font, Color ink,
                   dword accessKey);
String EscapeAccessKeys(const String& text);

dword ExtractAccessKey(const char *text, String& label);
dword ChooseAccessKey(const char *text, dword used);
bool  MatchAccessKey(dword accessKey, dword key);

// The default ink of a caption: the label-text colour on a caption backdrop (a top window, a
// static rectangle or a class added below), else the text colour, when the two differ in
// darkness. The bars and tabs sit above this layer and add their classes at start-up.
Color LabelInkFor(const Ctrl *ctrl);
void  AddLabelBackdrop(bool (*isBackdrop)(const Ctrl& ctrl));
template <class T>
void AddLabelBackdrop() { AddLabelBackdrop([](const Ctrl& c) { return dynamic_cast<const T *>(&c) != nullptr; }); }
Image MakeDisabledImage(const Image& img, bool disabled);
Image FadeImage(const Image& img);

struct LabelRecord {
	bool           push = false;
	bool           focus = false;
	bool           disabled = false;
	bool           keepLeftImage = false;
	bool           keepRightImage = false;
	DisplayedValue paintRect;
	Image          leftImage;
	Color          leftImageColor;
	int            leftSpacing = 0;   // Null pins the picture to the left edge
	String         text;
	Font           font = StdFont();
	Color          ink;
	Color          disabledInk;
	Image          rightImage;
	Color          rightImageColor;
	int            rightSpacing = 0;  // Null pins the picture to the right edge
	int            horzAlign = 3;     // 3 centre, 2 right, else left
	int            vertAlign = 3;     // 3 centre, 2 bottom, else top
	bool           noWrap = false;
	dword          accessKey = 0;
	int            accessPos = -1;

	Size GetSize(int maxcx = INT_MAX) const;
	Size GetSize(int maxcx, Size leftSize, int leftSpace, Size rightSize, int rightSpace) const;
	Size Paint(Ctrl *ctrl, Draw& w, const Rect& r, bool showAccessKeys = true) const;
	Size Paint(Ctrl *ctrl, Draw& w, int x, int y, int cx, int cy, bool showAccessKeys = true) const;
	Size Paint(Draw& w, const Rect& r, bool showAccessKeys = true) const;
	Size Paint(Draw& w, int x, int y, int cx, int cy, bool showAccessKeys = true) const;
};

class LabelBase {
public:
	LabelBase&   SetLeftImage(const Image& img, int spacing = 0, bool keep = false);
	LabelBase&   SetLabelImage(const Image& img, int spacing = 0, bool keep = false);
	LabelBase&   SetPaintRect(const DisplayedValue& v);
	LabelBase&   AssignText(const char *text);
	LabelBase&   SetLabelFont(Font font);
	LabelBase&   SetNoWrap(bool b = true);
	LabelBase&   SetLabelInk(Color ink, Color disabledInk = Color());
	LabelBase&   SetHorzAlign(int align);
	LabelBase&   SetVertAlign(int align);

	const LabelRecord& GetLabelRecord() const { return lbl; }
	String       GetText() const              { return lbl.text; }
	Font         GetLabelFont() const         { return lbl.font; }
	Size         GetLabelSize() const         { return lbl.GetSize(0x7fffffff); }

	Size PaintAt(Draw& w, int x, int y, int cx, int cy, bool disabled = false, bool push = false,
	             bool focus = false, bool showAccessKeys = true) const;
	Size PaintAt(Draw& w, const Rect& r, bool disabled = false, bool push = false,
	             bool focus = false, bool showAccessKeys = true) const;
	Size PaintAt(Ctrl *ctrl, Draw& w, const Rect& r, bool disabled = false, bool push = false,
	             bool focus = false, bool showAccessKeys = true) const;

	virtual void LabelUpdated() {}
	virtual ~LabelBase() {}

protected:
	LabelRecord lbl;
};

} // namespace Qel
