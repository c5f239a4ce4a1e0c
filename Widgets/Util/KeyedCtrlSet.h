// Many controls of a dialog at once: a set of controls under id texts whose values move in one
// step to and from a value map or a table row, and a retriever that runs its items' two
// transfers over a whole list; both give their controls a common action.
#pragma once

namespace Qel {

class ArrayCtrl;

class KeyedCtrlSet {
public:
	void     Add(const char *id, Ctrl& ctrl);
	int      GetCount() const               { return items.GetCount(); }

	ValueMap GetValues() const;
	void     SetValues(const ValueMap& map);
	bool     ConfirmAll();
	void     ClearModifiedAll();
	bool     AnyModified() const;
	void     EnableAll(bool enable = true);
	void     SetNullAll();
	void     StoreToRow(ArrayCtrl& table, int row) const;
	void     LoadFromRow(const ArrayCtrl& table, int row);

	Function<void()> SetAction(Function<void()> action);
	Function<void()> AddAction(Function<void()> action);

private:
	struct Item {
		String id;
		Ctrl  *ctrl;   // the dialog's, not owned
	};
	OwnerArray<Item> items;
};

class CtrlRetriever {
public:
	class Item {
	public:
		virtual void Retrieve() {}   // the first pass
		virtual void Set() {}        // the second pass
		virtual ~Item() {}
	};

	class CtrlItem0 : public Item {
	public:
		explicit CtrlItem0(Ctrl& ctrl) : ctrl(&ctrl) {}
		Ctrl *GetCtrl() const { return ctrl; }

	protected:
		Ctrl *ctrl;
	};

	// Takes the item over.
	void Put(Item *item)                     { items.Add(item); }
	int  GetCount() const                    { return items.GetCount(); }
	void Retrieve();
	void Set();

	Function<void()> SetAction(Function<void()> action);
	Function<void()> AddAction(Function<void()> action);

private:
	OwnerArray<Item> items;
};

} // namespace Qel
