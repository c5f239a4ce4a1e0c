// The adding operations every bar offers over its abstract ones, with the gates that keep
// menu-only and tool-only items off the other kind of bar.
#include <Widgets/Widgets.h>

namespace Qel {

// Turns the many add overloads into a few virtual calls: commands end in AddCallbackItem, cascades
// in AddSubMenuItem and shortcuts in AddKeyOnly, so a concrete bar implements only those. Text,
// image, enabled state and keys are then set through the returned Item, which callers can go on
// chaining. Additions meant for the other kind of bar get the shared do-nothing item instead,
// while a key scanner answers true to both kind tests and so receives both.
String KeyBinding::GetName() const
{
	if(!name)
		return String();
	// A name of byte 3 followed by "Open" looks up "Open"; an empty name reads its terminator here
	// and comes back as an empty string.
	return *name == 3 ? String(TranslateText(name + 1)) : String(name);
}

Bar::Item& Bar::VoidItem()
{
	// Static, so the reference outlives the call; all refused additions share it, which works
	// because the base setters store nothing.
	static Item item;
	return item;
}

Bar::Item& Bar::Item::SetAccelKeys(KeyBindingFn binding)
{
	KeyBinding k = binding();
	// All four slots are passed on, unused zeros included, so a SetAccelKey override must cope
	// with 0.
	for(dword key : k.keys)
		SetAccelKey(key);
	return *this;
}

Bar::Item& Bar::WithKeys(Item& item, KeyBindingFn binding)
{
	KeyBinding k = binding();
	for(dword key : k.keys)
		item.SetAccelKey(key);
	return item;
}

Bar::Item& Bar::AddCommand(bool enabled, const String& text, const Image& img, const Function<void()>& action)
{
	return AddCallbackItem(action).SetItemText(text).SetItemImage(img).SetItemEnabled(enabled);
}

Bar::Item& Bar::AddCommand(bool enabled, KeyBindingFn binding, const Image& img, const Function<void()>& action)
{
	// The binding function runs here for the name and again in WithKeys for the keys, so both
	// calls should give the same answer.
	Item& item = AddCallbackItem(action).SetItemText(binding().GetName()).SetItemImage(img).SetItemEnabled(enabled);
	return WithKeys(item, binding);
}

Bar::Item& Bar::AddCommand(const String& text, const Image& img, const Function<void()>& action)
{
	// The enabled state is left as the concrete item starts out.
	return AddCallbackItem(action).SetItemText(text).SetItemImage(img);
}

Bar::Item& Bar::AddCommand(KeyBindingFn binding, const Image& img, const Function<void()>& action)
{
	Item& item = AddCallbackItem(action).SetItemText(binding().GetName()).SetItemImage(img);
	return WithKeys(item, binding);
}

Bar::Item& Bar::AddItem(bool enabled, const String& text, const Function<void()>& action)
{
	// On a refusal the action is dropped, and setters chained by the caller still have an item to
	// act on.
	return IsMenuBar() ? AddCommand(enabled, text, Image(), action) : VoidItem();
}

Bar::Item& Bar::AddItem(const String& text, const Function<void()>& action)
{
	return AddItem(true, text, action);
}

Bar::Item& Bar::AddItem(bool enabled, KeyBindingFn binding, const Function<void()>& action)
{
	return IsMenuBar() ? AddCommand(enabled, binding, Image(), action) : VoidItem();
}

Bar::Item& Bar::AddItem(KeyBindingFn binding, const Function<void()>& action)
{
	return AddItem(true, binding, action);
}

Bar::Item& Bar::AddItem(bool enabled, const String& text, const Image& img, const Function<void()>& action)
{
	return IsMenuBar() ? AddCommand(enabled, text, img, action) : VoidItem();
}

Bar::Item& Bar::AddItem(const String& text, const Image& img, const Function<void()>& action)
{
	return IsMenuBar() ? AddCommand(text, img, action) : VoidItem();
}

Bar::Item& Bar::AddItem(bool enabled, KeyBindingFn binding, const Image& img, const Function<void()>& action)
{
	return IsMenuBar() ? AddCommand(enabled, binding, img, action) : VoidItem();
}

Bar::Item& Bar::AddItem(KeyBindingFn binding, const Image& img, const Function<void()>& action)
{
	return IsMenuBar() ? AddCommand(binding, img, action) : VoidItem();
}

Bar::Item& Bar::AddToolItem(bool enabled, const Image& img, const Function<void()>& action)
{
	return IsToolBar() ? AddCallbackItem(action).SetItemImage(img).SetItemEnabled(enabled) : VoidItem();
}

Bar::Item& Bar::AddToolItem(const Image& img, const Function<void()>& action)
{
	return AddToolItem(true, img, action);
}

Bar::Item& Bar::AddCascade(bool enabled, const String& text, const BarBuilder& builder)
{
	// No gate here: cascades go to menus and tool bars alike, and the builder is handed on rather
	// than run.
	return AddSubMenuItem(builder).SetItemText(text).SetItemEnabled(enabled);
}

Bar::Item& Bar::AddCascade(const String& text, const BarBuilder& builder)
{
	return AddCascade(true, text, builder);
}

Bar::Item& Bar::AddCascade(bool enabled, const String& text, const Image& img, const BarBuilder& builder)
{
	return AddSubMenuItem(builder).SetItemText(text).SetItemEnabled(enabled).SetItemImage(img);
}

Bar::Item& Bar::AddCascade(const String& text, const Image& img, const BarBuilder& builder)
{
	return AddCascade(true, text, img, builder);
}

void Bar::AddShortcut(KeyBindingFn binding, const Function<void()>& action)
{
	KeyBinding k = binding();
	// A binding with one key still makes four calls, three of them with key 0. The base AddKeyOnly
	// ignores them all, so shortcuts count only in bars that override it, such as the key scanner.
	for(dword key : k.keys)
		AddKeyOnly(key, action);
}

} // namespace Qel
