// Size scaling and fitting.
#include <Draw/Draw.h>

namespace Qel {

// Scales, divides and fits sizes with integer arithmetic, one component at a time, leaving each
// rounding rule to the helper it calls. The two aspect functions work from a reference size and
// return an empty size where a ratio would divide by zero.
Size ScaleSize(Size v, int a, int b)      { return Size(IntMulDiv(v.cx, a, b), IntMulDiv(v.cy, a, b)); }
Size ScaleSizeBelow(Size v, int a, int b) { return Size(IntMulDivBelow(v.cx, a, b), IntMulDivBelow(v.cy, a, b)); }
Size ScaleSizeAbove(Size v, int a, int b) { return Size(IntMulDivAbove(v.cx, a, b), IntMulDivAbove(v.cy, a, b)); }

Size ScaleSizeBy(Size v, Size a, Size b)
{
	return Size(IntMulDiv(v.cx, a.cx, b.cx), IntMulDiv(v.cy, a.cy, b.cy));
}

Size ScaleSizeByBelow(Size v, Size a, Size b)
{
	return Size(IntMulDivBelow(v.cx, a.cx, b.cx), IntMulDivBelow(v.cy, a.cy, b.cy));
}

Size ScaleSizeByAbove(Size v, Size a, Size b)
{
	return Size(IntMulDivAbove(v.cx, a.cx, b.cx), IntMulDivAbove(v.cy, a.cy, b.cy));
}

Size DivideSize(Size v, int d)         { return Size(FloorDiv(v.cx, d), FloorDiv(v.cy, d)); }
Size DivideSizeCeil(Size v, int d)     { return Size(IntDivCeil(v.cx, d), IntDivCeil(v.cy, d)); }
Size DivideSizeBy(Size v, Size d)      { return Size(FloorDiv(v.cx, d.cx), FloorDiv(v.cy, d.cy)); }
Size DivideSizeByCeil(Size v, Size d)  { return Size(IntDivCeil(v.cx, d.cx), IntDivCeil(v.cy, d.cy)); }

Size KeepAspectSize(Size ref, int cx, int cy)
{
	// With both given, the aspect of the reference is ignored.
	if(cx && cy)
		return Size(cx, cy);
	// The 64-bit product cannot overflow before the division: 400 x 300 with cx 200 gives 200 *
	// 300 / 400 = 150.
	if(cx)
		return ref.cx ? Size(cx, (int)((int64)cx * ref.cy / ref.cx)) : Size();
	if(cy)
		return ref.cy ? Size((int)((int64)cy * ref.cx / ref.cy), cy) : Size();
	return ref;
}

Size FitSize(Size ref, int cx, int cy)
{
	if(ref.cx <= 0 || ref.cy <= 0 || cx <= 0 || cy <= 0)
		return Size();
	// Compares cx / ref.cx with cy / ref.cy by cross-multiplying, so nothing is rounded. For 400 x
	// 300 in 200 x 200, 60000 < 80000: the width limits, giving 200 x 150.
	if((int64)cx * ref.cy < (int64)cy * ref.cx)
		return Size(IntMulDiv(ref.cx, cx, ref.cx), IntMulDiv(ref.cy, cx, ref.cx));
	return Size(IntMulDiv(ref.cx, cy, ref.cy), IntMulDiv(ref.cy, cy, ref.cy));
}

Pointf MidPoint(Pointf a, Pointf b)
{
	return Pointf((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

} // namespace Qel
