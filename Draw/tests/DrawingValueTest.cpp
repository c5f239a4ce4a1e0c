// Drawings and paintings as values: binary forms (the height flag, Null and negative heights,
// storing that leaves the object alone), Value kinds, hash and equality, text, Append and
// RatioSize.
#include "DrawingFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Stores the object itself, so that a change storing makes to it shows.
template <class T>
String Store(T&& x)
{
	// The forwarding reference binds to a named object or a temporary without copying it. A new
	// stream stores until SetLoading is called on it.
	StringStream s;
	x.Serialize(s);
	return s.GetResult();
}

// The bytes must load without an error and be used up to the last one, so a form that is too long
// fails as well as one that is too short. The starting object comes by value: a test can load over
// existing contents without changing its own object.
template <class T>
T Load(const String& bytes, T into = T())
{
	StringStream s(bytes);
	s.SetLoading();
	into.Serialize(s);
	EXPECT_FALSE(s.IsError());
	EXPECT_TRUE(s.IsEof());
	return into;
}

std::string Text(Size sz) { return SpyDraw::S(sz); }

} // namespace

TEST(DrawingValue, BinaryFormRoundTrips) {
	ValueArray values{Value("x"), Value(SolidImage(1, 1, RGBA{1, 2, 3, 255}))};
	struct {
		Size size;
		bool values;
	} cases[] = {
		{Size(100, 50), true},       {Size(100, 50), false},      {Size(INT_NULL, INT_NULL), false},
		{Size(INT_NULL, INT_NULL), true}, {Size(5, -7), false}, {Size(5, -7), true},
		{Size(0, 0), false},         {Size(-3, 0x3FFFFFFF), true},
	};
	for(const auto& c : cases) {
		// The hex escape ends before the o, which is no hex digit, so the op string is the five
		// bytes 2, 9, o, p, s. A height of -7 is 0xFFFFFFF9 and already has the top bit set, the
		// bit that also marks values, so it is tried both with and without them.
		Drawing d(c.size, "\x02\x09ops", c.values ? values : ValueArray());
		Drawing before = d;
		String bytes = Store(d);
		EXPECT_EQ(d.GetSize(), before.GetSize()) << "storing leaves the drawing as it was " << Text(c.size);
		Drawing back = Load<Drawing>(bytes);
		EXPECT_EQ(back.GetSize(), c.size) << Text(c.size);
		EXPECT_TRUE(back == d) << Text(c.size);
		EXPECT_EQ(back.GetValues().GetCount(), c.values ? 2 : 0);
	}

	// The layout: cx, cy with the top bit for the values, the op string, the array.
	Drawing plain(Size(100, 50), "ab", ValueArray());
	EXPECT_EQ(OpHex(Store(plain)), OpHex(OpBytes().Int(100).Int(50).Str("ab").Get()));
	Drawing with(Size(100, 50), "ab", ValueArray{Value(7)});
	ValueArray seven{Value(7)};
	// With values the height field is 50 | 0x80000000 = 0x80000032, and the array follows the op
	// string. Without them, as above, the form ends after the string.
	EXPECT_EQ(OpHex(Store(with)), OpHex(OpBytes().Int(100).Int(50 | 0x80000000).Str("ab").Serial(seven).Get()));

	// A stored form whose height carries the flag and 0 (what Null heights were written as)
	// reads as height 0 with the values; a fresh load without the flag has no values, even
	// into a drawing that had some.
	Drawing old = Load<Drawing>(OpBytes().Int(4).Int(0x80000000).Str("ab").Serial(seven).Get());
	EXPECT_EQ(old.GetSize(), Size(4, 0));
	EXPECT_EQ(old.GetValues().GetCount(), 1);
	Drawing reused = Load<Drawing>(Store(plain), with);
	EXPECT_TRUE(reused == plain);
}

TEST(DrawingValue, DamagedBinaryFormsAreLoadErrors) {
	String good = Store(Drawing(Size(3, 4), "abc", ValueArray{Value(1)}));
	// Tries each proper prefix, from no bytes at all to one byte short of the whole form. Wherever
	// the cut falls, the stream has to end up in error.
	for(int n = 0; n < good.GetLength(); n++) {
		StringStream s(good.Mid(0, n));
		s.SetLoading();
		Drawing d;
		d.Serialize(s);
		EXPECT_TRUE(s.IsError()) << n;
	}
	String painting = Store(Painting(Sizef(1, 2), "cmd", ValueArray{Value(1)}));
	// A painting stores its size last, so dropping one byte cuts into the size after the commands
	// and values have been read.
	StringStream s(painting.Mid(0, painting.GetLength() - 1));
	s.SetLoading();
	Painting p;
	p.Serialize(s);
	EXPECT_TRUE(s.IsError());
}

