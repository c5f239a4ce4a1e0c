// The jsonize mapping: one operation per type binds its members to a Value tree of the JSON
// shape, loading when the mapper reads a source and storing otherwise.
#pragma once

namespace Qel {

class JsonMapper : NoCopy {
public:
	JsonMapper() {}                                   // storing
	explicit JsonMapper(const Value& source) : source(&source) {} // loading

	bool IsLoading() const                  { return source; }
	bool IsStoring() const                  { return !source; }
	// The value being read (loading).
	const Value& Get() const                { return *source; }
	// The value stored by an elementary operation (storing).
	void Set(const Value& v)                { target = v; }
	// Adds a member to the object being built.
	void Set(const char *key, const Value& v);
	// The object when members were stored, else the stored value.
	Value GetResult() const;

	// Binds var to the member key, by var's jsonize operation.
	template <class T> JsonMapper& operator()(const char *key, T& var);
	JsonMapper& MemberString(const char *key, String& v)  { return (*this)(key, v); }
	JsonMapper& MemberInt(const char *key, int& v)        { return (*this)(key, v); }
	JsonMapper& MemberInt64(const char *key, int64& v)    { return (*this)(key, v); }
	JsonMapper& MemberDouble(const char *key, double& v)  { return (*this)(key, v); }

private:
	const Value  *source = nullptr;
	One<ValueMap> map;
	Value         target;
};

void JsonizeDouble(JsonMapper& m, double& v);
void JsonizeInt(JsonMapper& m, int& v);
void JsonizeByte(JsonMapper& m, byte& v);
void JsonizeInt16(JsonMapper& m, short& v);
void JsonizeBool(JsonMapper& m, bool& v);
void JsonizeInt64(JsonMapper& m, int64& v);
void JsonizeString(JsonMapper& m, String& v);
void JsonizeWString(JsonMapper& m, WString& v);
void JsonizeDate(JsonMapper& m, Date& v);
void JsonizeTime(JsonMapper& m, Time& v);

// The jsonize operation of a type: its member, or the elementary one.
template <class T> void Jsonize(JsonMapper& m, T& x) { x.Jsonize(m); }
inline void Jsonize(JsonMapper& m, double& v)  { JsonizeDouble(m, v); }
inline void Jsonize(JsonMapper& m, int& v)     { JsonizeInt(m, v); }
inline void Jsonize(JsonMapper& m, byte& v)    { JsonizeByte(m, v); }
inline void Jsonize(JsonMapper& m, short& v)   { JsonizeInt16(m, v); }
inline void Jsonize(JsonMapper& m, bool& v)    { JsonizeBool(m, v); }
inline void Jsonize(JsonMapper& m, int64& v)   { JsonizeInt64(m, v); }
inline void Jsonize(JsonMapper& m, String& v)  { JsonizeString(m, v); }
inline void Jsonize(JsonMapper& m, WString& v) { JsonizeWString(m, v); }
inline void Jsonize(JsonMapper& m, Date& v)    { JsonizeDate(m, v); }
inline void Jsonize(JsonMapper& m, Time& v)    { JsonizeTime(m, v); }

// An absent, void or error member leaves var as it is.
template <class T>
JsonMapper& JsonMapper::operator()(const char *key, T& var) {
	if(source) {
		const Value& v = source->MapGetText(key);
		if(!v.IsVoid() && !v.IsError()) {
			JsonMapper sub(v);
			Jsonize(sub, var);
		}
		return *this;
	}
	JsonMapper sub;
	Jsonize(sub, var);
	Set(key, sub.GetResult());
	return *this;
}

} // namespace Qel
