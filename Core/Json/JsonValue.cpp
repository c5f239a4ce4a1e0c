// The JSON form of Values: the object {"type", "value"} with the registered type name, and
// the arrays of ValueArray and ValueMap.
#include <Core/Core.h>
#include <Core/Value/MappingDepth.h>

namespace Qel {

namespace {

// Converts Values to a tree of JSON shape and back. Value::Jsonize wraps a payload with its type
// name when storing, and when loading picks by that name how to rebuild it. Containers come back
// to it for their elements through JsonizeToValue and JsonizeFromValue, which give each element
// its own mapper, so nested elements that are not Null carry their own type names. A load that
// fails throws JsonizeError.
bool IsText(const Value& v) {
	int type = v.GetType();
	return type == STRING_V || type == WSTRING_V;
}

// The JSON form of one Value through a fresh mapper.
Value JsonizeToValue(const Value& v) {
	JsonMapper m;
	// Jsonize serves both directions and is not const, so a const Value is stored through a copy.
	Value x = v;
	x.Jsonize(m);
	return m.GetResult();
}

void JsonizeFromValue(Value& v, const Value& source) {
	JsonMapper m(source);
	v.Jsonize(m);
}

} // namespace

void Value::Jsonize(JsonMapper& m) {
	RegisterStdValueTypes();
	ValueMappingDepth<JsonizeError> depth(JSON_MAX_DEPTH);
	if(m.IsStoring()) {
		// Null is stored bare, without its type name, so whatever type it had, it loads back as
		// the int Null.
		if(IsNull()) {
			m.Set(INT_NULL);
			return;
		}
		int type = GetType();
		String name = FindValueTypeName(type);
		ValueMap object;
		// A type without a registered name travels as serialized text under a marker name, which
		// the loader tests before looking up type names.
		if(name.IsEmpty()) {
			object.Add("type", "serialized_binary");
			object.Add("value", StoreValueAsString(*this));
		}
		else {
			JsonMapper sub;
			if(type == STRING_V) {
				String s = GetString();
				JsonizeString(sub, s);
			}
			else if(w[3] == HEAP)
				ptr->Jsonize(sub);
			else if(const ValueSmallOps *ops = GetOps())
				ops->Jsonize(b, sub);
			object.Add("type", name);
			object.Add("value", sub.GetResult());
		}
		m.Set(object);
		return;
	}
	const Value& source = m.Get();
	if(source.IsNull()) {
		*this = INT_NULL;
		return;
	}
	String type = source.MapGetText("type").GetString();
	const Value& value = source.MapGetText("value");
	// A payload that does not load leaves the Value as it was.
	if(type == "serialized_binary") {
		if(!IsText(value) || !LoadValueFromString(*this, value.GetString()))
			throw JsonizeError("serialized_binary Error");
		return;
	}
	int t = type.IsEmpty() ? (int)INT_NULL : FindValueTypeNo(type);
	if(Qel::IsNull(t))
		throw JsonizeError("invalid Value type");
	*this = Value();
	// The Value is already empty here, so a payload that fails from now on leaves it empty, not
	// with its old content.
	if(t == STRING_V) {
		if(!IsText(value))
			throw JsonizeError("serialized_binary Error");
		*this = value.GetString();
		return;
	}
	JsonMapper sub(value);
	int tag = t == VOID_V ? 3 : t;
	if(tag < 255 && ValueSmallOpsTable[tag]) {
		Value v;
		v.q[0] = v.q[1] = 0;
		// The tag goes into the second byte of w[3]: tag 3, used for VOID_V, gives 0x300. The
		// payload bytes are zero until the type's loader fills them.
		v.w[3] = (dword)tag << 8;
		ValueSmallOpsTable[tag]->Jsonize(v.b, sub);
		*this = v;
		return;
	}
	ValueFactory factory = FindValueFactory(t);
	if(!factory)
		throw JsonizeError("invalid Value type");
	Value v(factory(), t); // released if the load throws
	v.ptr->Jsonize(sub);
	*this = std::move(v);
}

void ValueRepJsonize(WString& s, JsonMapper& m) { JsonizeWString(m, s); }

namespace {

void StoreArray(JsonMapper& m, const Vector<Value>& items) {
	Vector<Value> out;
	out.Reserve(items.GetCount());
	for(const Value& x : items)
		out.Add(JsonizeToValue(x));
	m.Set(ValueArray(std::move(out)));
}

void LoadArray(JsonMapper& m, Vector<Value>& items) {
	const Value& source = m.Get();
	int n = source.GetCount();
	items.SetCountExact(n);
	for(int i = 0; i < n; i++)
		JsonizeFromValue(items[i], source.GetItem(i));
}

void JsonizeMap(JsonMapper& m, HashIndex<Value>& keys, ValueArray& values) {
	if(m.IsStoring()) {
		Vector<Value> out;
		// Only complete pairs are stored, and unlinked keys are skipped: three pairs with one
		// unlinked give two entries.
		int n = keys.GetCount() < values.GetCount() ? keys.GetCount() : values.GetCount();
		for(int i = 0; i < n; i++)
			if(!keys.IsUnlinked(i)) {
				ValueMap entry;
				entry.Add("key", JsonizeToValue(keys[i]));
				entry.Add("value", JsonizeToValue(values[i]));
				out.Add(entry);
			}
		m.Set(ValueArray(std::move(out)));
		return;
	}
	const Value& source = m.Get();
	// Key and value of an entry are added in step, so equal positions belong together; the targets
	// change only after the last entry has loaded.
	Vector<Value> k, v;
	for(int i = 0; i < source.GetCount(); i++) {
		const Value& entry = source.GetItem(i);
		JsonizeFromValue(k.Add(), entry.MapGetText("key"));
		JsonizeFromValue(v.Add(), entry.MapGetText("value"));
	}
	keys = HashIndex<Value>(std::move(k));
	values = ValueArray(std::move(v));
}

} // namespace

void ValueArray::Data::Jsonize(JsonMapper& m) {
	if(m.IsStoring())
		StoreArray(m, data);
	else
		LoadArray(m, data);
}

void ValueArray::Jsonize(JsonMapper& m) {
	if(m.IsStoring()) {
		StoreArray(m, Get());
		return;
	}
	// Loaded aside, so an element that throws leaves this array as it was.
	Vector<Value> items;
	LoadArray(m, items);
	*this = ValueArray(std::move(items));
}

void ValueMap::Data::Jsonize(JsonMapper& m) {
	Index();
	JsonizeMap(m, key, value);
}

void ValueMap::Jsonize(JsonMapper& m) {
	if(m.IsStoring()) {
		data->Index();
		JsonizeMap(m, data->key, data->value); // storing changes nothing
		return;
	}
	// A new record takes the load, so a throw leaves this map unchanged. Its first reference is
	// released only after fresh has taken one; the other order could free it while d is still
	// needed.
	Data *d = NewData();
	ValueMap fresh(d);
	d->Release(); // fresh holds it
	JsonizeMap(m, d->key, d->value);
	*this = std::move(fresh);
}

} // namespace Qel
