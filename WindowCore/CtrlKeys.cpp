// Keys: the dispatch from the window to the focus ctrl and its parents, shortcuts offered to
// the whole window, key names, the access-key underline state, system-wide hot keys and the
// keyboard timing.
#include "CtrlInternal.h"

namespace Qel {

namespace {

struct KeyName {
	dword       key;
	const char *name;
};

// The entry with key 0 ends the table and stops the search in KeyCodeText. The codes carry no
// modifiers, as those are written out separately.
const KeyName sKeyNames[] = {
	{0x10041, "key\vA"}, {0x10042, "key\vB"}, {0x10043, "key\vC"}, {0x10044, "key\vD"},
	{0x10045, "key\vE"}, {0x10046, "key\vF"}, {0x10047, "key\vG"}, {0x10048, "key\vH"},
	{0x10049, "key\vI"}, {0x1004A, "key\vJ"}, {0x1004B, "key\vK"}, {0x1004C, "key\vL"},
	{0x1004D, "key\vM"}, {0x1004E, "key\vN"}, {0x1004F, "key\vO"}, {0x10050, "key\vP"},
	{0x10051, "key\vQ"}, {0x10052, "key\vR"}, {0x10053, "key\vS"}, {0x10054, "key\vT"},
	{0x10055, "key\vU"}, {0x10056, "key\vV"}, {0x10057, "key\vW"}, {0x10058, "key\vX"},
	{0x10059, "key\vY"}, {0x1005A, "key\vZ"},
	{0x10030, "key\v0"}, {0x10031, "key\v1"}, {0x10032, "key\v2"}, {0x10033, "key\v3"},
	{0x10034, "key\v4"}, {0x10035, "key\v5"}, {0x10036, "key\v6"}, {0x10037, "key\v7"},
	{0x10038, "key\v8"}, {0x10039, "key\v9"},
	{0x10070, "key\vF1"}, {0x10071, "key\vF2"}, {0x10072, "key\vF3"}, {0x10073, "key\vF4"},
	{0x10074, "key\vF5"}, {0x10075, "key\vF6"}, {0x10076, "key\vF7"}, {0x10077, "key\vF8"},
	{0x10078, "key\vF9"}, {0x10079, "key\vF10"}, {0x1007A, "key\vF11"}, {0x1007B, "key\vF12"},
	{9, "key\vTab"}, {32, "key\vSpace"}, {13, "key\vEnter"}, {0x10008, "key\vBackspace"},
	{0x10014, "key\vCaps Lock"}, {0x1001B, "key\vEsc"}, {0x10021, "key\vPage Up"},
	{0x10022, "key\vPage Down"}, {0x10023, "key\vEnd"}, {0x10024, "key\vHome"},
	{0x10025, "key\vLeft"}, {0x10026, "key\vUp"}, {0x10027, "key\vRight"}, {0x10028, "key\vDown"},
	{0x1002D, "key\vInsert"}, {0x1002E, "key\vDelete"}, {0x10003, "key\vBreak"},
	{0x1006A, "key\vNum[*]"}, {0x1006B, "key\vNum[+]"}, {0x1006D, "key\vNum[-]"},
	{0x1006F, "key\vNum[/]"}, {0x10012, "key\vAlt"}, {0x10010, "key\vShift"}, {0x10011, "key\vCtrl"},
	{0x100BB, "key\v[+]"}, {0x100BD, "key\v[-]"}, {0x100BC, "key\v[,]"}, {0x100BE, "key\v[.]"},
	{0x100BA, "key\v[;]"}, {0x100BF, "key\v[/]"}, {0x100C0, "key\v[`]"}, {0x100DB, "key\v[[]"},
	{0x100DC, "key\v[\\]"}, {0x100DD, "key\v[]]"}, {0x100DE, "key\v[']"},
	{0x40000001, "key\v[double-click]"},
	{0, nullptr},
};

// Set before each shortcut search and cleared by the innermost ctrl that finds a taker, so the
// parents returning true above it do not log again.
bool sShortcutLogPending;

} // namespace

String KeyCodeText(dword key)
{
	if(key == 0)
		return String();
	String s;
	if(key & K_KEYUP)
		s += TranslateText("UP ");
	if(key & K_CTRL)
		s += TranslateText("Ctrl+");
	if(key & K_ALT)
		s += TranslateText("Alt+");
	if(key & K_SHIFT)
		s += TranslateText("Shift+");
	dword code = key & ~dword(0x1E0000);
	// Plain characters stand for themselves. Space, Tab and Enter lie below 0x21 and so reach the
	// table.
	if(code >= 0x21 && code <= 0xFFFF) {
		wchar c = wchar(code);
		return s + Utf16ToUtf8(&c, 1);
	}
	// 0x10065 gives "Num 5".
	if(code >= 0x10060 && code <= 0x10069)
		return s + Sprintf("Num %d", int(code - 0x10060));
	for(const KeyName *k = sKeyNames; k->key; k++)
		if(k->key == code)
			return s + TranslateText(k->name);
	return s + Sprintf("%04x", (unsigned)code);
}

// The character the log shows for a typed key: never the character itself, since it may be
// part of a password.
static String CharLogLine(dword key)
{
	(void)key;
	return "  CHAR";
}

// The order is fixed: the skipped key-up, the key hooks, the focus ctrl and its parents, and last
// the shortcuts of the whole window. The first taker ends the dispatch. Without a focus ctrl only
// the hooks see the key.
bool DispatchKey(dword key, int count)
{
	GuiLock __;
	if(AccessKeysOnAlt())
		if(Ctrl *t = GetActiveTopCtrl())
			SetAccessKeysShown(t, GetKeyState(VK_MENU) & 0x8000);
	// Reported as handled before the hooks run, so nobody sees this key-up.
	if((key & K_KEYUP) && GetSkipNextKeyUp()) {
		SetSkipNextKeyUp(false);
		return true;
	}
	if(CallKeyHooks(GetFocusCtrl(), key, count))
		return true;
	dword converted = key;
	// Only typed characters are converted, and only when the default charset is not UTF-8. The
	// bits above the low 16 are kept. Ctrls that want Unicode keys still get the original key.
	if(!(key & K_VIRTUAL) && (key & 0xFFFF) >= 32 && (key & 0xFFFF) != 127 && GetDefaultCharset() != CHARSET_UTF8)
		converted = (key & ~dword(0xFFFF)) | dword(UnicodeToByte(key & 0xFFFF, GetDefaultCharset(), 0x1F) & 0xFF);
	Ctrl *focus = GetFocusCtrl();
	if(!focus)
		return false;
	if(IsUserLog()) {
		if(key > 0xFFFF)
			UserLog(String(key & K_KEYUP ? "  KEYUP " : "KEY ") + KeyCodeText(key & ~K_KEYUP));
		else
			UserLog(CharLogLine(key));
	}
	PteHandle<Ctrl> f(focus);
	for(PteHandle<Ctrl> q(focus); q; q = q->GetParent()) {
		// A disabled ctrl is passed over, but its parents are still asked.
		if(!q->IsEnabled())
			continue;
		if(q->KeyInput(q->IsUnicodeKeys() ? key : converted, count)) {
			if(IsUserLog())
				UserLog("  -> " + DescribeCtrl(q));
			// Records the ctrl that had the focus when the key came, not the parent that took it.
			// The handle yields null if the handler destroyed that ctrl.
			SetLastEventCtrl(f);
			return true;
		}
	}
	// A KeyInput handler may have destroyed the focus ctrl without taking the key, and then there
	// is no top ctrl to ask.
	if(!f)
		return false;
	sShortcutLogPending = true;
	if(f->TopCtrl()->ShortcutKey(key)) {
		SetLastEventCtrl(f);
		return true;
	}
	return false;
}

// Searches depth first in child order and stops at the first taker. This implementation takes no
// key itself; it returns true only when a child does.
bool Ctrl::ShortcutKey(dword key)
{
	GuiLock __;
	if(!enabled || !IsShownDeep())
		return false;
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		if(q->enabled && q->visible && q->IsWindowOpen() && q->ShortcutKey(key)) {
			if(IsUserLog() && sShortcutLogPending)
				UserLog("  HOT-> " + CtrlDebugNameOrNull(q));
			sShortcutLogPending = false;
			return true;
		}
		// The handler may have moved q to another parent, whose children the loop would then walk.
		if(q->parent != this)
			break;
	}
	return false;
}

