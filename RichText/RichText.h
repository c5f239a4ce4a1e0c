// Rich text: what users of it include. Formats, embedded objects and their kinds, the
// unpacked paragraph with its packed form, the container of paragraphs and tables, the
// table model, styles, the document and its QTF markup.
#pragma once

#include <WindowCore/WindowCore.h>
#include <Painter/Painter.h>

#include <cmath>
#include <memory>

#include "Model/Format.h"
#include "Model/Object.h"
#include "Model/ImageObject.h"
#include "Model/Para.h"
#include "Model/Style.h"
#include "Model/Txt.h"
#include "Model/Table.h"
#include "Model/FormatInfo.h"
#include "Layout/ParaLines.h"
#include "Layout/LayoutContext.h"
#include "Layout/Caret.h"
#include "Document/Document.h"
#include "Qtf/Qtf.h"
#include "Paint/CellFrame.h"

namespace Qel {

// Registers the object kinds of rich text; runs once, from every unit that includes this.
namespace {
struct RichTextInit__ {
	RichTextInit__() {
		RegisterCoreObjectTypes();
		RegisterImageObjectTypes();
	}
} richTextInit__;
} // namespace

} // namespace Qel
