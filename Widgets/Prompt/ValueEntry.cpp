// The text value-entry prompts and the report of invalid values. A prompt asked from another
// thread is handed to the GUI thread, as the prompt dialogs are: its windows are made, run and
// destroyed there while the caller waits.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// The members of a value-entry form, placed, named and appended in member order; the editor's
// placement is the form's own.
template <class D, class E>
void ApplyEntryLayout(D& w, const char *name, E& editor, const char *editorId, int labelWidth,
                      int top, int okOffset, int right, int bottom, void (*placeEditor)(E&))
{
	w.SetLayoutId(name);
	// Only a filler text: PrepareEntryDialog sets the caller's label later, so it has to run after
	// the layout.
	w.lbl.SetLabel(TranslateText("Test"));
	w.lbl.AnchorLeftScaled(4, labelWidth).AnchorTopScaled(top, 19);
	w.lbl.SetLayoutId("lbl");
	w << w.lbl;
	// The form passes its own placing function because the editor's left edge depends on the
	// form's label width.
	placeEditor(editor);
	editor.SetLayoutId(editorId);
	w << editor;
	w.ok.AssignLabel(TranslateText("OK"));
	w.ok.AnchorHorzCenterScaled(64, okOffset).AnchorBottomScaled(bottom, 24);
	w.ok.SetLayoutId("ok");
	w << w.ok;
	w.cancel.AssignLabel(TranslateText("Cancel"));
	w.cancel.AnchorRightScaled(right, 64).AnchorBottomScaled(bottom, 24);
	w.cancel.SetLayoutId("cancel");
	w << w.cancel;
}

// Size, caption, the OK and Cancel roles in the system's order, and the caller's label.
template <class D>
void PrepareEntryDialog(D& dlg, Size layout, const char *caption, const char *label)
{
	// The layout size is in unzoomed units and is scaled here once; the anchors above scale
	// themselves.
	Size sz = LayoutZoomSize(layout.cx, layout.cy);
	ApplyLayoutSize(dlg, sz);
	dlg.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
	dlg.SetCaption(caption);
	// The accept and reject codes are what ExecuteModal's result is compared with: the prompts
	// take the value over on IDOK alone.
	dlg.SetAcceptButton(dlg.ok, IDOK);
	dlg.ok.MakeOk();
	dlg.SetRejectButton(dlg.cancel, IDCANCEL);
	dlg.cancel.MakeCancel();
	// The pair is arranged after the layout has placed both buttons, so it starts from their final
	// positions.
	ArrangeButtonPair(dlg.ok, dlg.cancel);
	dlg.lbl.SetLabel(label);
}

} // namespace

void ApplyEditStringLayout(WithEditStringLayout<TopWindow>& w)
{
	// The plus turns the lambda into a plain function pointer; without it the compiler could not
	// deduce E from that argument. The editor starts at 136, which is the label's left 4, its
	// width 128 and a gap of 4, so a change of the label width must move the editor too.
	ApplyEntryLayout(w, "EditStringLayout", w.text, "text", 128, 8, 90, 8, 8,
	                 +[](EditString& e) { e.AnchorHorzStretchScaled(136, 8).AnchorTopScaled(8, 19); });
}

void ApplyEditIntLayout(WithEditIntLayout<TopWindow>& w)
{
	// The editor's left follows the label here as well: 4 + 96 + 4 = 104.
	ApplyEntryLayout(w, "EditIntLayout", w.number, "number", 96, 4, 14, 4, 6,
	                 +[](EditInt& e) { e.AnchorHorzStretchScaled(104, 4).AnchorTopScaled(4, 19); });
}

void ApplyEditDoubleLayout(WithEditDoubleLayout<TopWindow>& w)
{
	// A wider label than the integer form's, 116, moves the editor to 124 in the same outer size.
	ApplyEntryLayout(w, "EditDoubleLayout", w.number, "number", 116, 4, 14, 4, 6,
	                 +[](EditDouble& e) { e.AnchorHorzStretchScaled(124, 4).AnchorTopScaled(4, 19); });
}

