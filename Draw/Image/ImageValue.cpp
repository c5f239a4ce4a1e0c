// Images as Values: a heap representation holding one image, hashed by its pixels, equal by
// content, unordered, stored in the image's stream form.
#include <Draw/Draw.h>

namespace Qel {

bool   ValueRepIsNull(const Image& img)   { return img.IsEmpty(); }
dword  ValueRepHash(const Image& img)     { return img.HashPixels(); }
String ValueRepAsString(const Image& img) { return img.DebugText(); }
void   ValueRepXmlize(Image& img, XmlMapper& m)   { XmlizeBySerialize(m, img); }
void   ValueRepJsonize(Image& img, JsonMapper& m) { JsonizeBySerialize(m, img); }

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
