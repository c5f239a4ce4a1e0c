// Drawing and Painting: the two recorded-graphics values. A Drawing is an op stream that any
// drawing target replays at any size; a Painting is a command stream of the vector painter.
// Both are plain copyable Values (types 49 and 48) with binary forms.
#pragma once

namespace Qel {

enum { PAINTING_V = 48, DRAWING_V = 49 };

class Drawing;
class Painting;
template <> struct ValueTypeOf<Drawing>  { enum { number = DRAWING_V, tag = 0 }; };
template <> struct ValueTypeOf<Painting> { enum { number = PAINTING_V, tag = 0 }; };

class Drawing : public Moveable<Drawing> {
public:
	Drawing() = default;
	Drawing(Size size, const String& data, const ValueArray& val) : size(size), data(data), val(val) {}
	Drawing(const Value& v); // Null: the empty drawing; another kind throws ValueTypeError

	Size              GetSize() const   { return size; }
	void              SetSize(Size sz)  { size = sz; }
	const String&     GetData() const   { return data; }
	const ValueArray& GetValues() const { return val; }
	bool              IsEmpty() const   { return data.IsEmpty(); }
	bool              IsNullInstance() const { return data.IsEmpty(); }

	// Keeps the size of this drawing unless it has none; the values follow the ops.
	void Append(const Drawing& other);
	// The size scaled to cx or cy (whichever is not 0) with the aspect kept.
	Size RatioSize(int cx, int cy) const;

	void   Serialize(Stream& s);
	dword  GetHashValue() const;
	String ToString() const; // "drawing (cx, cy)"
	bool   operator==(const Drawing& b) const;
	bool   operator!=(const Drawing& b) const { return !(*this == b); }

	operator Value() const;

private:
	Size       size = Size(INT_NULL, INT_NULL);
	String     data;
	ValueArray val;
};

inline bool IsNull(const Drawing& w) { return w.IsNullInstance(); }

class Painting : public Moveable<Painting> {
public:
	Painting() = default;
	Painting(Sizef size, const String& cmd, const ValueArray& data) : cmd(cmd), data(data), size(size) {}
	Painting(const Value& v); // Null: the empty painting; another kind throws ValueTypeError

	Sizef             GetSize() const     { return size; }
	void              SetSize(Sizef sz)   { size = sz; }
	const String&     GetCommands() const { return cmd; }
	const ValueArray& GetValues() const   { return data; }
	bool              IsEmpty() const     { return cmd.IsEmpty(); }
	bool              IsNullInstance() const { return cmd.IsEmpty(); }

	void   Serialize(Stream& s);
	dword  GetHashValue() const;
	String ToString() const; // "painting (cx, cy)"
	bool   operator==(const Painting& b) const;
	bool   operator!=(const Painting& b) const { return !(*this == b); }

	operator Value() const;

private:
	String     cmd;
	ValueArray data;
	Sizef      size = Sizef(DOUBLE_NULL, DOUBLE_NULL);
};

inline bool IsNull(const Painting& p) { return p.IsNullInstance(); }

inline bool   ValueRepIsNull(const Drawing& w)    { return w.IsNullInstance(); }
inline dword  ValueRepHash(const Drawing& w)      { return w.GetHashValue(); }
inline String ValueRepAsString(const Drawing& w)  { return w.ToString(); }
inline bool   ValueRepIsNull(const Painting& p)   { return p.IsNullInstance(); }
inline dword  ValueRepHash(const Painting& p)     { return p.GetHashValue(); }
inline String ValueRepAsString(const Painting& p) { return p.ToString(); }
// XML and JSON: the binary form as "data".
inline void   ValueRepXmlize(Drawing& w, XmlMapper& m)    { XmlizeBySerialize(m, w); }
inline void   ValueRepJsonize(Drawing& w, JsonMapper& m)  { JsonizeBySerialize(m, w); }
inline void   ValueRepXmlize(Painting& p, XmlMapper& m)   { XmlizeBySerialize(m, p); }
inline void   ValueRepJsonize(Painting& p, JsonMapper& m) { JsonizeBySerialize(m, p); }

// The handler of paginated documents: it fills the result from the page drawings; the three
// trailing arguments belong to whoever installs it.
typedef void (*PageRenderHookFn)(Value& result, const Vector<Drawing>& pages, Size pageSize, int a, bool flag, int b);

void             SetPageRenderHook(PageRenderHookFn handler);
PageRenderHookFn GetPageRenderHook();

} // namespace Qel
