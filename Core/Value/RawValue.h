// Raw values: any copyable type held in a Value without a registered type number. The type
// number is 0x8000000 plus the interned index of the type's run-time name; such values are
// never Null, not equal to anything and not stored.
#pragma once

namespace Qel {

int RawValueTypeNo(const char *typeName);

template <class T>
Value RawToValue(const T& x)
{
	return Value(new RawValueRep<T>(x), RawValueTypeNo(typeid(T).name()));
}

template <class T>
bool IsRawValue(const Value& v)
{
	return v.IsHeap() && dynamic_cast<const RawValueRep<T> *>(v.GetVoidPtr());
}

// Raises ValueTypeError when v holds another type.
template <class T>
const T& ValueToRaw(const Value& v)
{
	if(v.IsHeap())
		if(const RawValueRep<T> *r = dynamic_cast<const RawValueRep<T> *>(v.GetVoidPtr()))
			return r->Get();
	throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> " + typeid(T).name(), v,
	                     RawValueTypeNo(typeid(T).name()));
}

} // namespace Qel
