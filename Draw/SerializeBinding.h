// XML and JSON forms of types that have only a binary one: the stored envelope of the binary
// form as lowercase hexadecimal text, the attribute or member "data".
#pragma once

namespace Qel {

// Storing writes "data"; loading reads it (absent: empty) and keeps the object as it was when
// the text is not a stored object, and then answers false. A LoadingError that escapes
// becomes the mapper's error.
bool XmlizeBinaryForm(XmlMapper& m, Function<void (Stream&)> serialize);
bool JsonizeBinaryForm(JsonMapper& m, Function<void (Stream&)> serialize);

template <class T> void XmlizeBySerialize(XmlMapper& m, T& x) {
	XmlizeBinaryForm(m, [&](Stream& s) { x.Serialize(s); });
}

template <class T> void JsonizeBySerialize(JsonMapper& m, T& x) {
	JsonizeBinaryForm(m, [&](Stream& s) { x.Serialize(s); });
}

} // namespace Qel