// Access keys.

void RefreshAccessKeys(Ctrl *ctrl)
{
	GuiLock __;
	if(ctrl->UsedAccessKeys())
		ctrl->Invalidate();
	for(Ctrl *q = ctrl->FirstChild(); q; q = q->NextSibling())
		RefreshAccessKeys(q);
}

void SetAccessKeysShown(Ctrl *ctrl, bool shown)
{
	GuiLock __;
	// DispatchKey calls this for each key, so an unchanged state must return before the whole tree
	// is walked and repainted.
	if(!ctrl || !AccessKeysOnAlt() || ctrl->AreAccessKeysShown() == shown)
		return;
	ctrl->SetAccessKeysShownFlag(shown);
	RefreshAccessKeys(ctrl);
}

// Hot keys: ids index the table; a free slot is reused.

static Vector<Function<void()>>& HotKeys()
{
	static Vector<Function<void()>> list;
	return list;
}

// Runs parallel to HotKeys: both grow together, and the id is the index in both.
static Vector<bool>& HotKeyUsed()
{
	static Vector<bool> list;
	return list;
}

// Takes the lowest free id: with 0 to 2 in use and 1 released, the next registration gets 1. The
// lists never shrink, so the other ids stay valid.
int RegisterHotKeyCallback(dword key, const Function<void()>& callback)
{
	GuiLock __;
	Vector<bool>& used = HotKeyUsed();
	int id = 0;
	while(id < used.GetCount() && used[id])
		id++;
	if(id == used.GetCount()) {
		used.Add(false);
		HotKeys().Add();
	}
	used[id] = true;
	HotKeys()[id] = callback;
	UINT mod = (key & K_CTRL ? MOD_CONTROL : 0) | (key & K_SHIFT ? MOD_SHIFT : 0) | (key & K_ALT ? MOD_ALT : 0);
	// With a null window, the system posts the hot key message to the queue of the calling thread,
	// so that thread must also be the one to unregister it.
	return RegisterHotKey(nullptr, id, mod, key & 0xFFFF) ? id : -1;
}