void ApplyEditDateLayout(WithEditDateLayout<TopWindow>& w)
{
	// The label takes 120, so the editor starts at 128; its right margin of 8 matches that of
	// Cancel.
	ApplyEntryLayout(w, "EditDateLayout", w.date, "date", 120, 4, 10, 8, 6,
	                 +[](DropDate& e) { e.AnchorHorzStretchScaled(128, 8).AnchorTopScaled(4, 19); });
}

// Builds the label from the original text each time, as in "Name (3/20)". Starting from the
// label's current text would add one more count at every edit.
void UpdateEntryLengthLabel(Label& label, const String& labelText, const EditString& editor)
{
	String s = labelText;
	s += " (";
	s += FormatIntDecimal(editor.GetLength());
	s += "/";
	s += FormatIntDecimal(editor.GetMaxLength());
	s += ")";
	label.SetLabel(s);
}

// The text prompts all end here. The string is both the starting text and the result, and it
// changes only when the user accepts.
bool ValueEntryPromptEx(String& s, const char *caption, const char *label, int (*filter)(int),
                        int maxlen, bool notnull)
{
	bool ok = false;
	auto ask = [&] { ok = ValueEntryPromptEx(s, caption, label, filter, maxlen, notnull); };
	// On another thread the whole function runs again on the GUI thread through ask, which leaves
	// its answer in ok. On the GUI thread nothing is handed over and the code below runs directly.
	if(HandedToGuiThread(ask))
		return ok;
	WithEditStringLayout<TopWindow> dlg;
	ApplyEditStringLayout(dlg);
	PrepareEntryDialog(dlg, Size(396, 68), caption, label);
	dlg.text.PutValue(Value::FromWString(s.ToWString()));
	dlg.text.SetNotNull(notnull);
	dlg.text.SetFilter(filter);
	// A maxlen of 0 means no limit, and then the label shows no count either.
	if(maxlen) {
		dlg.text.SetMaxLength(maxlen);
		String text = label;
		dlg.text.SetAction([&dlg, text] { UpdateEntryLengthLabel(dlg.lbl, text, dlg.text); });
		// Runs the action once by hand, so that the count is there before the first edit.
		dlg.text.RunAction();
	}
	if(dlg.ExecuteModal() != IDOK)
		return false;
	Value v = dlg.text.FetchValue();
	// A value already held as String is taken as it is; any other kind is converted.
	s = v.Is<String>() ? v.To<String>() : v.GetString();
	return true;
}

bool ValueEntryPrompt(String& s, const char *caption, const char *label, int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, CharFilterNoControl, maxlen, false);
}

bool ValueEntryPromptFiltered(String& s, const char *caption, const char *label,
                              int (*filter)(int), int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, filter, maxlen, false);
}

// Differs from ValueEntryPrompt in the last argument alone, which asks the editor to refuse an
// empty entry.
bool ValueEntryPromptNotNull(String& s, const char *caption, const char *label, int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, CharFilterNoControl, maxlen, true);
}

bool ValueEntryPromptFilteredNotNull(String& s, const char *caption, const char *label,
                                     int (*filter)(int), int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, filter, maxlen, true);
}

// Edits a String copy and converts it back after acceptance, so a cancelled prompt leaves the wide
// string untouched. It needs no thread test, because ValueEntryPromptEx hands itself over.
bool ValueEntryPromptWEx(WString& s, const char *caption, const char *label, int (*filter)(int),
                         int maxlen, bool notnull)
{
	String t = s.ToString();
	if(!ValueEntryPromptEx(t, caption, label, filter, maxlen, notnull))
		return false;
	s = t.ToWString();
	return true;
}

bool ValueEntryPromptW(WString& s, const char *caption, const char *label, int maxlen)
{
	return ValueEntryPromptWEx(s, caption, label, CharFilterNoControl, maxlen, false);
}

