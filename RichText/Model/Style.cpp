// Style lookup with its fallback.
#include <RichText/RichText.h>

namespace Qel {

const RichStyle& FallbackStyle() {
	static RichStyle style;
	return style;
}

const RichStyle& GetStyle(const RichStyleMap& styles, const Uuid& id) {
	int i = styles.Find(id);
	// A missing id yields the one shared fallback object, so callers need no check.
	return i >= 0 ? styles[i] : FallbackStyle();
}

int FindStyleByName(const RichStyleMap& styles, const String& name) {
	for(int i = 0; i < styles.GetCount(); i++)
		if(styles[i].name == name)
			return i;
	return -1;
}

} // namespace Qel