TEST(DrawingValue, PaintingBinaryForm) {
	Painting p(Sizef(12.5, -3.25), "commands", ValueArray{Value(1), Value("two")});
	ValueArray data = p.GetValues();
	// Unlike a drawing, a painting writes its commands first, then the array, then the size, with
	// no flag. Both coordinates are exact in binary, so the comparisons need no tolerance.
	EXPECT_EQ(OpHex(Store(p)), OpHex(OpBytes().Str("commands").Serial(data).Serial(Sizef(12.5, -3.25)).Get()));
	EXPECT_TRUE(Load<Painting>(Store(p)) == p);
	Painting empty = Load<Painting>(Store(Painting()));
	EXPECT_TRUE(IsNull(empty.GetSize().cx) && IsNull(empty.GetSize().cy));
}

TEST(DrawingValue, ValueKinds) {
	Drawing d = EveryOperation();
	Painting p(Sizef(1.5, 2), "cmd", ValueArray{Value(3)});
	Value dv = d, pv = p;
	EXPECT_EQ(dv.GetType(), (int)DRAWING_V);
	EXPECT_EQ(pv.GetType(), (int)PAINTING_V);
	EXPECT_TRUE(Drawing(dv) == d);
	EXPECT_TRUE(Painting(pv) == p);
	EXPECT_EQ(dv.ToString(), String("drawing (100, 50)"));
	EXPECT_EQ(pv.ToString(), String("painting (1.5, 2)"));
	// A Null coordinate prints as nothing, which leaves only the comma and space between the
	// brackets.
	EXPECT_EQ(Drawing().ToString(), String("drawing (, )"));
	EXPECT_EQ(Painting().ToString(), String("painting (, )"));

	// Through the binary form of Values, by the registered factories.
	for(const Value& v : {dv, pv, Value(Drawing(Size(2, 2), "\x02", ValueArray()))}) {
		Value back;
		ASSERT_TRUE(LoadValueFromString(back, StoreValueAsString(v)));
		EXPECT_EQ(back.GetType(), v.GetType());
		EXPECT_TRUE(back == v);
	}

	// XML and JSON carry the binary form.
	for(const Value& v : {dv, pv}) {
		Value x = v, fromXml, fromJson;
		String xml = StoreAsXml([&](XmlMapper& m) { x.Xmlize(m); }, "value");
		EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { fromXml.Xmlize(m); }, xml));
		EXPECT_TRUE(fromXml == v) << xml.Begin();
		JsonMapper out;
		x.Jsonize(out);
		// Goes through JSON text and back instead of handing the mapper's result straight to the
		// loader, so the binary form must also survive being written as text.
		Value json = ParseJson(AsJson(out.GetResult()));
		JsonMapper in(json);
		fromJson.Jsonize(in);
		EXPECT_TRUE(fromJson == v);
	}

	// Null values give the empty objects; other kinds are type errors.
	EXPECT_TRUE(Value(Drawing()).IsNull());
	// Without commands a painting counts as Null, even when it has a size and a value.
	EXPECT_TRUE(Value(Painting(Sizef(3, 3), "", ValueArray{Value(1)})).IsNull());
	// Painting fromNull(Value()) would declare a function, so the object is initialised with =
	// here.
	Painting fromNull = Painting(Value());
	EXPECT_TRUE(fromNull.IsEmpty());
	EXPECT_TRUE(IsNull(fromNull.GetSize().cx));
	EXPECT_EQ(Drawing(Value()).GetSize(), Size(INT_NULL, INT_NULL));
	// Caught by hand because the target type and the message are checked too; EXPECT_THROW below
	// checks only the exception's type.
	try {
		Painting bad{Value(5)};
		ADD_FAILURE() << "an int is no painting";
	}
	catch(const ValueTypeError& e) {
		EXPECT_EQ(e.target, (int)PAINTING_V);
		EXPECT_EQ(String(e), String("Invalid value conversion: int -> Painting")) << String(e).Begin();
	}
	EXPECT_THROW(Drawing{Value("text")}, ValueTypeError);
}

