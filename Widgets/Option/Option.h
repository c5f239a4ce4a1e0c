// The check box: a pusher whose click cycles 0, 1 (and Null when three-state), with the radio
// look, the group-box header form and the enabling of the ctrls inside its box.
#pragma once

namespace Qel {

class Option : public Pusher {
public:
	Option();

	Option& Set(int v);
	int     Get() const                        { return value; }
	Option& SetSwitchLook(bool b = true)       { switchLook = b; Invalidate(); return *this; }
	Option& SetThreeState(bool b = true)       { threeState = b; notNull = !b; return *this; }
	Option& SetNotNull(bool b = true)          { notNull = b; return *this; }
	Option& SetShowLabel(bool b = true)        { showLabel = b; Invalidate(); return *this; }
	Option& SetBoxLook(bool b = true)          { boxLook = b; Invalidate(); return *this; }
	Option& SetEnableBox(bool b = true)        { enableBox = b; UpdateBoxContent(); return *this; }
	Option& SetTextColor(Color c)              { textColor = c; Invalidate(); return *this; }

	int  BoxImageIndex() const;   // the CtrlsImg picture of the current value and state
	void EnableBox(bool enable);
	void UpdateBoxContent();

	void  PutValue(const Value& v) override;
	Value FetchValue() const override          { return Value(value); }
	void  PaintView(Draw& w) override;
	void  PointerEnter(Point p, dword keyflags) override { RefreshPushState(); }
	void  PointerLeave() override;
	void  StateChanged(int reason) override;
	Size  MinimumSize() const override;
	void  RefreshPushState() override;
	void  PerformClick() override;

private:
	void Store(int v);

	Image image1, image2;
	int   value = 0;
	bool  switchLook = false;
	bool  threeState = false;
	bool  notNull = true;
	bool  showLabel = true;
	bool  boxLook = false;
	bool  enableBox = false;
	Color textColor;
};

} // namespace Qel
