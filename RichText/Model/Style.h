// Named paragraph styles, a document's map of them, and the fallback for missing keys.
#pragma once

namespace Qel {

struct RichStyle : Moveable<RichStyle> {
	RichParaFormat format;
	String         name;
	Uuid           next;  // the style meant for the following paragraph
};

typedef HashMap<Uuid, RichStyle> RichStyleMap;

// The style stored under id, or the fallback style (default format, no name).
const RichStyle& GetStyle(const RichStyleMap& styles, const Uuid& id);
const RichStyle& FallbackStyle();
int              FindStyleByName(const RichStyleMap& styles, const String& name);

} // namespace Qel