TEST(DrawingValue, HashAndEquality) {
	Painting a(Sizef(1, 2), "cmd", ValueArray{Value(1)});
	Painting b(Sizef(1, 3), "cmd", ValueArray{Value(1)});
	EXPECT_FALSE(a == b) << "the size counts for equality";
	EXPECT_EQ(a.GetHashValue(), b.GetHashValue()) << "but not for the hash";
	// Multiplication binds tighter than ^, so this is (hash of commands * constant) ^ hash of
	// values. The size has no part in it.
	EXPECT_EQ(a.GetHashValue(), String("cmd").GetHashValue() * 0xACF34CE7 ^ a.GetValues().GetHashValue());
	EXPECT_FALSE(a == Painting(Sizef(1, 2), "cmd", ValueArray{Value(2)}));

	Drawing d(Size(1, 2), "ops", ValueArray{Value(1)});
	EXPECT_EQ(d.GetHashValue(), String("ops").GetHashValue() * 0xACF34CE7 ^ d.GetValues().GetHashValue());
	EXPECT_EQ(d.GetHashValue(), Drawing(Size(9, 9), "ops", ValueArray{Value(1)}).GetHashValue());
	// Each of these differs from d in just one respect: height, width, ops or values.
	for(const Drawing& other : {Drawing(Size(1, 3), "ops", d.GetValues()), Drawing(Size(2, 2), "ops", d.GetValues()),
	                            Drawing(Size(1, 2), "opz", d.GetValues()), Drawing(Size(1, 2), "ops", ValueArray())})
		EXPECT_FALSE(d == other);
	EXPECT_TRUE(Drawing() == Drawing());
	EXPECT_TRUE(Value(d) == Value(Drawing(Size(1, 2), "ops", ValueArray{Value(1)})));
	EXPECT_EQ(Value(d).GetHashValue(), d.GetHashValue());
}

TEST(DrawingValue, AppendKeepsValuesWithTheirOps) {
	Image red = SolidImage(1, 1, RGBA{0, 0, 255, 255});
	Image green = SolidImage(1, 1, RGBA{0, 255, 0, 255});
	DrawingDraw w1(10, 10);
	w1.DrawImage(0, 0, red);
	DrawingDraw w2(20, 20);
	w2.DrawImage(5, 5, green);
	Drawing first = w1.FinishDrawing(), second = w2.FinishDrawing();

	Drawing sum;
	sum.Append(first);
	EXPECT_EQ(sum.GetSize(), Size(10, 10)) << "a drawing without a size takes the first one's";
	sum.Append(second);
	EXPECT_EQ(sum.GetSize(), Size(10, 10));
	EXPECT_EQ(sum.GetValues().GetCount(), 2);
	EXPECT_EQ(first.GetValues().GetCount(), 1) << "the appended drawings are not changed";

	SpyDraw spy;
	spy.PlayDrawingAt(0, 0, sum);
	// Two images with two records each make 4. The test stops here on a mismatch, since front and
	// back need a non-empty list.
	ASSERT_EQ(spy.images.size(), 4u); // DoImage and the part each draws
	EXPECT_TRUE(spy.images.front().img == red);
	// Each source drawing holds one value. Green at the end shows that the second drawing's op
	// still finds its own image after the arrays are joined, not the red one.
	EXPECT_TRUE(spy.images.back().img == green);
}

TEST(DrawingValue, RatioSize) {
	Drawing d(Size(200, 100), "x", ValueArray());
	Drawing flat(Size(0, 0), "x", ValueArray());
	struct {
		const Drawing& d;
		int cx, cy;
		Size expected;
	} cases[] = {
		{d, 30, 40, Size(30, 40)}, {d, 50, 0, Size(50, 25)}, {d, 0, 50, Size(100, 50)}, {d, 0, 0, Size(200, 100)},
		{d, 3, 0, Size(3, 1)},     {flat, 50, 0, Size(0, 0)}, {flat, 0, 50, Size(0, 0)},
	};
	// A side given as 0 follows from the other: 50 wide gives 50 * 100 / 200 = 25 high, and 3 wide
	// gives 1.5, cut to 1. With both 0 the drawing's own size comes back. The flat drawing has no
	// ratio to divide by, and gives 0, 0 even for the side that was asked for.
	for(const auto& c : cases)
		EXPECT_EQ(c.d.RatioSize(c.cx, c.cy), c.expected) << c.cx << " " << c.cy;
}

TEST(DrawingValue, PageRenderHook) {
	EXPECT_EQ(GetPageRenderHook(), nullptr);
	// The lambda captures nothing, so it converts to a plain function pointer that can be compared
	// below. The test sets and reads the hook but does not call it.
	PageRenderHookFn hook = [](Value& result, const Vector<Drawing>& pages, Size, int, bool, int) {
		result = pages.GetCount();
	};
	SetPageRenderHook(hook);
	EXPECT_EQ(GetPageRenderHook(), hook);
	// The hook outlives the test, so it is cleared again; the first check above relies on none
	// being set.
	SetPageRenderHook(nullptr);
}
