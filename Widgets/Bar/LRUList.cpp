// Recent entries offered as numbered menu items, and the stored form of a string list.
#include <Widgets/Widgets.h>

namespace Qel {

// Puts text first and drops its older copy, so adding an entry again moves it instead of doubling
// it. With limit 3, adding c to a, b, c gives c, a, b, and adding d then gives d, c, a. A limit of
// zero or less leaves the list empty.
void LruListAdd(Vector<String>& list, const String& text, int limit)
{
	for(int i = 0; i < list.GetCount(); i++)
		if(list[i] == text) {
			list.Remove(i);
			break;
		}
	list.Insert(0, text);
	if(limit < list.GetCount())
		list.Trim(std::max(limit, 0));
}

void SerializeStringVector(Stream& s, Vector<String>& v)
{
	int n = v.GetCount();
	s.SerializeCount(n);
	if(s.IsLoading()) {
		if(n < 0) {
			s.SetLoadError();
			return;
		}
		v.Clear();
		// A damaged count must not reserve huge memory; longer lists still grow as strings load.
		v.Reserve(std::min(n, 21845));
		for(int i = 0; i < n && !s.IsError(); i++)
			s.SerializeString(v.Add());
	}
	else
		for(String& x : v)
			s.SerializeString(x);
}

void LRUList::AddRecent(const String& text)
{
	LruListAdd(entries, text, limit);
}

void LRUList::RemoveRecent(const String& text)
{
	for(int i = 0; i < entries.GetCount(); i++)
		if(entries[i] == text) {
			entries.Remove(i);
			return;
		}
}

void LRUList::SelectEntry(const Function<void(const String&)>& select, const String& entry)
{
	if(select)
		select(entry);
}

void LRUList::FillMenu(Bar& bar, const Function<void(const String&)>& select)
{
	if(!bar.IsMenuBar() || entries.IsEmpty())
		return;
	bar.AddSeparator();
	for(int i = 0; i < entries.GetCount(); i++) {
		// Marks run 1 to 9, then letters: index 8 gives 9, index 9 gives A.
		char mark = char(i < 9 ? '1' + i : 'A' + i - 9);
		// A copy, because the menu item may run after entries has changed.
		String entry = entries[i];
		String text = String("&") + mark + " " + GetFileNamePart(entry);
		bar.AddItem(text, [select, entry] { SelectEntry(select, entry); });
	}
}

void LRUList::SerializeList(Stream& s)
{
	SerializeStringVector(s, entries);
}

} // namespace Qel
