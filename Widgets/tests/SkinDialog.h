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

// A tool button's picture of the program's own, not one of an image list (those of the lists
// have dark variants the program takes when it fills its tool bar): a framed square.
inline Image ToolPicture(Color c)
{
	ImageBuffer b(16, 16);
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 16; x++) {
			bool edge = x == 1 || y == 1 || x == 14 || y == 14;
			bool in = x > 1 && y > 1 && x < 14 && y < 14;
			RGBA p = {0, 0, 0, 0};
			if(edge)
				p = RGBA{0, 0, 0, 255};
			else if(in)
				p = RGBA{(byte)c.GetB(), (byte)c.GetG(), (byte)c.GetR(), 255};
			b[y][x] = p;
		}
	return Image(b);
}

// Every control with a button of its own, each button in the states a still window shows: the
// date and time fields' drop buttons, drop lists, a multi-button with a label, an arrow and a
// left button, an edit with frame buttons, spin buttons, a tab bar too narrow for its tabs
// (its scroll arrows) and a tool bar with a plain, a checked and a disabled button.
struct SkinButtonsDialog : Qel::TopWindow {
	ToolBar     tools;
	DropDate    date, disabledDate;
	DropTime    time;
	DropList    drop, disabledDrop;
	MultiButton buttons;
	EditString  edit;
	MultiButtonFrame editButtons;
	EditIntSpin spin, disabledSpin;
	TabCtrl     tabs;

	SkinButtonsDialog()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 420, 360));
		SetCentring(0);
		SetCaption("Buttons");
		auto place = [&](Ctrl& c, int x, int y, int cx, int cy) {
			c.PlaceAt(x, y, cx, cy);
			c.SetWantsFocus(false);
			AppendChild(c);
		};
		AppendFrame(tools);
		tools.Fill([](Bar& bar) {
			bar.AddToolItem(ToolPicture(Color(230, 180, 40)), [] {});
			bar.AddToolItem(ToolPicture(Color(40, 90, 200)), [] {}).SetCheckMark();
			bar.AddSeparator();
			bar.AddToolItem(false, ToolPicture(Color(200, 40, 40)), [] {});
		});
		date.PutValue(Date(2026, 12, 27));
		disabledDate.PutValue(Date(2026, 1, 5));
		disabledDate.SetEnabled(false);
		time.PutValue(Time(2026, 12, 27, 10, 30, 0));
		place(date, 10, 10, 140, 22);
		place(disabledDate, 160, 10, 140, 22);
		place(time, 10, 42, 180, 22);
		for(DropList *l : {&drop, &disabledDrop}) {
			l->AppendEntry(1, String("First entry"));
			l->AppendEntry(2, String("Second entry"));
			l->PutValue(1);
		}
		disabledDrop.SetEnabled(false);
		place(drop, 10, 74, 140, 22);
		place(disabledDrop, 160, 74, 140, 22);
		buttons.AppendSubButton().SetLabel("Left").SetLeft();
		buttons.AppendSubButton().SetLabel("...");
		buttons.AppendSubButton(); // the drop arrow
		buttons.WhenPush = [] {};
		buttons.ShowValue(Value(String("A value")));
		place(buttons, 10, 106, 290, 22);
		edit.PutValue(Value(String("Edit with buttons")));
		editButtons.AddTo(edit);
		editButtons.AppendSubButton().SetLabel("Go");
		editButtons.AppendSubButton();
		place(edit, 10, 138, 290, 22);
		spin.PutValue(Value(42));
		disabledSpin.PutValue(Value(7));
		disabledSpin.SetEnabled(false);
		place(spin, 10, 170, 80, 22);
		place(disabledSpin, 100, 170, 80, 22);
		for(const char *t : {"One", "Two", "Three", "Four", "Five", "Six"})
			tabs.Add(t);
		place(tabs, 190, 166, 110, 50);
	}
	~SkinButtonsDialog() override { CloseWindow(); }
};

} // namespace QelTest
