// Images as Values: sharing, Null, equality by content, the text form and the binary form.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(ImageValue, HeapKind) {
	Image img = MakeImage(3, 2, RandomPixels(6, 1));
	Value v = img;
	EXPECT_EQ(v.GetType(), 150);
	EXPECT_FALSE(v.IsNull());
	EXPECT_TRUE(v.Is<Image>());
	EXPECT_EQ(Image(v).GetSerialId(), img.GetSerialId()); // shared, not copied
	EXPECT_EQ(v.ToString(), "Image (3, 2)");
	Value same = MakeImage(3, 2, Pixels(img));
	EXPECT_TRUE(same.GetVoidPtr()->IsEqual(v.GetVoidPtr()));
	EXPECT_EQ(same.GetVoidPtr()->GetHashValue(), img.HashPixels());
	Value empty = Image();
	EXPECT_TRUE(empty.IsNull());
	EXPECT_TRUE(Image(Value()).IsEmpty());
	EXPECT_TRUE(Image(empty).IsEmpty());
	EXPECT_THROW(Image(Value(3)), ValueTypeError);
	try {
		Image bad(Value(Color(1, 2, 3)));
	}
	catch(const ValueTypeError& e) {
		EXPECT_EQ(e.target, 150);
		EXPECT_TRUE(((const String&)e).StartsWith("Invalid value conversion: "));
		EXPECT_TRUE(((const String&)e).EndsWith(" -> Image"));
	}
	StringStream out;
	((Value::Void *)v.GetVoidPtr())->Serialize(out);
	String stored = out.GetResult();
	EXPECT_EQ(stored.GetLength(), 25 + 24);
	StringStream in(stored);
	in.SetLoading();
	Value loaded = Image();
	((Value::Void *)loaded.GetVoidPtr())->Serialize(in);
	EXPECT_TRUE(Image(loaded).IsSame(img));
}
