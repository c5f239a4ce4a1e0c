// The window core: what users of it include. Ctrl with its tree, geometry, painting and
// input dispatch, TopWindow, the clipboard and drag-and-drop data, the skin and layout zoom,
// and its Win32 back end (win32/): the window system's start and stop, the event loops,
// native windows and screen queries.
#pragma once

#include <Draw/Draw.h>
#include <plugin/png/PNG.h>

#include <windows.h>
#include <shellapi.h>
// Win32 names of framework functions and methods; the framework's own are meant.
#undef DrawText
#undef GetCharWidth
#undef GetDateFormat
#undef LoadString

#include "DisplayStandIn.h"
#include "Ctrl.h"
#include "Clip.h"
#include "TopWindow.h"
#include "Dispatch.h"
#include "Skin.h"
#include "CtrlCoreImg.h"
#include "win32/BackEndStandIn.h"
#include "win32/SystemDrawStandIn.h"
#include "win32/WindowSystem.h"
#include "win32/TopFrameDraw.h"

namespace Qel {

namespace {
struct WindowCoreInit__ {
	WindowCoreInit__() { InitWindowCore(); }
} windowCoreInit__;
} // namespace

} // namespace Qel
