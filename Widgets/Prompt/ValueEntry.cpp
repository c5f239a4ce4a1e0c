// The text value-entry prompts and the report of invalid values.
#include <Widgets/Widgets.h>

namespace Qel {

void ApplyEditStringLayout(WithEditStringLayout<TopWindow>& w)
{
	w.SetLayoutId("EditStringLayout");
	w.lbl.SetLabel(TranslateText("Test"));
	w.lbl.AnchorLeftScaled(4, 128).AnchorTopScaled(8, 19);
	w.lbl.SetLayoutId("lbl");
	w << w.lbl;
	w.text.AnchorHorzStretchScaled(136, 8).AnchorTopScaled(8, 19);
	w.text.SetLayoutId("text");
	w << w.text;
	w.ok.AssignLabel(TranslateText("OK"));
	w.ok.AnchorHorzCenterScaled(64, 90).AnchorBottomScaled(8, 24);
	w.ok.SetLayoutId("ok");
	w << w.ok;
	w.cancel.AssignLabel(TranslateText("Cancel"));
	w.cancel.AnchorRightScaled(8, 64).AnchorBottomScaled(8, 24);
	w.cancel.SetLayoutId("cancel");
	w << w.cancel;
}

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

bool ValueEntryPromptEx(String& s, const char *caption, const char *label, int (*filter)(int),
                        int maxlen, bool notnull)
{
	WithEditStringLayout<TopWindow> dlg;
	ApplyEditStringLayout(dlg);
	Size sz = LayoutZoomSize(396, 68);
	ApplyLayoutSize(dlg, sz);
	dlg.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
	dlg.SetCaption(caption);
	dlg.SetAcceptButton(dlg.ok, IDOK);
	dlg.ok.MakeOk();
	dlg.SetRejectButton(dlg.cancel, IDCANCEL);
	dlg.cancel.MakeCancel();
	ArrangeButtonPair(dlg.ok, dlg.cancel);
	dlg.lbl.SetLabel(label);
	dlg.text.PutValue(Value::FromWString(s.ToWString()));
	dlg.text.SetNotNull(notnull);
	dlg.text.SetFilter(filter);
	if(maxlen) {
		dlg.text.SetMaxLength(maxlen);
		String text = label;
		dlg.text.SetAction([&dlg, text] { UpdateEntryLengthLabel(dlg.lbl, text, dlg.text); });
		dlg.text.RunAction();
	}
	if(dlg.ExecuteModal() != IDOK)
		return false;
	Value v = dlg.text.FetchValue();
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

bool ValueEntryPromptNotNull(String& s, const char *caption, const char *label, int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, CharFilterNoControl, maxlen, true);
}

bool ValueEntryPromptFilteredNotNull(String& s, const char *caption, const char *label,
                                     int (*filter)(int), int maxlen)
{
	return ValueEntryPromptEx(s, caption, label, filter, maxlen, true);
}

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

bool ValueEntryErrorPrompt(const Value& v)
{
	if(!v.IsError())
		return false;
	String text = v.GetRepString();
	PromptExclamation(text.IsEmpty() ? TranslateText("Invalid data.") : text.Begin());
	return true;
}

} // namespace Qel
