// Each skin applied to an open dialog through SetSkin and the dialog taken from the X server:
// every skin starts from reset values, so a dialog after Classic and then the host skin shows
// what it shows after the host skin alone, pixel for pixel. The screenshots stay in the
// test's folder "skin-screens" to be looked at.
#include "WidgetFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct SkinDialog : TopWindow {
	Button      ok, cancel, disabled;
	Option      check, unchecked, third, disabledCheck, radio, radioOff;
	EditField   edit, disabledEdit;
	EditIntSpin spin;
	VScrollBar  vbar;
	HScrollBar  hbar;
	ArrayCtrl   table;
	MenuBar     menu;
	TabCtrl     tabs, narrowTabs;
	ProgressIndicator progress, vprogress;
	DropList    drop;
	ButtonOption toolOn, toolOff;
	SizeGrip    grip;

	SkinDialog()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 660, 490));
		AllowResize(); // for the size grip
		SetCentring(0);
		SetCaption("Skins");
		auto place = [&](Ctrl& c, int x, int y, int cx, int cy) {
			c.PlaceAt(x, y, cx, cy);
			c.SetWantsFocus(false); // no caret, no focus frame to blink or move
			AppendChild(c);
		};
		ok.AssignLabel("OK");
		ok.MakeOk();
		cancel.AssignLabel("Cancel");
		disabled.AssignLabel("Disabled");
		disabled.SetEnabled(false);
		place(ok, 10, 10, 80, 24);
		place(cancel, 100, 10, 80, 24);
		place(disabled, 190, 10, 80, 24);
		check.AssignLabel("Checked");
		check.Set(1);
		unchecked.AssignLabel("Unchecked");
		third.AssignLabel("Third state");
		third.SetThreeState();
		third.PutValue(Value());
		disabledCheck.AssignLabel("Disabled");
		disabledCheck.Set(1);
		disabledCheck.SetEnabled(false);
		radio.AssignLabel("Option");
		radio.SetSwitchLook();
		radio.Set(1);
		radioOff.AssignLabel("Other option");
		radioOff.SetSwitchLook();
		place(check, 10, 44, 100, 20);
		place(unchecked, 110, 44, 100, 20);
		place(third, 210, 44, 110, 20);
		place(disabledCheck, 320, 44, 100, 20);
		place(radio, 10, 68, 100, 20);
		place(radioOff, 110, 68, 120, 20);
		edit.PutValue(Value(String("Some text")));
		disabledEdit.PutValue(Value(String("Disabled")));
		disabledEdit.SetEnabled(false);
		spin.PutValue(Value(42));
		place(edit, 10, 96, 130, 22);
		place(disabledEdit, 150, 96, 110, 22);
		place(spin, 270, 96, 80, 22);
		vbar.SetRange(20, 30, 100);
		hbar.SetRange(40, 30, 100);
		place(vbar, 400, 10, 17, 120);
		place(hbar, 10, 130, 340, 17);
		table.AppendColumn("Name", 2);
		table.AppendColumn("Size", 1);
		for(int i = 0; i < 20; i++)
			table.AppendRow2(Value(String("Row ") + IntToString(i)), Value(i * 100));
		table.SetCursor(1);
		place(table, 10, 156, 410, 150);
		AppendFrame(menu);
		menu.SetMenu([](Bar& bar) {
			bar.AddCascade("&File", [](Bar&) {});
			bar.AddCascade("&Edit", [](Bar&) {});
		});
		tabs.Add("First");
		tabs.Add("Second");
		tabs.Add("Third");
		place(tabs, 10, 312, 250, 50);
		progress.Set(40, 100);
		place(progress, 270, 320, 150, 18);
		// The pictures the skins leave to the built-in list: drop arrow, tool-button looks,
		// tab-bar arrows, a vertical progress bar and the size grip.
		drop.AppendEntry(1, String("Drop list"));
		drop.AppendEntry(2, String("Other"));
		drop.PutValue(1);
		place(drop, 440, 10, 110, 22);
		toolOn.AssignLabel("On");
		toolOn.UseStyle(ButtonOptionStyle::ToolLook());
		toolOn.PutValue(1);
		toolOff.AssignLabel("Off");
		toolOff.UseStyle(ButtonOptionStyle::ToolLook());
		place(toolOn, 440, 40, 52, 24);
		place(toolOff, 498, 40, 52, 24);
		for(const char *t : {"One", "Two", "Three", "Four", "Five", "Six"})
			narrowTabs.Add(t);
		place(narrowTabs, 440, 74, 110, 50);
		vprogress.Set(60, 100);
		place(vprogress, 440, 136, 18, 120);
		AppendChild(grip);
	}
	~SkinDialog() override { CloseWindow(); }
};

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
		Rect r = dialog->ScreenRect(); // with the menu bar, a frame
		String file = String(name) + ".png";
		EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && mkdir -p %s && cp %s %s",
		                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(),
		                               QEL_SKIN_SCREENS, file.Begin(), QEL_SKIN_SCREENS)), 0);
		return LoadImageFile(folder(file.Begin()));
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

} // namespace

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