void UnregisterHotKeyCallback(int id)
{
	GuiLock __;
	if(id < 0 || id >= HotKeyUsed().GetCount() || !HotKeyUsed()[id])
		return;
	UnregisterHotKey(nullptr, id);
	HotKeys()[id] = Function<void()>();
	HotKeyUsed()[id] = false;
}

// The callback is copied under the lock and called after this lock is released, so it may
// unregister its own hot key while it runs.
bool CallHotKey(int id)
{
	Function<void()> f;
	{
		GuiLock __;
		if(id < 0 || id >= HotKeyUsed().GetCount() || !HotKeyUsed()[id])
			return false;
		f = HotKeys()[id];
	}
	f();
	return true;
}

void UnregisterAllHotKeys()
{
	GuiLock __;
	for(int i = 0; i < HotKeyUsed().GetCount(); i++)
		UnregisterHotKeyCallback(i);
}

bool IsAltNumpadKey(int vk)
{
	return vk == 12 || (vk >= 32 && vk <= 40) || vk == 45 || vk == 46 || (vk >= 96 && vk <= 105) || vk >= 144;
}

int KeyboardDelayMs()
{
	GuiLock __;
	int v = 0;
	SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &v, 0);
	// The setting runs from 0 to 3, which gives 250 to 812 ms. If the call fails, v stays 0 and
	// the result is 250.
	return v * 750 / 4 + 250;
}

int KeyboardRepeatMs()
{
	GuiLock __;
	DWORD v = 0;
	SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &v, 0);
	// The setting runs from 0 to 31, which gives 500 down to 30 ms. Adding 2 keeps the divisor
	// above zero when the call fails and v stays 0.
	return 1000 / (int(v) + 2);
}

} // namespace Qel
