// Uuid as a Value, its XML and JSON forms, and the generator of fresh identifiers.
#include <Core/Core.h>

namespace Qel {

void Uuid::Xmlize(XmlMapper& m) {
	if(m.IsStoring())
		m.Node().SetAttr("value", ToString());
	else
		*this = Parse(m.Node().GetAttr("value"));
}

// Loading a value that is not text raises the conversion's ValueTypeError.
void Uuid::Jsonize(JsonMapper& m) {
	if(m.IsStoring())
		m.Set(ToString());
	else
		*this = Parse(m.Get().GetString());
}

dword ValueRepHash(const Uuid& u) {
	const dword K = 0xACF34CE7;
	return (u.a * K ^ u.b) * K ^ (u.c * K ^ u.d);
}

Value UuidValueGenClass::Get() {
	Uuid u;
	u.Generate();
	return u.ToString();
}

ValueGen& UuidValueGen() {
	static UuidValueGenClass gen;
	return gen;
}

void RegisterUuidValueType() {
	static bool done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	if(done)
		return;
	RegisterValueType(UUID_V, [] { return (Value::Void *)new RichValueRep<Uuid>; }, "Uuid");
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

} // namespace Qel
