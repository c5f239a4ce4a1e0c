// Colours as Values: an inline kind of its own tag, whose operations the package's
// initialiser installs.
#include <Draw/Draw.h>

namespace Qel {

namespace {

dword Word(const void *p)
{
	dword w;
	memcpy(&w, p, 4);
	return w;
}

const ValueSmallOps colorOps = {
	[](const void *p) { return Word(p) == 0xFFFFFFFF; },
	[](void *p, Stream& s) { s.SerializeRaw32((dword *)p, 1); },
	[](void *p, XmlMapper& m) { ((Color *)p)->Xmlize(m); },
	[](void *p, JsonMapper& m) { ((Color *)p)->Jsonize(m); },
	[](const void *p) { return Word(p); },
	[](const void *p, const void *q) { return Word(p) == Word(q); },
	[](const void *, const Value&) { return false; },
	[](const void *p) { return Color::FromRaw(Word(p)).ToString(); },
	[](const void *, const void *) { return 0; }, // colours do not order
	[](const void *, const Value&) { return 0; },
};

// The components as ints, all Null for a Null colour, and the colour they give back.
struct Components {
	int r, g, b;

	explicit Components(Color c) {
		r = g = b = INT_NULL;
		if(!IsNull(c)) {
			r = c.GetR();
			g = c.GetG();
			b = c.GetB();
		}
	}
	Color Get() const { return IsNull(r) ? Color() : Color(r & 255, g & 255, b & 255); }
};

} // namespace

void Color::Jsonize(JsonMapper& m)
{
	Components c(*this);
	m.MemberInt("red", c.r).MemberInt("green", c.g).MemberInt("blue", c.b);
	if(m.IsLoading())
		*this = c.Get();
}

void Color::Xmlize(XmlMapper& m)
{
	Components c(*this);
	m.AttrInt("red", c.r).AttrInt("green", c.g).AttrInt("blue", c.b);
	if(m.IsLoading())
		*this = c.Get();
}

Color::Color(const Value& v)
{
	if(v.IsNull())
		color = 0xFFFFFFFF;
	else if(v.Is<Color>())
		color = v.To<Color>().color;
	else
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> Color", v, COLOR_V);
}

void RegisterColorValueType()
{
	SetValueSmallOps(COLOR_V, &colorOps);
	RegisterValueTypeName(COLOR_V, "Color");
}

} // namespace Qel
