// The prompt builder, its window's keys, the ready-made prompts and their button pictures.
#include <Widgets/Widgets.h>

namespace Qel {

// Builds a modal message window from a QTF text, an icon and up to three buttons, and turns the
// pressed button into a number: 1 for the first, 0 for the second, -1 for the third. The
// ready-made prompts go through Ready, which beeps, translates the labels and takes the caption
// from the application; they and the PromptDialog functions end in PromptDialogBuild. There an
// installed hook is asked first, then a call from another thread is passed to the GUI thread, and
// only after that is the window measured, laid out and run.
static PromptHookFn promptHook;

// The hook's return value becomes the prompt's result. An empty hook brings the built-in window
// back, since PromptDialogBuild tests it on each call.
void InstallPromptHook(PromptHookFn hook)
{
	promptHook = hook;
}

bool PromptDlgWnd__::ShortcutKey(dword key)
{
	if(TopWindow::ShortcutKey(key))
		return true;
	// A bare letter is tried again as Alt with that letter, so Y can press "&Yes". Clearing bit
	// 0x20 makes it upper case: 'y' is 0x79 and becomes 0x59, 'Y'.
	if((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))
		return TopWindow::ShortcutKey(K_ALT | K_VIRTUAL | (key & ~0x20));
	if(key == K_ESCAPE && escapeClicks && first)
		first->ClickVisually();
	return false;
}

int PromptDialogBuild(const Function<void(const String&)>& link, const char *title,
                      const Image& icon, const char *qtf, bool roles, const char *b1,
                      const char *b2, const char *b3, int cx, const Image& im1, const Image& im2,
                      const Image& im3)
{
	// The hook runs on the asking thread, because this test comes before the hand-over below.
	if(promptHook)
		return promptHook(link, title, icon, qtf, roles, b1, b2, b3, cx, im1, im2, im3);
	// Another thread's prompt lives wholly on the GUI thread: its ctrls are made, run and
	// destroyed there, so that no window message of theirs waits for a thread that waits
	// for the GUI lock.
	if(!IsMainThread()) {
		int result = 0;
		CallOnGuiThread([&] {
			result = PromptDialogBuild(link, title, icon, qtf, roles, b1, b2, b3, cx, im1, im2, im3);
		});
		return result;
	}
	int fh = GetStdFontSize().cy;
	GuiLock __;
	PromptDlgWnd__ dlg;
	RichTextCtrl qtfCtrl;
	ImageCtrl iconCtrl;
	Button button[3];
	qtfCtrl.WhenLink = link;
	String body = "[g ";
	body += qtf ? qtf : "";
	// Under the screen zoom the text is in pixels, so its measures below need no scaling.
	qtfCtrl.SetQtf(body, *RichTextZoomValue());
	iconCtrl.SetImage(icon);
	iconCtrl.SetTransparent();
	iconCtrl.SetWantsFocus(false);

	// A null text means that the slot has no button. Result codes and pictures go by slot, not by
	// place on the screen.
	const char *texts[3] = { b1, b2, b3 };
	const Image *images[3] = { &im1, &im2, &im3 };
	int n = 0;
	int bh = LayoutZoomY(24);
	int bw = LayoutZoomX(72);
	// All buttons share the width of the widest label, measured without its access-key mark.
	for(const char *t : texts)
		if(t) {
			n++;
			String label;
			ExtractAccessKey(t, label);
			bw = std::max(bw, 2 * fh + MeasureTextUtf8(label, StdFont()).cx);
		}
	Size isz = iconCtrl.StandardSize();
	int iw = isz.cx, ih = isz.cy;
	int64 ccx = cx;
	// With cx 0 the text's natural width decides. For fh 16, an icon 32 wide and a text of 300
	// this gives 300 + 32 + 48 = 380, from which tw below gets its 300 back.
	if(!ccx) {
		int nat = qtfCtrl.GetText().GetWidth();
		ccx = (nat ? nat : 350) + 2 * fh + (iw ? fh + iw : 0);
	}
	// Room for n buttons with a gap at each side: three of 72 with fh 16 need 216 + 64 = 280. The
	// upper limit comes second and so wins over this minimum.
	ccx = std::max<int64>(ccx, (int64)n * bw + (int64)(n + 1) * fh);
	ccx = std::min<int64>(ccx, LayoutZoomX(520));
	int contentWidth = (int)ccx;
	dlg.escapeClicks = n == 1 && roles;
	int tw = std::max(contentWidth - 2 * fh - (iw ? iw + fh : 0), 1);
	// The height is capped here; a longer text has to scroll inside its control.
	int th = std::min(qtfCtrl.GetText().GetHeight(Zoom(1, 1), tw), LayoutZoomY(400));
	int sb = GetScrollBarSize();
	// The extra fh + sb goes to the text control, so that a scroll bar does not take width from
	// the tw the height was measured at.
	int W = contentWidth + fh + sb;
	int H = std::max(ih, th) + fh * 48 / 10;
	dlg.PlaceRect(Rect(0, 0, W, H));
	iconCtrl.AnchorLeft(fh, iw).AnchorTop(fh, ih);
	// A text lower than the icon is centred against it: ih 48 and th 20 put it 14 below the top
	// margin.
	qtfCtrl.AnchorRight(fh, tw + fh + sb).AnchorTop(fh + (std::max(ih, th) - th) / 2, th);
	dlg << iconCtrl << qtfCtrl;
	Button *last = nullptr;
	for(int i = 0; i < 3; i++)
		if(texts[i])
			last = &button[i];
	if(roles) {
		button[0].MakeOk();
		// A lone button keeps its OK role; Escape reaches it through escapeClicks instead.
		if(last && last != &button[0])
			last->MakeCancel();
	}
	static const int codes[3] = { 1, 0, -1 };
	for(int i = 0; i < 3; i++)
		button[i].SetAction(dlg.MakeBreakAction(codes[i]));
	// Closing the window counts as the third button if there is one, otherwise as 0, even when OK
	// is the only button.
	int closeCode = b3 ? -1 : 0;
	dlg.WhenClose() = [&dlg, closeCode] { dlg.EndModal(closeCode); };
	dlg.first = &button[0];
	int step = bw + fh / 2;
	// Centres the row: W 400, bw 72 and step 80 with two buttons start at (400 - 152) / 2 = 124,
	// leaving 124 on the right too.
	int x = (W - bw - (b2 ? step : 0) - (b3 ? step : 0)) / 2;
	static const int normal[3] = { 0, 1, 2 }, reversed[3] = { 1, 2, 0 };
	const int *order = ReversedButtonOrder() ? reversed : normal;
	for(int k = 0; k < 3; k++) {
		int i = order[k];
		if(!texts[i])
			continue;
		Button& b = button[i];
		b.AnchorLeft(x, bw).AnchorBottom(fh * 8 / 10, bh);
		b.AssignLabel(texts[i]);
		if(!images[i]->IsEmpty())
			b.UseImage(*images[i]);
		dlg << b;
		x += step;
	}
	dlg.SetCaption(title ? title : "");
	dlg.OpenOverActive();
	// If another window wants to be topmost, the prompt must be as well, or it could open hidden
	// behind it while blocking input.
	for(Ctrl *q : TopCtrlsExceptPopups())
		if(q != &dlg && !q->IsPopup())
			if(TopWindow *t = dynamic_cast<TopWindow *>(q); t && t->WantsTopMost()) {
				dlg.ApplyTopMost(true);
				break;
			}
	int result = dlg.RunModal(true);
	dlg.CloseNativeWindow();
	return result;
}

int PromptDialogWithLink(const Function<void(const String&)>& link, const char *title,
                         const Image& icon, const char *qtf, bool roles, const char *b1,
                         const char *b2, const char *b3, int cx)
{
	return PromptDialogBuild(link, title, icon, qtf, roles, b1, b2, b3, cx, Image(), Image(), Image());
}

static void OpenLink(const String& url)
{
	OpenInBrowser(url);
}

int PromptDialog(const char *title, const Image& icon, const char *qtf, bool roles,
                 const char *b1, const char *b2, const char *b3, int cx)
{
	return PromptDialogWithLink(OpenLink, title, icon, qtf, roles, b1, b2, b3, cx);
}

int PromptDialogWithRoles(const char *title, const Image& icon, const char *qtf,
                          const char *b1, const char *b2, const char *b3, int cx)
{
	return PromptDialog(title, icon, qtf, true, b1, b2, b3, cx);
}

// The pictures of the prompt buttons: empty unless a skin gives them.
template <int N> static Image PromptImageDefault() { return Image(); }

// The number in PromptImageDefault makes each setting a type of its own, so each picture is stored
// apart. A new picture needs an unused number.
Image PromptYesImage()                    { return SkinSetting<Image, PromptImageDefault<0>>::Get(); }
void  SetPromptYesImage(const Image& img) { SkinSetting<Image, PromptImageDefault<0>>::Set(img); }
Image PromptNoImage()                     { return SkinSetting<Image, PromptImageDefault<1>>::Get(); }
void  SetPromptNoImage(const Image& img)  { SkinSetting<Image, PromptImageDefault<1>>::Set(img); }
Image PromptAbortImage()                  { return SkinSetting<Image, PromptImageDefault<2>>::Get(); }
void  SetPromptAbortImage(const Image& img) { SkinSetting<Image, PromptImageDefault<2>>::Set(img); }
Image PromptRetryImage()                  { return SkinSetting<Image, PromptImageDefault<3>>::Get(); }
void  SetPromptRetryImage(const Image& img) { SkinSetting<Image, PromptImageDefault<3>>::Set(img); }

// One ready-made prompt: its sound, icon, buttons with their pictures, and roles.
static int Ready(void (*beep)(), const char *icon, const char *qtf, bool roles,
                 const char *b1, const char *b2 = nullptr, const char *b3 = nullptr,
                 const Image& im1 = Image(), const Image& im2 = Image(), bool viaDialog = false)
{
	beep();
	// Null must stay null, as it tells PromptDialogBuild to leave the button out.
	auto tr = [](const char *t) { return t ? TranslateText(t) : nullptr; };
	String title = GetAppCaption();
	// This route carries no pictures: im1 and im2 are dropped.
	if(viaDialog)
		return PromptDialog(title, CtrlImg::Get(icon), qtf, roles, tr(b1), tr(b2), tr(b3), 0);
	return PromptDialogBuild(OpenLink, title, CtrlImg::Get(icon), qtf, roles, tr(b1), tr(b2),
	                         tr(b3), 0, im1, im2, Image());
}

int PromptInformation(const char *qtf)
{
	return Ready(BeepInformation, "information", qtf, true, "OK", nullptr, nullptr, Image(), Image(), true);
}

int PromptExclamation(const char *qtf)
{
	return Ready(BeepExclamation, "exclamation", qtf, true, "OK", nullptr, nullptr, Image(), Image(), true);
}

int PromptExclamationPlain(const String& text)
{
	// PromptExclamation reads its argument as markup, so plain text has to be converted first.
	return PromptExclamation(PlainToQtf(text));
}

int PromptError(const char *qtf)
{
	return Ready(BeepError, "error", qtf, true, "OK", nullptr, nullptr, Image(), Image(), true);
}

int PromptOKCancel(const char *qtf)
{
	return Ready(BeepQuestion, "question", qtf, true, "OK", "Cancel", nullptr, Image(), Image(), true);
}

int PromptErrorOKCancel(const char *qtf)
{
	return Ready(BeepError, "error", qtf, true, "OK", "Cancel", nullptr, Image(), Image(), true);
}

// Without roles neither button is made the OK or Cancel button. Yes gives 1 and No gives 0.
int PromptYesNo(const char *qtf)
{
	return Ready(BeepQuestion, "question", qtf, false, "&Yes", "&No", nullptr, PromptYesImage(), PromptNoImage());
}

int PromptErrorYesNo(const char *qtf)
{
	return Ready(BeepError, "error", qtf, false, "&Yes", "&No", nullptr, PromptYesImage(), PromptNoImage());
}

// Yes gives 1, No 0 and Cancel -1, so test for 1 rather than for nonzero.
int PromptYesNoCancel(const char *qtf)
{
	return Ready(BeepQuestion, "question", qtf, true, "&Yes", "&No", "Cancel", PromptYesImage(), PromptNoImage());
}

int PromptErrorYesNoCancel(const char *qtf)
{
	return Ready(BeepError, "error", qtf, true, "&Yes", "&No", "Cancel", PromptYesImage(), PromptNoImage());
}

// Abort is the first button and gives 1; Retry gives 0.
int PromptAbortRetry(const char *qtf)
{
	return Ready(BeepExclamation, "exclamation", qtf, false, "&Abort", "&Retry", nullptr, PromptAbortImage(), PromptRetryImage());
}

int PromptErrorAbortRetry(const char *qtf)
{
	return Ready(BeepError, "error", qtf, false, "&Abort", "&Retry", nullptr, PromptAbortImage(), PromptRetryImage());
}

int PromptRetryCancel(const char *qtf)
{
	return Ready(BeepExclamation, "exclamation", qtf, true, "&Retry", "Cancel", nullptr, PromptRetryImage());
}

int PromptErrorRetryCancel(const char *qtf)
{
	return Ready(BeepError, "error", qtf, true, "&Retry", "Cancel", nullptr, PromptRetryImage());
}

// Ignore gives -1 and has no picture, since Ready passes an empty third image.
int PromptAbortRetryIgnore(const char *qtf)
{
	return Ready(BeepExclamation, "exclamation", qtf, false, "&Abort", "&Retry", "&Ignore", PromptAbortImage(), PromptRetryImage());
}

int PromptErrorAbortRetryIgnore(const char *qtf)
{
	return Ready(BeepError, "error", qtf, false, "&Abort", "&Retry", "&Ignore", PromptAbortImage(), PromptRetryImage());
}

// Save gives 1, Don't Save 0 and Cancel -1; closing the window also gives -1.
int PromptSaveDontSaveCancel(const char *qtf)
{
	return Ready(BeepQuestion, "question", qtf, true, "&Save", "&Don't Save", "Cancel", CtrlImg::save(), PromptNoImage());
}

} // namespace Qel
