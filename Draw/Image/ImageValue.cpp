// Images as Values: a heap representation holding one image, hashed by its pixels and
// compared by content.
#include <Draw/Draw.h>

namespace Qel {

namespace {

class ImageValueRep : public RawValueRep<Image> {
public:
	ImageValueRep() {}
	ImageValueRep(const Image& img) : RawValueRep<Image>(img) {}

	bool   IsNull() const override                    { return v.IsEmpty(); }
	void   Serialize(Stream& s) override              { v.Serialize(s); }
	dword  GetHashValue() const override              { return v.HashPixels(); }
	bool   IsEqual(const Value::Void *p) const override {
		return v.IsSame(((const RawValueRep<Image> *)p)->Get());
	}
	String AsString() const override                  { return v.DebugText(); }
	int    Compare(const Value::Void *) const override { return 0; } // images do not order
};

} // namespace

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
	return Value(new ImageValueRep(*this), IMAGE_V);
}

} // namespace Qel
