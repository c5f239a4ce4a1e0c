// Small services of the widgets: two controls shown or hidden at once, an action run once a
// delay after its last trigger, and the heap statistics in an information prompt.
#pragma once

namespace Qel {

void ShowCtrlPair(Ctrl& a, Ctrl& b, bool show = true);
void HideCtrlPair(Ctrl& a, Ctrl& b);

class DelayedAction {
public:
	DelayedAction() = default;
	DelayedAction(const DelayedAction&) = delete;
	DelayedAction& operator=(const DelayedAction&) = delete;
	~DelayedAction();

	// Restarts the delay: the action runs once, the delay after the last trigger; a negative
	// delay repeats it every |delay| ms.
	void Trigger();
	void Kill();

	DelayedAction& SetDelay(int ms)                       { delay = ms; return *this; }
	DelayedAction& SetAction(const Function<void()>& f)   { action = f; return *this; }
	int            GetDelay() const                       { return delay; }

private:
	int              word = 0;    // the owner's own
	Function<void()> action;
	int              delay = 0;
};

String MemoryStatisticsText(const MemoryProfile& mp);
// The prompt's text: the statistics, then the peak profile when a table is given.
String MemoryStatisticsQtf(const MemoryProfile& current, const MemoryProfile *peak);
void   ShowMemoryStatistics();

} // namespace Qel
