// A ctrl that hosts a native child window of its own over its view rectangle: an empty,
// disabled child of the top window, created when that opens and destroyed when it closes,
// kept in step with the ctrl's place and visibility. Derived hosts take its messages.
#pragma once

namespace Qel {

class DHCtrl : public Ctrl {
public:
	DHCtrl();
	~DHCtrl() override;

	HWND GetHWND() const { return hwnd; }

	void CreateNativeChild();
	void DestroyNativeChild();
	void SyncNativeChild();

	void    NativeCreated(HWND window) override;
	void    NativeDestroyed() override;
	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
	bool    PreFilterMessage(MSG *msg) override;
	void    StateChanged(int reason) override;

private:
	Rect rememberedRect = Rect(INT_MIN, INT_MIN, INT_MIN, INT_MIN); // none applied yet
	int  rememberedShown = INT_MIN;
	HWND hwnd = nullptr;
};

// After a top window painted: the hosted child windows inside repaint at once.
void UpdateNativeChildren(Ctrl *ctrl);

} // namespace Qel
