// The window core: what users of it include. Ctrl with its tree, geometry, painting and
// input dispatch, TopWindow, the clipboard and drag-and-drop data, the skin and layout zoom;
// and its Win32 back end (win32/): the GUI lock and calls into the GUI thread, timed
// callbacks, the GDI drawing targets with the back buffer, the image target and the printer,
// system images and cursors, key states, the look-painter chain, the window system's start
// and stop, the event loops, native windows and screen queries.
#pragma once

#include <Draw/Draw.h>
#include <plugin/png/PNG.h>

#include <windows.h>
#include <shellapi.h>
#include <ole2.h>

#include <exception>
// Win32 names of framework functions and methods; the framework's own are meant.
#undef DrawText
#undef GetCharWidth
#undef GetDateFormat
#undef LoadString
#undef GetClipboardFormatName

#include "win32/Init.h"
#include "win32/GuiLock.h"
#include "win32/TimedCall.h"
#include "win32/KeyState.h"
#include "win32/WindowInput.h"
#include "win32/SystemDraw.h"
#include "win32/BackDraw.h"
#include "win32/ImageDraw.h"
#include "win32/SystemImage.h"
#include "win32/Clipboard.h"
#include "win32/PrintDraw.h"
#include "win32/LookChain.h"
#include "Images/CtrlCoreImg.h"

#include "Ctrl.h"
#include "Clip.h"
#include "TopWindow.h"
#include "Dispatch.h"
#include "Skin.h"
#include "win32/BackEndCtrl.h"
#include "win32/DragDrop.h"
#include "win32/DHCtrl.h"
#include "win32/TopWindowWin32.h"
#include "win32/WindowSystem.h"
#include "win32/TopFrameDraw.h"
