// The package's once-only initialiser: the value kinds of the drawing layer.
#include <Draw/Draw.h>

namespace Qel {

void RegisterColorValueType();
void RegisterImageValueType();
void RegisterFontValueType();
void RegisterDrawValueTypes();
void RegisterAttrTextValueType();
void InitFontSystem();

void InitDrawPackage()
{
	static LazyMutex lock;
	static bool done;
	Mutex::Lock __(lock);
	if(done)
		return;
	done = true;
	RegisterColorValueType();
	RegisterImageValueType();
	RegisterFontValueType();
	RegisterDrawValueTypes();
	RegisterAttrTextValueType();
	InitFontSystem();
	RegisterDrawImg();
}

} // namespace Qel
