// The converters of texts, maps of values, joined columns and formats, and the shared
// instances without a range.
#include <Core/Core.h>
#include "ConvertScan.h"

namespace Qel {

namespace {

Value TooLong(int maxlen) {
	return ErrorValue(FormatOne(TranslateText("Please enter no more than %d characters."), maxlen));
}

} // namespace

// A String is measured in bytes, a WString in 16-bit units; any other kind is refused.
Value ConvertString::Scan(const Value& text) const {
	if(text.IsError())
		return text;
	int type = text.GetType();
	if(type == STRING_V) {
		String s = text.GetString();
		if(trimleft)
			s = Qel::TrimLeft(s);
		if(trimright)
			s = Qel::TrimRight(s);
		if(s.IsEmpty())
			return notnull ? NotNullError() : Value(String());
		return s.GetLength() <= maxlen ? Value(s) : TooLong(maxlen);
	}
	if(type == WSTRING_V) {
		WString s = text.GetWString();
		if(trimleft)
			s = TrimLeftW(s);
		if(trimright)
			s = TrimRightW(s);
		if(s.IsEmpty() && notnull)
			return NotNullError();
		return s.GetLength() <= maxlen ? Value::FromWString(s) : TooLong(maxlen);
	}
	return TooLong(maxlen);
}

Value MapConvert::Format(const Value& v) const {
	int i = keys.Find(v);
	return i >= 0 ? values[i] : defaultval;
}

void MapConvert::AppendPairs(const HashMap<Value, Value>& map) {
	for(int i = 0; i < map.GetCount(); i++)
		Add(map.GetKey(i), map[i]);
}

void MapConvert::AppendPairs(const ValueMap& map) {
	for(int i = 0; i < map.GetCount(); i++)
		Add(map.GetKey(i), map.GetValue(i));
}

void MapConvert::AppendPairs(const HashMap<int, String>& map) {
	for(int i = 0; i < map.GetCount(); i++)
		Add(map.GetKey(i), map[i]);
}

Value ErrorConvertClass::Scan(const Value&) const { return StdErrorValue(); }

JoinConvert& JoinConvert::Add(const char *text) {
	Item& m = items.Add();
	m.pos = -1;
	m.cv = nullptr;
	m.text = text;
	return *this;
}

JoinConvert& JoinConvert::Add(int pos, const Convert& cv) {
	Item& m = items.Add();
	m.pos = pos;
	m.cv = &cv;
	return *this;
}

int JoinConvert::NextColumn() const {
	for(int i = items.GetCount() - 1; i >= 0; i--)
		if(items[i].pos >= 0)
			return items[i].pos + 1;
	return 0;
}

namespace {

// The elements of an array or map Value; any other Value is an element of its own.
Vector<Value> Elements(const Value& v) {
	int t = v.GetType();
	if(t == VALUEARRAY_V || t == VALUEMAP_V)
		return Vector<Value>(v.GetItems());
	Vector<Value> r;
	if(!v.IsNull())
		r.Add(v);
	return r;
}

} // namespace

// A position past the elements shows an empty text.
Value JoinConvert::Format(const Value& v) const {
	Vector<Value> e = Elements(v);
	StringBuffer r;
	for(const Item& m : items)
		if(m.pos < 0)
			r.Cat(m.text);
		else if(m.pos < e.GetCount())
			r.Cat(StdFormatText(m.cv->Format(e[m.pos])));
	return String(r);
}

Value FormatConvert::Format(const Value& v) const {
	int t = v.GetType();
	if(t == VALUEARRAY_V || t == VALUEMAP_V)
		return FormatList(pattern, v.GetItems());
	Vector<Value> args;
	args.Add(v);
	return FormatList(pattern, args);
}

const Convert& GetNoConvert() {
	static NoConvertClass cv;
	return cv;
}

const Convert& GetErrorConvert() {
	static ErrorConvertClass cv;
	return cv;
}

const Convert& GetStringConvert() {
	static ConvertString cv;
	return cv;
}

const Convert& GetStringConvertNotNull() {
	static ConvertString cv(INT_MAX, true);
	return cv;
}

} // namespace Qel
