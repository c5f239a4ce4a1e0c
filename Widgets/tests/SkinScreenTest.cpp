// Each skin applied to an open dialog through SetSkin and the dialog taken from the X server:
// every skin starts from reset values, so a dialog after Classic and then the host skin shows
// what it shows after the host skin alone, pixel for pixel, and what a program of its own
// shows when it starts with the host skin; a dialog made under the host skin and switched to
// any other shows what a program started with that skin shows, and so does a window of every
// control with a button, there and back; and every text of the dialog and of an open menu
// stands out from its background in every skin. The screenshots (and copies with the measured
// texts framed) stay in the build's folder "skin-screens" to be looked at.
#include "WidgetFixtures.h"
#include "Fixtures.h"
#include "SkinDialog.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

// Takes the screen rectangle r into name.png of the folder, a copy in "skin-screens".
Image TakeShot(PeerFolder& folder, const Rect& r, const String& name)
{
	String file = name + ".png";
	EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && mkdir -p %s && cp %s %s",
	                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(),
	                               QEL_SKIN_SCREENS, file.Begin(), QEL_SKIN_SCREENS)), 0);
	return LoadImageFile(folder(file.Begin()));
}

struct SkinScreen : ::testing::Test {
	PeerFolder  folder{"skin-screens"};
	SkinDialog *dialog = nullptr;

	void SetUp() override
	{
		folder.Shell("xdotool mousemove 0 0");
		dialog = new SkinDialog;
		dialog->OpenUnowned();
		PumpFor(300);
	}
	void TearDown() override
	{
		delete dialog;
		SetSkin(HostPlatformSkin);
	}
	Image Shot(void (*skin)(), const char *name)
	{
		if(skin)
			SetSkin(skin);
		PumpFor(250);
		return TakeShot(folder, dialog->ScreenRect(), name); // with the menu bar, a frame
	}
};

int Differing(const Image& a, const Image& b)
{
	if(a.GetSize() != b.GetSize())
		return -1;
	int n = 0;
	for(int y = 0; y < a.GetHeight(); y++)
		for(int x = 0; x < a.GetWidth(); x++)
			n += At(a, x, y) != At(b, x, y);
	return n;
}

