// The XML form of Values: the envelope with the registered type name, and the element lists
// of ValueArray and ValueMap.
#include <Core/Core.h>
#include <Core/Value/MappingDepth.h>

namespace Qel {

// Maps a Value to an XML element, whose "type" attribute names the registered type and selects the
// way its content is read back. Types without a registered name travel as serialized text. Arrays
// and maps write each element through Value::Xmlize again, so nesting recurses and is bounded by
// XML_MAX_DEPTH.
void Value::Xmlize(XmlMapper& m) {
	RegisterStdValueTypes();
	ValueMappingDepth<XmlError> depth(XML_MAX_DEPTH);
	XmlTreeNode& node = m.Node();
	if(m.IsStoring()) {
		// An error Value is stored as a null int, so it loads as that and not as an error.
		if(IsError()) {
			Value null = INT_NULL;
			null.Xmlize(m);
			return;
		}
		int type = GetType();
		String name = FindValueTypeName(type);
		if(name.IsEmpty()) {
			node.SetAttr("type", "serialized_binary");
			String hex = StoreValueAsString(*this);
			XmlizeString(m, hex);
			return;
		}
		node.SetAttr("type", name);
		if(type == STRING_V) {
			String s = GetString();
			XmlizeString(m, s);
		}
		else if(w[3] == HEAP)
			ptr->Xmlize(m);
		else if(const ValueSmallOps *ops = GetOps())
			ops->Xmlize(b, m);
		return;
	}
	String type = node.GetAttr("type");
	// An element without a type attribute loads as a void Value.
	if(type.IsEmpty()) {
		*this = Value();
		return;
	}
	// A payload that does not load leaves the Value as it was.
	if(type == "serialized_binary") {
		String hex;
		XmlizeString(m, hex);
		if(!LoadValueFromString(*this, hex))
			throw XmlError("xmlize serialized_binary Error");
		return;
	}
	int t = FindValueTypeNo(type);
	if(Qel::IsNull(t))
		throw XmlError("invalid Value type");
	*this = Value();
	// The Value is already void at this point, so a load that throws further down leaves it void.
	if(t == STRING_V) {
		String s;
		XmlizeString(m, s);
		*this = s;
		return;
	}
	// VOID_V uses slot 3 of the table; other types use their own number.
	int tag = t == VOID_V ? 3 : t;
	if(tag < 255 && ValueSmallOpsTable[tag]) {
		Value v;
		v.q[0] = v.q[1] = 0;
		// The tag belongs in the second byte of the last dword: tag 3 gives 0x300. The payload was
		// zeroed above, before the type's mapping fills it.
		v.w[3] = (dword)tag << 8;
		ValueSmallOpsTable[tag]->Xmlize(v.b, m);
		*this = v;
		return;
	}
	ValueFactory factory = FindValueFactory(t);
	if(!factory)
		throw XmlError("invalid Value type");
	Value v(factory(), t); // released if the load throws
	v.ptr->Xmlize(m);
	*this = std::move(v);
}

void ValueRepXmlize(WString& s, XmlMapper& m) { XmlizeWString(m, s); }

namespace {

void StoreItems(XmlMapper& m, const Vector<Value>& items, const HashIndex<Value> *keys = nullptr) {
	for(int i = 0; i < items.GetCount(); i++)
		if(!keys || i >= keys->GetCount() || !keys->IsUnlinked(i)) {
			// Works on a copy, because Xmlize is not const and serves both directions.
			Value x = items[i];
			XmlMapper c = m.On(m.Node().Add("item"));
			x.Xmlize(c);
		}
}

void LoadItems(XmlMapper& m, Vector<Value>& items) {
	items.Clear();
	XmlTreeNode& node = m.Node();
	// Children with other tags are passed over, so the same loop reads the items of a map past its
	// keys.
	for(int i = 0; i < node.GetCount(); i++)
		if(node[i].IsTag("item")) {
			XmlMapper c = m.At(i);
			items.Add().Xmlize(c);
		}
}

void XmlizeArray(XmlMapper& m, Vector<Value>& items) {
	if(m.IsStoring())
		StoreItems(m, items);
	else
		LoadItems(m, items);
}

// The keys, unlinked ones left out together with their values, then the values.
void XmlizeMap(XmlMapper& m, HashIndex<Value>& keys, ValueArray& values) {
	XmlTreeNode& node = m.Node();
	if(m.IsStoring()) {
		for(int i = 0; i < keys.GetCount(); i++)
			if(!keys.IsUnlinked(i)) {
				Value k = keys[i];
				XmlMapper c = m.On(node.Add("key"));
				k.Xmlize(c);
			}
		StoreItems(m, values.Get(), &keys);
		return;
	}
	Vector<Value> k;
	// Stops at the first child that is not a key, so all keys must stand before the items.
	for(int i = 0; i < node.GetCount() && node[i].IsTag("key"); i++) {
		XmlMapper c = m.At(i);
		k.Add().Xmlize(c);
	}
	Vector<Value> v;
	LoadItems(m, v);
	// Keys and items are paired by position, so unequal counts cannot be matched up. The targets
	// are replaced only after this test.
	if(k.GetCount() != v.GetCount())
		throw XmlError("ValueMap keys and items differ in count");
	keys = HashIndex<Value>(std::move(k));
	values = ValueArray(std::move(v));
}

} // namespace

void ValueArray::Data::Xmlize(XmlMapper& m) { XmlizeArray(m, data); }

void ValueArray::Xmlize(XmlMapper& m) {
	if(m.IsStoring()) {
		StoreItems(m, Get());
		return;
	}
	// Loaded aside, so an exception leaves the array as it was.
	Vector<Value> items;
	LoadItems(m, items);
	*this = ValueArray(std::move(items));
}

void ValueMap::Data::Xmlize(XmlMapper& m) {
	Index();
	XmlizeMap(m, key, value);
}

void ValueMap::Xmlize(XmlMapper& m) {
	if(m.IsStoring()) {
		data->Index();
		XmlizeMap(m, data->key, data->value); // storing changes nothing
		return;
	}
	Data *d = NewData();
	// Owns the new data during the load, so an exception releases it and leaves this map
	// untouched.
	ValueMap fresh(d);
	d->Release(); // fresh holds it
	XmlizeMap(m, d->key, d->value);
	*this = std::move(fresh);
}

} // namespace Qel
