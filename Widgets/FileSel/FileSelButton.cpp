// The selector's button: the field's path in, the chosen path out.
#include <Widgets/Widgets.h>

namespace Qel {

// Runs the selector from a button framed on an edit field. A push reads the path from the button's
// parent, seeds the dialog with it, runs it modally and, on OK, writes the result back before the
// field's action and OnSelected run.
FileSelButton::FileSelButton(int mode, const char *title)
	: buttonTitle(title ? title : ""), buttonMode(mode)
{
	button.SetWantsFocus(false);
	button.SetFrameWidth(0);
	CtrlImg::Init();
	button.UseImage(CtrlImg::ImageAt(CtrlImg::I_right_arrow));
	button.SetAction([this] { OnPush(); });
}

void FileSelButton::Detach()
{
	if(Ctrl *parent = button.GetParent())
		parent->RemoveFrameObject(button);
}

void FileSelButton::OnPush()
{
	Ctrl *field = button.GetParent();
	if(!field)
		return;
	String path = field->FetchValue().GetString();
	if(buttonMode == MODE_SELECTDIR) {
		// Climbs at most four parents in search of an existing folder; what is left then is used
		// either way.
		for(int i = 0; i < 4 && !DirectoryExists(path); i++)
			path = GetFileFolder(path);
		dir.PutValue(path);
	}
	else
		SetFile(path);
	bool ok = buttonMode == MODE_OPEN ? ExecuteOpen(buttonTitle)
	        : buttonMode == MODE_SAVE ? ExecuteSaveAs(buttonTitle)
	        : ExecuteSelectDir(buttonTitle);
	if(!ok)
		return;
	field->PutValue(GetFile(0));
	field->RunAction();
	OnSelected();
}

} // namespace Qel