// Where two shots differ: the rectangle around every differing pixel, for the messages.
String DifferingArea(const Image& a, const Image& b)
{
	if(a.GetSize() != b.GetSize())
		return "sizes differ";
	int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
	for(int y = 0; y < a.GetHeight(); y++)
		for(int x = 0; x < a.GetWidth(); x++)
			if(At(a, x, y) != At(b, x, y)) {
				left = std::min(left, x);
				right = std::max(right, x);
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
	return right < 0 ? String("none") : Sprintf("x %d..%d, y %d..%d", left, right, top, bottom);
}

// The dialog in a program of its own (child/SkinDialogChild.cpp), started under the skin at
// place skins[0] of the skin list and switched to each further one: a shot after each step.
// With buttons the program shows the dialog of the controls with buttons instead.
Vector<Image> ProgramShots(const char *name, std::initializer_list<int> skins, bool buttons = false)
{
	PeerFolder folder(name);
	folder.Shell("xdotool mousemove 0 0");
	String dir = folder("");
	dir.Trim(dir.GetLength() - 1); // no backslash before the closing quote
	std::string command = TestProgramFolder() + "\\SkinDialogChild.exe \"" + std::string(dir.Begin()) + "\"";
	if(buttons)
		command += " buttons";
	for(int s : skins)
		command += " " + std::to_string(s);
	std::atomic<bool> done = false;
	int code = -1;
	std::string output;
	Thread child;
	child.Run([&] {
		code = RunProgram(command, output);
		done = true;
	});
	Vector<Image> shots;
	dword deadline = GetTickCount() + 120000;
	for(int i = 0; i < (int)skins.size() && !done && (int)(deadline - GetTickCount()) > 0;) {
		Rect r;
		if(sscanf(LoadFile(folder(Sprintf("shot%d.txt", i))).Begin(), "%d %d %d %d", &r.left, &r.top, &r.right,
		          &r.bottom) != 4) {
			PumpFor(20);
			continue;
		}
		shots.Add(TakeShot(folder, r, Sprintf("%s-%d", name, i)));
		SaveFile(folder(Sprintf("taken%d", i)), "");
		i++;
	}
	while(!done)
		PumpFor(20);
	child.Wait();
	EXPECT_EQ(code, 0) << output;
	EXPECT_EQ(shots.GetCount(), (int)skins.size()) << output;
	return shots;
}

// A text of a shot: the rectangle that holds it and nothing but its background; engraved
// when it is drawn a second time one pixel lower right in the paper colour.
struct TextSpot : Moveable<TextSpot> {
	String name;
	Rect   r;
	bool   engraved = false;

	TextSpot(const String& name, const Rect& r, bool engraved = false) : name(name), r(r), engraved(engraved) {}
};

struct Ink {
	Color  ink, paper;
	double contrast = 0;
};

// The background of a text is the commonest colour of its rectangle, its ink the colour (of
// two pixels or more) that stands out from it most; an engraving is not the ink.
Ink InkOf(const Image& shot, const TextSpot& t)
{
	HashMap<dword, int> count;
	for(int y = std::max(t.r.top, 0); y < std::min(t.r.bottom, shot.GetHeight()); y++)
		for(int x = std::max(t.r.left, 0); x < std::min(t.r.right, shot.GetWidth()); x++)
			count.GetAdd(At(shot, x, y).GetRaw())++;
	Ink k;
	int most = 0;
	for(int i = 0; i < count.GetCount(); i++)
		if(count[i] > most) {
			most = count[i];
			k.paper = Color::FromRaw(count.GetKey(i));
		}
	for(int i = 0; i < count.GetCount(); i++) {
		Color c = Color::FromRaw(count.GetKey(i));
		if(count[i] < 2 || (t.engraved && c == StylePaper()))
			continue;
		if(ColorContrast(c, k.paper) > k.contrast) {
			k.contrast = ColorContrast(c, k.paper);
			k.ink = c;
		}
	}
	return k;
}

Rect Inside(Ctrl& c, const Rect& origin, int dx, int dy, int left = 0)
{
	Rect r = c.ScreenRect();
	return Rect(r.left - origin.left + dx + left, r.top - origin.top + dy, r.right - origin.left - dx,
	            r.bottom - origin.top - dy);
}

Rect Offset(const Rect& r, Point p) { return Rect(r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y); }

Point Delta(const Rect& a, const Rect& b) { return Point(a.left - b.left, a.top - b.top); }

// Every text of the dialog, in the coordinates of its shot.
Vector<TextSpot> DialogTexts(SkinDialog& d)
{
	Rect o = d.ScreenRect();
	Vector<TextSpot> t;
	auto add = [&](const char *name, const Rect& r, bool engraved = false) { t.Add(TextSpot(name, r, engraved)); };
	add("OK", Inside(d.ok, o, 7, 6));
	add("Cancel", Inside(d.cancel, o, 7, 6));
	add("disabled button", Inside(d.disabled, o, 7, 6), true);
	// Option texts begin after their boxes.
	add("Checked", Inside(d.check, o, 1, 2, 18));
	add("Unchecked", Inside(d.unchecked, o, 1, 2, 18));
	add("Third state", Inside(d.third, o, 1, 2, 18));
	add("disabled option", Inside(d.disabledCheck, o, 1, 2, 18), true);
	add("Option", Inside(d.radio, o, 1, 2, 18));
	add("Other option", Inside(d.radioOff, o, 1, 2, 18));
	add("edit", Inside(d.edit, o, 5, 5));
	add("disabled edit", Inside(d.disabledEdit, o, 5, 5));
	Rect spin = Inside(d.spin, o, 5, 5);
	spin.right = spin.left + 30;
	add("spin", spin);
	HeaderCtrl& h = d.table.GetHeader();
	Point hv = Delta(h.ScreenViewRect(), o);
	for(int i = 0; i < 2; i++) {
		Rect r = Offset(h.GetTabRect(i), hv);
		add(i ? "header Size" : "header Name", Rect(r.left + 3, r.top + 2, r.right - 20, r.bottom - 2));
	}
	for(int row : {1, 3})       // the cursor row and a plain one
		for(int col = 0; col < 2; col++) {
			Rect r = Offset(d.table.ScreenCellRect(row, col), Delta(Rect(0, 0, 0, 0), o));
			add(row == 1 ? "cursor row" : "table row", Rect(r.left + 1, r.top, r.right - 2, r.bottom));
		}
	for(int i = 0; i < d.menu.GetItemCount(); i++)
		add("menu bar item", Inside(d.menu.GetItem(i), o, 2, 2));
	for(TabCtrl *tabs : {&d.tabs, &d.narrowTabs})
		for(int i = 0; i < 2; i++) {
			TabCtrl::Item& tab = tabs->GetItem(i);
			Rect r = Inside(*tabs, o, 0, 0);
			int x = r.left + tab.GetX() - tabs->GetScrollX();
			add(i == tabs->Get() ? "selected tab" : "tab", Rect(x + 5, r.top + 4, x + tab.GetWidth() - 5, r.top + 17));
		}
	Rect v = Offset(d.drop.ValueRect(), Delta(d.drop.ScreenViewRect(), o));
	add("drop list", Rect(v.left, v.top + 1, v.right, v.bottom - 1));
	add("tool toggle on", Inside(d.toolOn, o, 6, 5));
	add("tool toggle off", Inside(d.toolOff, o, 6, 5));
	Size caption = d.box.GetLabelSize();
	Rect box = Inside(d.box, o, 0, 0);
	int x = box.left + (IsUHDMode() ? 4 : 2) + caption.cy / 2;
	add("label box", Rect(x, box.top, x + caption.cx, box.top + caption.cy));
	add("label in the box", Inside(d.inside, o, 0, 0));
	add("label", Inside(d.name, o, 0, 0));
	add("disabled label", Inside(d.disabledName, o, 0, 0), true);
	return t;
}

// The texts of an open menu's items: each label, and the key text at the right.
Vector<TextSpot> MenuTexts(MenuBar& m, int hot)
{
	Rect o = m.ScreenRect();
	const MenuBarStyle& s = m.GetStyle();
	Vector<TextSpot> t;
	for(int i = 0; i < m.GetItemCount(); i++) {
		MenuItemBase& item = m.GetItem(i);
		Rect r = Inside(item, o, 0, 2);
		String text = item.GetText();
		int tab = text.Find('\t');
		String label = tab < 0 ? text : text.Mid(0, tab);
		String key = tab < 0 ? KeyCodeText(item.GetAccelKey()) : text.Mid(tab + 1);
		String kind = !item.IsItemEnabled() ? "disabled " : i == hot ? "hot " : "";
		int lx = r.left + m.GetLeftGap();
		t.Add(TextSpot(kind + "menu item " + label,
		               Rect(lx, r.top, lx + s.textGap + MeasureString(label, item.GetFont()).cx + 2, r.bottom)));
		int kx = r.right - 21 - MeasureString(key, item.GetFont()).cx;
		t.Add(TextSpot(kind + "key text of " + label, Rect(kx, r.top, r.right - 17, r.bottom)));
	}
	return t;
}

// Draws the rectangles of the texts into a copy of a shot, for a look at what was measured.
void MarkTexts(PeerFolder& folder, const String& shot, const Vector<TextSpot>& texts)
{
	String draw;
	for(const TextSpot& t : texts)
		draw += Sprintf(" -draw \"rectangle %d,%d %d,%d\"", t.r.left - 1, t.r.top - 1, t.r.right, t.r.bottom);
	folder.Shell(Sprintf("convert %s.png -fill none -stroke magenta%s %s-marked.png && cp %s-marked.png %s",
	                     shot.Begin(), draw.Begin(), shot.Begin(), shot.Begin(), QEL_SKIN_SCREENS));
}

} // namespace

