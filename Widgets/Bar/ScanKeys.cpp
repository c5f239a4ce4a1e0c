// The key scanner: a bar that records each item's keys and action, so that a builder's
// accelerators work while its menu is closed.
#include <Widgets/Widgets.h>

namespace Qel {

Bar::Item& Bar::ScanKeys::KeyItem::SetAccelKey(dword key)
{
	if(key)
		keys.Add(key);
	return *this;
}

Bar::Item& Bar::ScanKeys::AddCallbackItem(const Function<void()>& action)
{
	KeyItem& item = keyItems.Add();
	item.action = action;
	return item;
}

// Five levels deep at most: a builder that opens itself as its own sub-menu ends there.
Bar::Item& Bar::ScanKeys::AddSubMenuItem(const BarBuilder& builder)
{
	if(depth >= 5)
		return VoidItem();
	depth++;
	if(builder)
		builder(*this);
	depth--;
	return keyItems.IsEmpty() ? (Item&)spareItem : (Item&)keyItems.Top();
}

void Bar::ScanKeys::AddKeyOnly(dword key, const Function<void()>& action)
{
	if(!key)
		return;
	KeyItem& item = keyItems.Add();
	item.action = action;
	item.keys.Add(key);
}

bool Bar::ScanKeys::RunKey(dword key)
{
	for(const KeyItem& item : keyItems) {
		if(!item.enabled)
			continue;
		for(dword k : item.keys)
			if(k == key) {
				Function<void()> action = item.action; // the action may refill the bar
				if(action)
					action();
				return true;
			}
	}
	return false;
}

bool Bar::DispatchKey(const BarBuilder& builder, dword key)
{
	ScanKeys scan;
	if(!builder)
		return false;
	builder(scan);
	return scan.RunKey(key);
}

} // namespace Qel
