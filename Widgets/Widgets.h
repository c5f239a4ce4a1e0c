// The widget library: what users of it include. Looks and their painting, the skinnable
// values of the widgets, the built-in image lists, frames and the shared drawing helpers.
#pragma once

#include <WindowCore/WindowCore.h>
#include <Painter/Painter.h>
#include <RichText/RichText.h>

#include <functional>

#include "Images/CtrlImg.h"
#include "Look/SkinSetting.h"
#include "Look/Look.h"
#include "Look/SkinState.h"
#include "Frame/Frames.h"
#include "Frame/FrameCtrl.h"
#include "Loop/LocalLoop.h"
#include "Loop/RectTracker.h"
#include "Label/Label.h"
#include "Button/Button.h"
#include "Static/Static.h"
#include "Option/Option.h"
#include "Option/ButtonOption.h"
#include "Spin/SpinButtons.h"
#include "Skin/SkinImage.h"
#include "Skin/SkinButton.h"
#include "Skin/Win32Theme.h"
#include "Skin/Skins.h"
#include "Splitter/Splitter.h"
#include "Tab/TabCtrl.h"
#include "Scroll/ScrollBar.h"
#include "Scroll/ScrollBars.h"
#include "Header/Header.h"
#include "Bar/Bar.h"
#include "Bar/BarCtrl.h"
#include "Edit/EditField.h"
#include "Edit/EditValue.h"
#include "Edit/FlatSpin.h"
#include "Menu/MenuBar.h"
#include "Popup/DisplayPopup.h"
#include "Popup/PopupAnimation.h"
#include "MultiButton/MultiButton.h"
#include "DateTime/DateTime.h"
#include "Prompt/Prompt.h"
#include "Table/ParallelSort.h"
#include "Table/ArrayCtrl.h"
#include "Util/KeyedCtrlSet.h"
#include "Util/CtrlUtil.h"
#include "ColumnList/ColumnList.h"
#include "Table/PopUpTable.h"
#include "Table/ArrayOption.h"
#include "DropList/DropList.h"
#include "Print/Print.h"
#include "RichTextView/RichTextView.h"
#include "Tip/ToolTip.h"
#include "Status/StatusBar.h"
#include "Progress/Progress.h"
#include "ToolBar/ToolBar.h"
#include "FileSel/NetNode.h"
#include "FileSel/FileIcons.h"
#include "FileSel/FileList.h"
#include "FileSel/LazyIcons.h"
#include "FileSel/FileSel.h"
#include "FileSel/FileSelButton.h"

namespace Qel {

// Once per process, from every unit that includes this: the skin of the host platform, the
// built-in look painter, the image lists and the translations.
void InitWidgetLibrary();

extern const TranslationEntry WidgetsTranslationTable[];

namespace {
struct WidgetsInit__ {
	WidgetsInit__() { InitWidgetLibrary(); }
} widgetsInit__;
} // namespace

} // namespace Qel