// Every text of every skin, disabled ones included, stands out from its own background by at
// least 3:1: the dialog's and those of an open menu with key texts, a hot item and a disabled
// one.
TEST_F(SkinScreen, EveryTextStandsOutFromItsBackground)
{
	for(const SkinList::Item& skin : SkinList::Get()) {
		String name = "contrast-" + skin.label;
		name.Replace(" ", "-");
		Image shot = Shot(skin.skin, name.Begin());
		ASSERT_FALSE(shot.IsEmpty());
		Vector<TextSpot> texts = DialogTexts(*dialog);
		MarkTexts(folder, name, texts);
		for(const TextSpot& t : texts) {
			Ink k = InkOf(shot, t);
			EXPECT_GE(k.contrast, 3.0) << skin.label.Begin() << ", " << t.name.Begin() << ": " << k.ink.ToString().Begin()
			                           << " on " << k.paper.ToString().Begin();
		}

		MenuBar menu;
		menu.SetMenu([](Bar& bar) {
			bar.AddItem("&Open", [] {}).SetAccelKey(K_CTRL | K_VIRTUAL | 'O');
			bar.AddItem("&Save", [] {}).SetAccelKey(K_CTRL | K_VIRTUAL | 'S');
			bar.AddItem(false, "&Print", [] {}).SetAccelKey(K_CTRL | K_VIRTUAL | 'P');
			bar.AddItem("E&xit\tAlt+F4", [] {});
		});
		Rect d = dialog->ScreenRect();
		menu.OpenPopup(dialog, Point(d.left + 300, d.top + 160));
		ASSERT_TRUE(menu.IsWindowOpen());
		menu.KeyInput(K_DOWN, 1); // the first item hot
		String menuName = name + "-menu";
		Image open = TakeShot(folder, (PumpFor(250), menu.ScreenRect()), menuName);
		Vector<TextSpot> items = MenuTexts(menu, 0);
		MarkTexts(folder, menuName, items);
		for(const TextSpot& t : items) {
			Ink k = InkOf(open, t);
			EXPECT_GE(k.contrast, 3.0) << skin.label.Begin() << ", " << t.name.Begin() << ": " << k.ink.ToString().Begin()
			                           << " on " << k.paper.ToString().Begin();
		}
		menu.CloseMenuChain();
		PumpFor(50);
	}
}

