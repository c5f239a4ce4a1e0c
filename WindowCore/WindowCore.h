// The window core: what users of it include. Its Win32 back end (win32/): the GUI lock and
// calls into the GUI thread, timed callbacks, the GDI drawing targets with the back buffer,
// the image target and the printer, system images and cursors, key states, the system
// clipboard and its formats, and the look-painter chain.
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
#undef GetClipboardFormatName

#include "win32/CtrlStandIn.h"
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
