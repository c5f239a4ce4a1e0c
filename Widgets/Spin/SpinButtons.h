// Two arrow buttons at the edge of an edit ctrl, installed as one of its frames.
#pragma once

namespace Qel {

struct SpinButtonsStyle {
	ButtonStyle inc;
	ButtonStyle dec;
	int         width = 0;
	int         spacing = 0;   // between the stacked buttons
	int         over = 0;      // how far the buttons reach over the owner's area
	bool        onSides = false;

	static const SpinButtonsStyle& Default();
	static const SpinButtonsStyle& Alternate();
};

class SpinButtons : public CtrlFrame {
public:
	SpinButtons();

	SpinButtons& SetStyle(const SpinButtonsStyle& s);
	SpinButtons& Show(bool show = true);
	bool         IsShown() const { return visible; }

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;
	void FrameAdd(Ctrl& parent) override;
	void FrameRemove() override;

	Button inc;   // top, or the right end
	Button dec;   // bottom, or the left end

private:
	bool                    visible = true;
	const SpinButtonsStyle *style = nullptr;

	void Place(Rect& r, Rect& incRect, Rect& decRect, Rect& gap) const;
};

} // namespace Qel
