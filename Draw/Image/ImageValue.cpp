// Images as Values: a heap representation holding one image, hashed by its pixels, equal by
// content, unordered, stored in the image's stream form.
#include <Draw/Draw.h>

namespace Qel {

bool   ValueRepIsNull(const Image& img)   { return img.IsEmpty(); }
dword  ValueRepHash(const Image& img)     { return img.HashPixels(); }
String ValueRepAsString(const Image& img) { return img.DebugText(); }

// An image that does not load is an error of the document, not a silently kept value.
void ValueRepXmlize(Image& img, XmlMapper& m)
{
	if(!XmlizeBinaryForm(m, [&](Stream& s) { img.Serialize(s); }))
		throw XmlError("xmlize by serialize error");
}

void ValueRepJsonize(Image& img, JsonMapper& m)
{
	if(!JsonizeBinaryForm(m, [&](Stream& s) { img.Serialize(s); }))
		throw JsonizeError("jsonize by serialize error");
}

void RegisterImageValueType()
{
	RegisterValueType(IMAGE_V, []() -> Value::Void * { return new RichValueRep<Image>; }, "Image");
}

Image::Image(const Value& v)
{
	if(v.IsNull())
		return;
	if(!v.Is<Image>())
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> Image", v, IMAGE_V);
	*this = v.To<Image>();
}

Image::operator Value() const
{
	return Value(new RichValueRep<Image>(*this), IMAGE_V);
}

} // namespace Qel
