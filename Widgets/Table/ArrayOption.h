// Check boxes in table columns: the display of the columns it adds, and the click handler
// that toggles the cursor row's value, with rows or indexes made exclusive or a third state.
#pragma once

namespace Qel {

class ArrayOption : public Display, public Pte<ArrayOption> {
public:
	void Connect(ArrayCtrl& table, int index);
	void Disconnect();
	ArrayCtrl::Column& AddColumn(ArrayCtrl& table, const char *name, const char *text, int ratio = 0);
	ArrayCtrl::Column& AddColumn(ArrayCtrl& table, const char *text, int ratio = 0);
	void Click();

	ArrayOption& TrueValue(const Value& v)      { trueValue = v; return *this; }
	ArrayOption& FalseValue(const Value& v)     { falseValue = v; return *this; }
	ArrayOption& ExclusiveIndexes(bool b = true) { exclusiveIndexes = b; return *this; }
	ArrayOption& ExclusiveRows(bool b = true)   { exclusiveRows = b; return *this; }
	ArrayOption& ThreeState(bool b = true)      { threeState = b; return *this; }
	const Value& GetTrueValue() const           { return trueValue; }
	const Value& GetFalseValue() const          { return falseValue; }

	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;

	Function<void()> OnAction;

private:
	Vector<int> indexes;
	ArrayCtrl  *array = nullptr;
	Value       trueValue = 1;
	Value       falseValue = 0;
	bool        exclusiveIndexes = false;
	bool        exclusiveRows = false;
	bool        threeState = false;
};

} // namespace Qel
