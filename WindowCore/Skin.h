// Skin application with the re-layout of every window, the layout zoom measured on the
// standard font, the window-system settings as skinnable values, the UHD, dark-mode and
// button switches and the application caption.
#pragma once

namespace Qel {

void SetSkinFunction(void (*skin)());
void (*GetSkinFunction())();
void SetSkin(void (*skin)());
void ApplySkin();

// Design pixels scaled by the sample text's size in the standard font against the
// reference size; never below 1:1 unless set explicitly.
void   ComputeLayoutZoom();
int    LayoutZoomX(int v);
int    LayoutZoomY(int v);
double LayoutZoomXReal(double x);
Size   LayoutZoomSize(int cx, int cy);
Size   LayoutZoomSizeOf(Size sz);
void   SetLayoutZoom(Size measured, Size reference);
void   NoLayoutZoom();
void   GetLayoutZoom(Size& measured, Size& reference);
void   RefreshRichTextZoom();
char  *LayoutZoomText();

// A length zoomed vertically (as LayoutZoomY) and paired with a value or a kind code, both cut
// to 16 bits. The kind form takes the code from the table 0, 2, 1, 3, 2, 1, 3, 1, 2, 3.
struct LayoutZoomPair {
	int16_t first;
	int16_t second;
};
LayoutZoomPair LayoutZoomPairOf(int value, int length);
LayoutZoomPair LayoutZoomPairs(int kind_index, int length);

void SetUhdAllowed(bool b);
bool IsUhdAllowed();
void SetDarkModeAllowed(bool b);
bool DarkModeAllowed();
void SetButtonStyleFlag(bool b);
bool GetButtonStyleFlag();

int  GuiEffectsLevel();
void SetGuiEffectsLevel(int v);
bool DragFullWindows();
void SetDragFullWindows(bool b);
int  PopupAnimationKind();
void SetPopupAnimationKind(int v);
bool ToolTipsEnabled();
void SetToolTipsEnabled(bool b);
int  ToolTipDelay();
void SetToolTipDelay(int ms);
bool DropShadows();
void SetDropShadows(bool b);
bool AccessKeysOnAlt();
void SetAccessKeysOnAlt(bool b);
bool RespectManualAccessKeys();
void SetRespectManualAccessKeys(bool b);
int  DragDistance();
void SetDragDistance(int px);
int  DoubleClickTime();
void SetDoubleClickTime(int ms);
int  WheelScrollLines();
void SetWheelScrollLines(int n);

void   SetAppCaption(const String& caption);
String GetAppCaption();

} // namespace Qel
