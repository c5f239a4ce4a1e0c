// The widget library's once-only initialiser.
#include <Widgets/Widgets.h>

namespace Qel {

void InitWidgetLibrary()
{
	static byte done;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	static LazyMutex lock;
	Mutex::Lock __(lock);
	if(done)
		return;
	SetSkinFunction(HostPlatformSkin);
	// First in the chain, so tried last; every skin reset registers it again if missing.
	SetBuiltInLookPainter(PaintLookBuiltIn);
	RegisterLookPainter(PaintLookBuiltIn);
	RegisterImageList("CtrlImg", CtrlImg::Init());
	RegisterImageList("CtrlsImg", CtrlsImg::Init());
	RegisterTranslations(WidgetsTranslationTable);
	ErrorValueHookRef() = ValueEntryErrorPrompt;
	InstallToolTipHooks();
	AddLabelBackdrop<TabCtrl>();
	AddLabelBackdrop<ToolBar>();
	AddLabelBackdrop<MenuBar>();
	AddLabelBackdrop<StaticBarArea>();
	__atomic_store_n(&done, 1, __ATOMIC_RELEASE);
}

} // namespace Qel
