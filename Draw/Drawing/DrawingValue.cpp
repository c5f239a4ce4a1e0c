// Drawings and paintings as values: binary forms, hash, equality, text, appending, the
// aspect-kept size, the Value kinds and the page-output hook.
#include <Draw/Draw.h>

namespace Qel {

namespace {

const dword HAS_VALUES = 0x80000000;
// The height Null in the 31 bits beside the flag; heights are kept sign-extended from bit 30.
const dword NULL_HEIGHT = 0x40000000;

dword StoredHeight(int cy, bool values)
{
	dword h = IsNull(cy) ? NULL_HEIGHT : (dword)cy & 0x7FFFFFFF;
	return values ? h | HAS_VALUES : h;
}

int LoadedHeight(dword h)
{
	h &= 0x7FFFFFFF;
	return h == NULL_HEIGHT ? INT_NULL : (int)(h << 1) >> 1;
}

} // namespace

// The height's top bit says whether the value array follows. Storing leaves the object as it
// was, and a Null or negative height comes back as stored (a zero or a sign lost on the way
// would change the drawing).
void Drawing::Serialize(Stream& s)
{
	dword h = s.IsStoring() ? StoredHeight(size.cy, !val.IsEmpty()) : 0;
	s.SerializeRaw32(&size.cx, 1);
	s.SerializeRaw32(&h, 1);
	s.SerializeString(data);
	if(s.IsLoading())
		size.cy = LoadedHeight(h);
	if(h & HAS_VALUES)
		val.Serialize(s);
	else if(s.IsLoading())
		val.Clear(); // values left from before would be taken by the loaded ops
}

void Drawing::Append(const Drawing& other)
{
	if(IsNull(size.cx))
		size = other.size;
	data.Cat(other.data);
	for(const Value& v : other.val)
		val.Add(v);
}

Size Drawing::RatioSize(int cx, int cy) const
{
	if(cx && cy)
		return Size(cx, cy);
	if(cx)
		return size.cx ? Size(cx, (int)((int64)cx * size.cy / size.cx)) : Size(0, 0);
	if(cy)
		return size.cy ? Size((int)((int64)cy * size.cx / size.cy), cy) : Size(0, 0);
	return size;
}

dword Drawing::GetHashValue() const
{
	return data.GetHashValue() * 0xACF34CE7 ^ val.GetHashValue();
}

String Drawing::ToString() const
{
	return "drawing " + SizeToText(size);
}

bool Drawing::operator==(const Drawing& b) const
{
	return val == b.val && data == b.data && size.cx == b.size.cx && size.cy == b.size.cy;
}

static const Drawing& EmptyDrawing()
{
	static const Drawing empty;
	return empty;
}

Drawing::Drawing(const Value& v)
{
	if(v.IsNull()) {
		*this = EmptyDrawing();
		return;
	}
	if(!v.Is<Drawing>())
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> Drawing", v, DRAWING_V);
	*this = v.To<Drawing>();
}

Drawing::operator Value() const
{
	return Value(new RichValueRep<Drawing>(*this), DRAWING_V);
}

void Painting::Serialize(Stream& s)
{
	s.SerializeString(cmd);
	data.Serialize(s);
	size.Serialize(s);
}

dword Painting::GetHashValue() const
{
	return cmd.GetHashValue() * 0xACF34CE7 ^ data.GetHashValue();
}

String Painting::ToString() const
{
	return "painting " + SizefToText(size);
}

bool Painting::operator==(const Painting& b) const
{
	return cmd == b.cmd && data == b.data && size.cx == b.size.cx && size.cy == b.size.cy;
}

static const Painting& EmptyPainting()
{
	static const Painting empty;
	return empty;
}

Painting::Painting(const Value& v)
{
	if(v.IsNull()) {
		*this = EmptyPainting();
		return;
	}
	if(!v.Is<Painting>())
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> Painting", v, PAINTING_V);
	*this = v.To<Painting>();
}

Painting::operator Value() const
{
	return Value(new RichValueRep<Painting>(*this), PAINTING_V);
}

void RegisterDrawValueTypes()
{
	RegisterValueType(PAINTING_V, []() -> Value::Void * { return new RichValueRep<Painting>; }, "Painting");
	RegisterValueType(DRAWING_V, []() -> Value::Void * { return new RichValueRep<Drawing>; }, "Drawing");
}

static PageRenderHookFn sPageRenderHook;

void SetPageRenderHook(PageRenderHookFn handler) { sPageRenderHook = handler; }
PageRenderHookFn GetPageRenderHook()             { return sPageRenderHook; }

} // namespace Qel