bool ValueEntryPromptWFiltered(WString& s, const char *caption, const char *label,
                               int (*filter)(int), int maxlen)
{
	return ValueEntryPromptWEx(s, caption, label, filter, maxlen, false);
}

bool ValueEntryPromptWNotNull(WString& s, const char *caption, const char *label, int maxlen)
{
	return ValueEntryPromptWEx(s, caption, label, CharFilterNoControl, maxlen, true);
}

bool ValueEntryPromptWFilteredNotNull(WString& s, const char *caption, const char *label,
                                      int (*filter)(int), int maxlen)
{
	return ValueEntryPromptWEx(s, caption, label, filter, maxlen, true);
}

// Takes the starting number from value and writes the accepted one back; on cancel value keeps
// what it had. The references stay valid across threads because the caller waits.
bool ValueEntryPromptInt(int& value, const char *caption, const char *label, int min, int max,
                         bool notnull)
{
	bool ok = false;
	auto ask = [&] { ok = ValueEntryPromptInt(value, caption, label, min, max, notnull); };
	if(HandedToGuiThread(ask))
		return ok;
	WithEditIntLayout<TopWindow> dlg;
	ApplyEditIntLayout(dlg);
	PrepareEntryDialog(dlg, Size(236, 62), caption, label);
	dlg.number.PutValue(value);
	// The limits go to the editor, and the result is not tested against them again here.
	dlg.number.SetMinMax(min, max);
	dlg.number.SetNotNull(notnull);
	if(dlg.ExecuteModal() != IDOK)
		return false;
	Value v = dlg.number.FetchValue();
	value = v.Is<int>() ? v.To<int>() : v.GetInt();
	return true;
}

// The same steps as for integers, with the limits and the result as double.
bool ValueEntryPromptDouble(double& value, const char *caption, const char *label, double min,
                            double max, bool notnull)
{
	bool ok = false;
	auto ask = [&] { ok = ValueEntryPromptDouble(value, caption, label, min, max, notnull); };
	if(HandedToGuiThread(ask))
		return ok;
	WithEditDoubleLayout<TopWindow> dlg;
	ApplyEditDoubleLayout(dlg);
	PrepareEntryDialog(dlg, Size(236, 62), caption, label);
	dlg.number.PutValue(value);
	dlg.number.SetMinMax(min, max);
	dlg.number.SetNotNull(notnull);
	if(dlg.ExecuteModal() != IDOK)
		return false;
	Value v = dlg.number.FetchValue();
	value = v.Is<double>() ? v.To<double>() : v.GetDouble();
	return true;
}

// The same steps again with a date editor; min and max bound the date as they do the numbers.
bool ValueEntryPromptDate(Date& value, const char *caption, const char *label, Date min, Date max,
                          bool notnull)
{
	bool ok = false;
	auto ask = [&] { ok = ValueEntryPromptDate(value, caption, label, min, max, notnull); };
	if(HandedToGuiThread(ask))
		return ok;
	WithEditDateLayout<TopWindow> dlg;
	ApplyEditDateLayout(dlg);
	PrepareEntryDialog(dlg, Size(236, 62), caption, label);
	dlg.date.PutValue(value);
	dlg.date.SetMinMax(min, max);
	dlg.date.SetNotNull(notnull);
	if(dlg.ExecuteModal() != IDOK)
		return false;
	Value v = dlg.date.FetchValue();
	value = v.Is<Date>() ? v.To<Date>() : v.GetTimeDate();
	return true;
}

// True means that v was an error and has been reported, so a caller can stop there. Any other
// value gives false and shows nothing.
bool ValueEntryErrorPrompt(const Value& v)
{
	if(!v.IsError())
		return false;
	String text = v.GetRepString();
	// An error without a text still needs a message, so a general one takes its place.
	PromptExclamation(text.IsEmpty() ? TranslateText("Invalid data.") : text.Begin());
	return true;
}

} // namespace Qel
