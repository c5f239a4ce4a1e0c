// A Value that holds a ValueArray or a ValueMap used as the container itself, and the deep
// comparison that ignores the order of map entries.
#include <Core/Core.h>

namespace Qel {

namespace {

const Vector<Value>& EmptyValueVector() {
	static Vector<Value> empty;
	return empty;
}

} // namespace

int Value::GetCount() const {
	if(w[3] == HEAP) {
		if(w[2] == VALUEARRAY_V)
			return ((const ValueArray::Data *)ptr)->data.GetCount();
		if(w[2] == VALUEMAP_V)
			return ((const ValueMap::Data *)ptr)->value.GetCount();
	}
	return 0;
}

const Vector<Value>& Value::GetItems() const {
	if(w[3] == HEAP) {
		if(w[2] == VALUEARRAY_V)
			return ((const ValueArray::Data *)ptr)->data;
		if(w[2] == VALUEMAP_V)
			return ((const ValueMap::Data *)ptr)->value.Get();
	}
	return EmptyValueVector();
}

const Value& Value::GetItem(int i) const {
	const Vector<Value>& v = GetItems();
	return (unsigned)i < (unsigned)v.GetCount() ? v[i] : StdErrorValue();
}

const Value& Value::MapGet(const Value& key) const {
	if(w[3] == HEAP && w[2] == VALUEMAP_V && !IsNull()) {
		const ValueMap::Data *d = (const ValueMap::Data *)ptr;
		int i = d->Find(key);
		if(i >= 0)
			return d->value[i];
	}
	return StdErrorValue();
}

const Value& Value::MapGetText(const char *key) const { return MapGet(String(key ? key : "")); }

// The representation of a container of type D, private to this Value: a Null Value becomes
// an empty one, a shared one is copied first.
template <class D>
D *Value::PrivateData(int type, const char *target) {
	if(IsNull() && !(w[3] == HEAP && w[2] == (dword)type)) {
		*this = Value(new D, type);
		return (D *)ptr;
	}
	if(w[3] != HEAP || w[2] != (dword)type)
		throw ValueTypeError("Invalid value conversion: " + GetTypeName() + " -> " + target, *this, type);
	if(ptr->GetRefCount() != 1) {
		D *d;
		if constexpr(std::is_same_v<D, ValueMap::Data>)
			d = ValueMap::Copy(*(const D *)ptr);
		else {
			d = new D;
			d->data = ((const D *)ptr)->data;
		}
		ptr->Release();
		ptr = d;
	}
	return (D *)ptr;
}

Value& Value::At(int i) {
	if(i < 0)
		Panic("Negative index into a Value");
	if(w[3] == HEAP && w[2] == VALUEMAP_V && !IsNull()) {
		// The keys grow with the values (void keys), so that every entry keeps both.
		ValueMap::Data *d = PrivateData<ValueMap::Data>(VALUEMAP_V, "ValueMap");
		d->Index();
		while(d->key.GetCount() <= i)
			d->key.Add(Value());
		return d->value.At(i);
	}
	return PrivateData<ValueArray::Data>(VALUEARRAY_V, "ValueArray")->data.At(i);
}

void Value::Add(const Value& v) {
	Value x = v; // v may be an element of this array
	PrivateData<ValueArray::Data>(VALUEARRAY_V, "ValueArray")->data.Add(std::move(x));
}

Value& Value::GetAdd(const Value& key) {
	if(w[3] == HEAP && w[2] == VALUEARRAY_V)
		*this = ValueMap::FromValueArray(ValueArray::FromValue(*this));
	Value k = key;
	return PrivateData<ValueMap::Data>(VALUEMAP_V, "ValueMap")->GetAdd(k);
}

bool IsSame(const Value& a, const Value& b) {
	int ta = a.GetType();
	int tb = b.GetType();
	if(ta == VALUEMAP_V && tb == VALUEMAP_V)
		return ValueMap::FromValue(a).IsSameUnordered(ValueMap::FromValue(b));
	if(ta == VALUEARRAY_V && tb == VALUEARRAY_V) {
		int n = a.GetCount();
		if(n != b.GetCount())
			return false;
		for(int i = 0; i < n; i++)
			if(!IsSame(a.GetItem(i), b.GetItem(i)))
				return false;
		return true;
	}
	return a.IsEqual(b);
}

} // namespace Qel
