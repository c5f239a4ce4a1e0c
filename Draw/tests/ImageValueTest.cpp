// Images as Values: sharing, Null, equality by content, the text form and the binary form.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

// Checks an Image held in a Value, first through the heap object behind the Value and then through
// Value's own Serialize. Wrapping shares the pixels, while equality and hash go by content. An
// empty Image makes a Null Value that still has the Image type.
TEST(ImageValue, HeapKind) {
	Image img = MakeImage(3, 2, RandomPixels(6, 1));
	Value v = img;
	EXPECT_EQ(v.GetType(), 150);
	EXPECT_FALSE(v.IsNull());
	EXPECT_TRUE(v.Is<Image>());
	EXPECT_EQ(Image(v).GetSerialId(), img.GetSerialId()); // shared, not copied
	EXPECT_EQ(v.ToString(), "Image (3, 2)");
	// Built separately from the same pixels, so a match here cannot come from sharing a block.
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
	// 25 bytes precede the pixels, and 6 pixels of 4 bytes make 24.
	EXPECT_EQ(stored.GetLength(), 25 + 24);
	StringStream in(stored);
	in.SetLoading();
	// Serialize is called on the heap object itself, so the target must already hold one of the
	// Image kind.
	Value loaded = Image();
	((Value::Void *)loaded.GetVoidPtr())->Serialize(in);
	EXPECT_TRUE(Image(loaded).IsSame(img));
}

TEST(ImageValue, StoredInAValue) {
	Image img = MakeImage(5, 4, RandomPixels(20, 2));
	for(Value v : {Value(img), Value(Image()), Value(Color(1, 2, 3)), Value(Color())}) {
		StringStream out;
		v.Serialize(out);
		StringStream in(out.GetResult());
		in.SetLoading();
		Value back;
		back.Serialize(in);
		EXPECT_FALSE(in.IsError());
		EXPECT_EQ(back.GetType(), v.GetType());
		EXPECT_TRUE(back == v) << v.ToString().Begin();
	}
	EXPECT_EQ(FindValueTypeName(150), "Image");
	EXPECT_EQ(FindValueTypeName(39), "Color");
	EXPECT_EQ(FindValueTypeNo("Image"), 150);
	// A stored image whose size its pixels do not back: a load error and a void Value.
	StringStream out;
	Value(img).Serialize(out);
	String cut = out.GetResult();
	// One byte short of the 80 that 5 x 4 pixels need.
	StringStream in(cut.Mid(0, cut.GetLength() - 1));
	in.SetLoading();
	// Starting from 7 shows that a failed load clears the old value.
	Value back = 7;
	back.Serialize(in);
	EXPECT_TRUE(in.IsError());
	EXPECT_TRUE(back.IsVoid());
}
