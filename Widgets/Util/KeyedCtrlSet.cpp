// Keyed control sets and the control retriever.
#include <Widgets/Widgets.h>

namespace Qel {

// Applies one operation to a whole list of controls. KeyedCtrlSet stores pointers, so the controls
// must outlive it, and pairs each with an id that serves as map key and as table column. Ids are
// not checked for duplicates: SetValues gives controls with the same id the same value.
// CtrlRetriever instead runs virtual items, which do their own transfers.
void KeyedCtrlSet::Add(const char *id, Ctrl& ctrl)
{
	Item& m = items.Add();
	m.id = id;
	m.ctrl = &ctrl;
}

ValueMap KeyedCtrlSet::GetValues() const
{
	ValueMap map;
	for(const Item& m : items)
		map.Add(m.id, m.ctrl->FetchValue());
	return map;
}

void KeyedCtrlSet::SetValues(const ValueMap& map)
{
	// An id the map lacks puts the error value in, which the control's check then reports.
	for(const Item& m : items)
		m.ctrl->PutValue(map.GetOrError(m.id));
}

bool KeyedCtrlSet::ConfirmAll()
{
	// Stops at the first control that refuses, so later ones are not asked; an empty set confirms.
	for(const Item& m : items)
		if(!m.ctrl->ConfirmInput())
			return false;
	return true;
}

void KeyedCtrlSet::ClearModifiedAll()
{
	for(const Item& m : items)
		m.ctrl->ClearModified();
}

bool KeyedCtrlSet::AnyModified() const
{
	for(const Item& m : items)
		if(m.ctrl->WasModified())
			return true;
	return false;
}

void KeyedCtrlSet::EnableAll(bool enable)
{
	for(const Item& m : items)
		m.ctrl->SetEnabled(enable);
}

void KeyedCtrlSet::SetNullAll()
{
	for(const Item& m : items)
		m.ctrl->PutValue(Value(INT_NULL));
}

void KeyedCtrlSet::StoreToRow(ArrayCtrl& table, int row) const
{
	for(const Item& m : items)
		table.SetCellById(row, m.id, m.ctrl->FetchValue());
}

void KeyedCtrlSet::LoadFromRow(const ArrayCtrl& table, int row)
{
	for(const Item& m : items)
		m.ctrl->PutValue(table.GetCellById(row, m.id));
}

static void AddActionTo(Ctrl& c, const Function<void()>& action)
{
	// An action already set is kept and the new one joined to it, where SetAction replaces it.
	Function<void()> f = c.GetAction();
	if(f.IsEmpty())
		c.SetAction(action);
	else
		c.SetAction(f << action);
}

Function<void()> KeyedCtrlSet::SetAction(Function<void()> action)
{
	for(const Item& m : items)
		m.ctrl->SetAction(action);
	return action;
}

Function<void()> KeyedCtrlSet::AddAction(Function<void()> action)
{
	for(const Item& m : items)
		AddActionTo(*m.ctrl, action);
	return action;
}

void CtrlRetriever::Retrieve()
{
	for(Item& m : items)
		m.Retrieve();
}

void CtrlRetriever::Set()
{
	for(Item& m : items)
		m.Set();
}

Function<void()> CtrlRetriever::SetAction(Function<void()> action)
{
	// Only items built on CtrlItem0 expose a control; others are passed over.
	for(Item& m : items)
		if(CtrlItem0 *c = dynamic_cast<CtrlItem0 *>(&m))
			c->GetCtrl()->SetAction(action);
	return action;
}

Function<void()> CtrlRetriever::AddAction(Function<void()> action)
{
	for(Item& m : items)
		if(CtrlItem0 *c = dynamic_cast<CtrlItem0 *>(&m))
			AddActionTo(*c->GetCtrl(), action);
	return action;
}

} // namespace Qel
