// The look-painter chain and the skin-value reset.
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

// Keeps the registered look painters in one list and offers each look to them from the newest to
// the oldest until one answers with a non-null value. Applying a skin is bracketed by
// ResetSkinValues, which also puts the built-in painter in the list, and ReapplySkinValues, which
// refreshes the two cached contrast flags.
Vector<LookPainter>& LookPainterList()
{
	static Vector<LookPainter> list;
	return list;
}

LookPainter builtIn;
bool        darkFace;
bool        labelContrast;

} // namespace

Value PaintLookDispatch(Draw& w, const Rect& r, const Value& look, int op, Color ink)
{
	// An inverted rectangle reaches no painter and answers zero margins; an empty one still goes
	// through.
	if(r.right < r.left || r.bottom < r.top)
		return Rect(0, 0, 0, 0);
	Value result;
	if(look.IsNull())
		return result;
	const Vector<LookPainter>& list = LookPainterList();
	for(int i = list.GetCount() - 1; i >= 0; i--) {
		result = list[i](w, r, look, op, ink);
		if(!result.IsNull())
			break;
	}
	return result;
}

void PaintLook(Draw& w, const Rect& r, const Value& look, Color ink)
{
	PaintLookDispatch(w, r, look, LOOK_PAINT, ink);
}

void RegisterLookPainter(LookPainter painter)
{
	Vector<LookPainter>& list = LookPainterList();
	for(LookPainter p : list)
		if(p == painter)
			return;
	list.Add(painter);
}

void SetBuiltInLookPainter(LookPainter painter)
{
	builtIn = painter;
}

void ResetSkinValues()
{
	ClearDarkTheme();
	ResetRegisteredSkinValues();
	if(builtIn)
		RegisterLookPainter(builtIn);
}

void ReapplySkinValues()
{
	SetSkinChanged();
	RecomputeRegisteredSkinValues();
	// Computed after the values above, because both flags derive from the style colours.
	darkFace = IsDarkColor(StyleFace());
	labelContrast = IsDarkColor(StyleText()) != IsDarkColor(StyleLabelText());
}

bool IsDarkFace()      { return darkFace; }
bool IsLabelContrast() { return labelContrast; }

} // namespace Qel
