// The dialog of the skin screenshots: one of each widget the skins paint, placed where the
// shots of a skin and of a fresh start can be compared pixel for pixel. Shared by the skin
// screen tests and the program that shows it from a fresh start (child/SkinDialogChild.cpp).
#pragma once

#include <Widgets/Widgets.h>

namespace QelTest {

using namespace Qel;

struct SkinDialog : Qel::TopWindow {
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
	LabelBox    box;
	Label       inside, name, disabledName;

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
		// Captions: a label box with a label in it, a label and a disabled one on the face.
		box.AssignLabel("Group");
		place(box, 466, 136, 86, 80);
		inside.AssignLabel("Inside");
		place(inside, 474, 160, 70, 20);
		name.AssignLabel("Name:");
		place(name, 270, 346, 60, 20);
		disabledName.AssignLabel("Disabled:");
		disabledName.SetEnabled(false);
		place(disabledName, 340, 346, 80, 20);
		AppendChild(grip);
	}
	~SkinDialog() override { CloseWindow(); }
};

} // namespace QelTest
