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
	[](void *, XmlMapper&) {},  // the XML and JSON forms come with the mappers
	[](void *, JsonMapper&) {},
	[](const void *p) { return Word(p); },
	[](const void *p, const void *q) { return Word(p) == Word(q); },
	[](const void *, const Value&) { return false; },
	[](const void *p) { return Color::FromRaw(Word(p)).ToString(); },
	[](const void *, const void *) { return 0; }, // colours do not order
	[](const void *, const Value&) { return 0; },
};

} // namespace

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
