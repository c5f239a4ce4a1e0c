/*
 * Carries a binary serialization through XML and JSON as hexadecimal text. Both entry points share
 * StoreHex and LoadHex, and differ in how they reach "data" and in the error type they throw.
 */
#include <Draw/Draw.h>

namespace Qel {

namespace {

String StoreHex(const Function<void (Stream&)>& serialize)
{
	String data = StoreToString(serialize);
	return HexEncode(data.Begin(), data.GetLength(), INT_MAX, 0);
}

// False when the text is no stored object; the caller's object is then as it was.
bool LoadHex(const Function<void (Stream&)>& serialize, const String& hex)
{
	if(LoadFromString(serialize, HexDecode(hex)))
		return true;
	// The XmlizeBySerialize and JsonizeBySerialize templates ignore the returned bool, so for
	// their callers this log line is the sign of a failed load.
	GetStdLog() << "The stored binary form in \"data\" did not load; the value is kept\n";
	return false;
}

} // namespace

bool XmlizeBinaryForm(XmlMapper& m, Function<void (Stream&)> serialize)
{
	if(m.IsStoring()) {
		m.Node().SetAttr("data", StoreHex(serialize));
		return true;
	}
	try {
		return LoadHex(serialize, m.Node().GetAttr("data"));
	}
	catch(LoadingError) {
		throw XmlError("xmlize by serialize error");
	}
}

bool JsonizeBinaryForm(JsonMapper& m, Function<void (Stream&)> serialize)
{
	String hex;
	if(m.IsStoring()) {
		hex = StoreHex(serialize);
		m("data", hex);
		return true;
	}
	// Read before the try block, so an error of the mapper itself passes through unchanged.
	m("data", hex);
	try {
		return LoadHex(serialize, hex);
	}
	catch(LoadingError) {
		throw JsonizeError("jsonize by serialize error");
	}
}

} // namespace Qel