// What a fresh start with the host skin shows, the dialog shows again after any skin of the
// list and then the host skin: nothing a skin set stays behind.
TEST(SkinSwitch, AnySkinThenTheHostSkinLooksLikeAFreshStart)
{
	Vector<SkinList::Item> list = SkinList::Get();
	ASSERT_EQ(list.GetCount(), 8);
	Vector<Image> fresh = ProgramShots("fresh-host", {0});
	ASSERT_EQ(fresh.GetCount(), 1);
	ASSERT_FALSE(fresh[0].IsEmpty());
	for(int i = 1; i < list.GetCount(); i++) {
		String name = "switch-" + list[i].label;
		name.Replace(" ", "-");
		Vector<Image> shots = ProgramShots(name.Begin(), {0, i, 0});
		ASSERT_EQ(shots.GetCount(), 3);
		EXPECT_EQ(Differing(fresh[0], shots[0]), 0) << "two fresh starts";
		EXPECT_GT(Differing(fresh[0], shots[1]), 1000) << list[i].label.Begin() << " looks like the host skin";
		EXPECT_EQ(Differing(fresh[0], shots[2]), 0) << list[i].label.Begin() << ", then the host skin";
	}
}

// The mirror: a switch from the host skin to any other skin of the list shows what a fresh
// start with that skin shows; nothing made under the host skin keeps its look.
TEST(SkinSwitch, TheHostSkinThenAnySkinLooksLikeAFreshStartWithIt)
{
	Vector<SkinList::Item> list = SkinList::Get();
	ASSERT_EQ(list.GetCount(), 8);
	for(int i = 1; i < list.GetCount(); i++) {
		String name = list[i].label;
		name.Replace(" ", "-");
		Vector<Image> fresh = ProgramShots(("fresh-" + name).Begin(), {i});
		Vector<Image> shots = ProgramShots(("host-then-" + name).Begin(), {0, i});
		ASSERT_EQ(fresh.GetCount(), 1);
		ASSERT_EQ(shots.GetCount(), 2);
		EXPECT_GT(Differing(fresh[0], shots[0]), 1000) << list[i].label.Begin() << " looks like the host skin";
		EXPECT_EQ(Differing(fresh[0], shots[1]), 0) << "the host skin, then " << list[i].label.Begin();
	}
}

