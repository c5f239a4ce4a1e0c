// The file selector's stored state (versioned, every older version readable), the places
// pane and its rows, and the displays of places and of directory entries below a base folder.
#include <Widgets/Widgets.h>

namespace Qel {

static int FontCy(Font f) { return f.GetAscent() + f.GetDescent(); }

// The two values a column of several indexes shows, as a map or an array.
static Value PairPart(const Value& q, int i)
{
	// The position counts entries in order, whatever a map's keys are, and one past the end gives
	// a null Value instead of failing.
	if (q.GetType() == VALUEMAP_V) {
		ValueMap m = ValueMap::FromValue(q);
		return i < m.GetCount() ? m.GetValue(i) : Value();
	}
	if (q.GetType() == VALUEARRAY_V) {
		ValueArray a = ValueArray::FromValue(q);
		return i < a.GetCount() ? a[i] : Value();
	}
	// A plain value is taken as the name alone: index 0 gives null, so no icon is drawn, and index
	// 1 gives the value itself.
	return i == 1 ? q : Value();
}

// Both parts are centred on the row's height by themselves: in a row 20 high, an icon 16 high
// starts 2 below the top.
void DisplayPlace::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const
{
	w.FillRect(r, paper);
	Image icon = PairPart(q, 0);
	String name = PairPart(q, 1).ToString();
	Font f = StdFont();
	w.DrawImage(r.left, r.top + ((r.bottom - r.top) - icon.GetHeight()) / 2, icon);
	// Without an icon the name moves left to the 2 pixel gap: an icon 16 wide puts it at left +
	// 18, none at left + 2.
	int x = r.left + (icon.IsEmpty() ? 0 : icon.GetWidth()) + 2;
	w.DrawString(x, r.top + ((r.bottom - r.top) - FontCy(f)) / 2, name, f, ink);
}

// Counts the same 2 pixel gap as Paint, so the width asked for is the one the drawing uses; the
// height is the taller of icon and text line.
Size DisplayPlace::GetStdSize(const Value& q) const
{
	Image icon = PairPart(q, 0);
	Font f = StdFont();
	Size text = MeasureString(PairPart(q, 1).ToString(), f);
	return Size(icon.GetWidth() + 2 + text.cx, std::max(icon.GetHeight(), FontCy(f)));
}

void HomeDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const
{
	w.FillRect(r, paper);
	Image home = CtrlImg::Home();
	w.DrawImage(r.left, r.top + ((r.bottom - r.top) - home.GetHeight()) / 2, home);
	Font f = StdFont().Bold();
	// The text starts at a fixed zoomed offset, not one measured from the icon.
	w.DrawString(r.left + LayoutZoomX(20), r.top + ((r.bottom - r.top) - FontCy(f)) / 2, q.ToString(), f, ink);
}

void FileSel::SerializeState(Stream& s)
{
	// The network levels are not part of the stream, so a load drops those of the state before it.
	if (s.IsLoading()) {
		netstack.Clear();
		netnode.Clear();
	}
	// Storing writes 10; loading replaces it with the stream's number. The version tests below
	// therefore serve both directions.
	int version = 10;
	s.SerializeCount(version);
	if (s.IsLoading() && version < 0) {
		// No writer ever stored one: the stream is not a stored state.
		s.SetLoadError();
		return;
	}
	// A higher number is read with the layout of version 10.
	version = std::min(version, 10);
	if (version >= 10)
		s.SerializeString(activetype);
	else {
		// Before version 10 a number stood here. It is read and dropped to keep the following
		// fields in step, and activetype keeps its value.
		int retired = 0;
		s.SerializeCount(retired);
	}
	String d = dir.FetchValue().GetString();
	s.SerializeString(d);
	if (!s.IsError())
		dir.PutValue(d);
	// Version 0 held a single name: it replaces the first entry of fn, and further entries stay.
	if (version == 0) {
		String name;
		s.SerializeString(name);
		if (!s.IsError()) {
			if (fn.IsEmpty())
				fn.Add();
			fn[0] = name;
		}
	}
	else if (version <= 3) {
		// Read into a copy, so that a failing stream leaves fn as it was.
		Vector<String> names = fn;
		SerializeStringVector(s, names);
		if (!s.IsError())
			fn = std::move(names);
	}
	else {
		// From version 4 on the names are no longer kept, but their list still has its place:
		// stored empty, read and dropped.
		Vector<String> retired;
		SerializeStringVector(s, retired);
	}
	if (version >= 2) {
		// A window never opened has no normal rectangle yet: its placed one stands for it,
		// and an empty one read back keeps the window's size.
		Rect placed = PlacedRect();
		Rect normal = GetNormalRect();
		if (s.IsStoring() && (normal.right <= normal.left || normal.bottom <= normal.top))
			SetNormalRect(placed);
		StreamPlacement(s, false);
		Size sz = PlacedRect().GetSize();
		if (s.IsLoading() && (sz.cx <= 0 || sz.cy <= 0))
			PlaceRect(placed);
		list.SerializeSettings(s);
	}
	// RunModal takes this position from the list after a run and gives it back at the next one.
	if (version >= 3)
		s.SerializeRaw(&lastsbpos, 4);
	if (version >= 4) {
		Vector<String> recent = lru;
		SerializeStringVector(s, recent);
		if (!s.IsError())
			lru = std::move(recent);
	}
	if (version >= 5)
		sortby.StreamValue(s);
	if (version >= 9)
		splitter.StreamValue(s);
	else if (version >= 6) {
		// Versions 6 to 8 also hold a splitter here; a temporary one takes its data, and the one
		// on screen keeps its position.
		Splitter retired;
		retired.StreamValue(s);
	}
	// The fields follow their order in the stream, not that of the version numbers: the splitter
	// of version 9 comes before this field of version 7. Moving a step would make stored states
	// unreadable.
	if (version >= 7)
		hidden.StreamValue(s);
	if (version >= 8)
		hiddenfiles.StreamValue(s);
}

// Stores the path as given. Cell 3 holds the section, by which RefreshSystemPlaces finds the rows
// it has to replace. A row out of range appends: with 5 rows, both -1 and 6 become 5.
void FileSel::AddPlaceRaw(const String& path, const Image& image, const String& name,
                          const char *section, int row)
{
	if (path.IsEmpty())
		return;
	if (row < 0 || row > places.RowCount())
		row = places.RowCount();
	places.InsertRow(row);
	places.StoreCell(row, 0, path);
	places.StoreCell(row, 1, image);
	places.StoreCell(row, 2, name);
	places.StoreCell(row, 3, String(section));
	int imageCy = image.IsEmpty() ? 0 : image.GetHeight();
	// Two pixels above and below the taller of icon and text: 16 and 13 give max(20, 17) = 20.
	places.SetRowHeight(row, std::max(imageCy + 4, FontCy(StdFont()) + 4));
	SyncSplitter();
	SyncSplitterPos();
}

void FileSel::AddPlace(const String& path, const Image& image, const String& name,
                       const char *section, int row)
{
	if (path.IsEmpty())
		return;
	AddPlaceRaw(NormalizePathFromCurrent(path), AdaptImageToUHD(image), name, section, row);
}

void FileSel::AddPlaceNamed(const String& path, const String& name, const char *section, int row)
{
	if (path.IsEmpty())
		return;
	// Made a full path before the icon is looked up, so that the icon belongs to the same entry as
	// the stored path.
	String p = NormalizePathFromCurrent(path);
	AddPlace(p, DirEntryIcon(p), name, section, row);
}

void FileSel::AddPlaceTitled(const String& path, const char *section, int row)
{
	AddPlaceNamed(path, GetFileTitle(path), section, row);
}

void FileSel::AddPlaceSeparator()
{
	places.AddSeparatorRow();
	SyncSplitter();
	SyncSplitterPos();
}

void FileSel::ClearPlaces()
{
	places.RemoveAllRows();
	SyncSplitter();
}

void FileSel::AddStandardPlaces()
{
	struct Folder { const char *name; String (*path)(); };
	static const Folder folders[] = {
		{"Home", GetHomeDirectory},
		{"Desktop", GetDesktopFolder},
		{"Music", GetMusicFolder},
		{"Pictures", GetPicturesFolder},
		{"Videos", GetVideoFolder},
		{"Documents", GetDocumentsFolder},
		{"Downloads", GetDownloadsFolder},
	};
	// A folder the system does not report comes back as an empty path, which AddPlaceNamed drops
	// without adding a row.
	for (const Folder& f : folders)
		AddPlaceNamed(f.path(), TranslateText(f.name), "PLACES:FOLDER");
	AddPlaceSeparator();
	AddSystemPlaces();
	AddPlaceSeparator();
	// Added raw, so that the lone backslash is stored as it stands; AddPlace would normalize it
	// against the current directory.
	AddPlaceRaw("\\", CtrlImg::Network(), TranslateText("Network"), "PLACES:NETWORK", -1);
}

} // namespace Qel
