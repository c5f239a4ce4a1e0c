// The painter package's once-only initialiser.
#include <Painter/Painter.h>

namespace Qel {

void InstallPainterHooks();

void InitPainterPackage()
{
	static LazyMutex lock;
	static volatile bool done;
	if(done)
		return;
	Mutex::Lock l(lock);
	if(done)
		return;
	SetPainterHooksInstaller(InitPainterPackage);
	InstallPainterHooks();
	done = true;
}

} // namespace Qel
