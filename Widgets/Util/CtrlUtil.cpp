// Small widget utilities.
#include <Widgets/Widgets.h>

namespace Qel {

// Shows or hides controls in pairs, runs an action once its triggers have paused, and puts heap
// statistics into a prompt.
void ShowCtrlPair(Ctrl& a, Ctrl& b, bool show)
{
	a.SetVisible(show);
	b.SetVisible(show);
}

void HideCtrlPair(Ctrl& a, Ctrl& b)
{
	ShowCtrlPair(a, b, false);
}

DelayedAction::~DelayedAction()
{
	// A pending call must not outlive the object whose address names it.
	Kill();
}

void DelayedAction::Trigger()
{
	// The object's address is the call's id, so killing first leaves one pending call, timed from
	// the latest trigger.
	KillTimedCalls(this);
	SetTimedCall(delay, action, this);
}

void DelayedAction::Kill()
{
	KillTimedCalls(this);
}

String MemoryStatisticsText(const MemoryProfile& mp)
{
	return DumpMemoryStatistics(mp);
}

String MemoryStatisticsQtf(const MemoryProfile& current, const MemoryProfile *peak)
{
	String text = DumpMemoryStatistics(current);
	// Without a peak profile the text ends after the current statistics.
	if(peak) {
		text.Cat("\r\n=== Peak memory profile\r\n");
		text.Cat(DumpMemoryStatistics(*peak));
	}
	return "[C " + PlainToQtfTabs(text);
}

void ShowMemoryStatistics()
{
	MemoryProfile mp;
	MemGetStatistics(mp);
	PromptInformation(MemoryStatisticsQtf(mp, GetMemoryProfileTable()));
}

} // namespace Qel
