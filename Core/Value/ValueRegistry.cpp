// The registry of Value types and the registration of the standard ones.
#include <Core/Core.h>

namespace Qel {

namespace {

// A type's place in types is also its place in factories, so both must grow together.
struct FactoryMap {
	HashIndex<int>       types;
	Vector<ValueFactory> factories;
};

FactoryMap& Factories() {
	// Built on first use, so registrations from other static initialisers work in whatever order
	// those run.
	static FactoryMap map;
	return map;
}

// Names and numbers, position for position, in registration order.
Vector<String>& Names() {
	static Vector<String> names;
	return names;
}

Vector<int>& Numbers() {
	static Vector<int> numbers;
	return numbers;
}

template <class T>
Value::Void *Make() { return new T; }

} // namespace

// A second call for a number keeps the old factory but adds its name: FindValueTypeNo then finds
// both names, FindValueTypeName only the first.
void RegisterValueType(int type, ValueFactory factory, const char *name) {
	FactoryMap& m = Factories();
	if(m.types.Find(type) < 0) {
		m.types.Add(type);
		m.factories.Add(factory);
	}
	RegisterValueTypeName(type, name);
}

void RegisterValueTypeName(int type, const char *name) {
	// A null name still takes a place, so that Names and Numbers stay aligned.
	Names().Add(name ? name : "");
	Numbers().Add(type);
}

int FindValueTypeNo(const char *name) {
	const Vector<String>& names = Names();
	for(int i = 0; i < names.GetCount(); i++)
		if(names[i] == name)
			return Numbers()[i];
	return INT_NULL;
}

String FindValueTypeName(int type) {
	const Vector<int>& numbers = Numbers();
	for(int i = 0; i < numbers.GetCount(); i++)
		if(numbers[i] == type)
			return Names()[i];
	return String();
}

ValueFactory FindValueFactory(int type) {
	FactoryMap& m = Factories();
	int i = m.types.Find(type);
	// A type registered by name alone has no entry here and gives null.
	return i >= 0 ? m.factories[i] : nullptr;
}

void RegisterStdValueTypes() {
	static bool done;
	static LazyMutex lock;
	// Pairs with the release store at the end: a thread that sees done set also sees the filled
	// tables, without locking.
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	// Another thread may have finished while this one waited; registering again would append the
	// names twice.
	if(done)
		return;
	RegisterValueType(WSTRING_V, Make<RichValueRep<WString>>, "WString");
	RegisterValueType(COMPLEX_V, Make<RichValueRep<Complex>>, "Complex");
	RegisterValueType(VALUEARRAY_V, Make<ValueArray::Data>, "ValueArray");
	RegisterValueType(VALUEMAP_V, Make<ValueMap::Data>, "ValueMap");
	static const struct { int type; const char *name; } names[] = {
		{STRING_V, "String"}, {INT_V, "int"}, {DOUBLE_V, "double"}, {VOID_V, "void"},
		{DATE_V, "Date"}, {TIME_V, "Time"}, {INT64_V, "int64"}, {BOOL_V, "bool"},
		{ERROR_V, "error"},
	};
	for(auto& n : names)
		RegisterValueTypeName(n.type, n.name);
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

// Value::Serialize makes the same call, so a Value loaded by an earlier static initialiser finds
// its types too.
static struct sRegisterStdValueTypes {
	sRegisterStdValueTypes() { RegisterStdValueTypes(); }
} sRegisterStdValueTypes;

} // namespace Qel