// Every control with a button, made under the host skin and switched to any other skin of the
// list, shows what a fresh start with that skin shows, drop arrows, spin arrows, tab arrows
// and tool buttons included; and switched back, what a fresh start with the host skin shows.
TEST(SkinSwitch, ControlsWithButtonsFollowTheHostSkinToAnySkinAndBack)
{
	Vector<SkinList::Item> list = SkinList::Get();
	ASSERT_EQ(list.GetCount(), 8);
	Vector<Image> host = ProgramShots("buttons-fresh-host", {0}, true);
	ASSERT_EQ(host.GetCount(), 1);
	ASSERT_FALSE(host[0].IsEmpty());
	for(int i = 1; i < list.GetCount(); i++) {
		String name = list[i].label;
		name.Replace(" ", "-");
		const char *skin = list[i].label.Begin();
		Vector<Image> fresh = ProgramShots(("buttons-fresh-" + name).Begin(), {i}, true);
		Vector<Image> shots = ProgramShots(("buttons-there-and-back-" + name).Begin(), {0, i, 0}, true);
		ASSERT_EQ(fresh.GetCount(), 1);
		ASSERT_EQ(shots.GetCount(), 3);
		EXPECT_EQ(Differing(host[0], shots[0]), 0)
		    << "two fresh starts: " << DifferingArea(host[0], shots[0]).Begin();
		EXPECT_GT(Differing(host[0], fresh[0]), 1000) << skin << " looks like the host skin";
		EXPECT_EQ(Differing(fresh[0], shots[1]), 0)
		    << "the host skin, then " << skin << ": " << DifferingArea(fresh[0], shots[1]).Begin();
		EXPECT_EQ(Differing(host[0], shots[2]), 0)
		    << skin << ", then the host skin: " << DifferingArea(host[0], shots[2]).Begin();
	}
}

TEST_F(SkinScreen, ClassicThenHostEqualsHostAlone)
{
	Image host = Shot(HostPlatformSkin, "host");
	ASSERT_FALSE(host.IsEmpty());
	Image classic = Shot(ClassicSkin, "classic");
	Image again = Shot(HostPlatformSkin, "classic-then-host");
	EXPECT_EQ(Differing(host, again), 0);
	EXPECT_GT(Differing(host, classic), 1000) << "the two skins look different";
	Image classicAgain = Shot(ClassicSkin, "host-then-classic");
	EXPECT_EQ(Differing(classic, classicAgain), 0);
}

TEST_F(SkinScreen, EverySkinOfTheListAppliesWithoutLeftovers)
{
	Vector<SkinList::Item> skins = SkinList::Get();
	Image host = Shot(HostPlatformSkin, "list-host");
	for(const SkinList::Item& s : skins) {
		String name = "skin-" + s.label;
		name.Replace(" ", "-");
		Image first = Shot(s.skin, name.Begin());
		Shot(ClassicSkin, "between");
		Image again = Shot(s.skin, (name + "-again").Begin());
		EXPECT_EQ(Differing(first, again), 0) << s.label.Begin();
	}
	EXPECT_EQ(Differing(host, Shot(HostPlatformSkin, "list-host-again")), 0);
}
