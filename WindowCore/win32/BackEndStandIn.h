// Stand-ins behind the final names of the Win32 side's services until they land: the back
// end's construction and input steps, the null frame, the drop target, the native child host
// and the system clipboard.
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);

IDropTarget *CreateDropTarget(Ctrl *ctrl);

// Hosts a native child window of its own.
class DHCtrl : public Ctrl {
public:
	DHCtrl();
};

void ClearClipboard();
void AppendClipboard(const char *format, const String& data);
void AppendClipboardRender(const char *format, const Value& data, ClipRenderFn render);
void RenderAllClipboardFormats();
void RenderClipboardFormat(UINT format);
void ForgetClipboardRenders();

} // namespace Qel
