// The print job: the default printer or the print dialog, the printer's device context and
// the list of pages with copies. The dialog's device blocks are freed once, when the job no
// longer needs them.
#include <Widgets/Widgets.h>

#include <windows.h>
#include <commdlg.h>

namespace Qel {

static_assert(sizeof(PRINTDLGA) == 66, "the print dialog record is the packed 66-byte form");

PrinterJob::PrinterJob(const char *n) : name(n ? n : "") {}

PrinterJob::~PrinterJob() {
	FreeDialog();
}

void PrinterJob::FreeDialog() {
	if(!dialog)
		return;
	PRINTDLGA *d = static_cast<PRINTDLGA *>(dialog);
	if(d->hDevMode)
		GlobalFree(d->hDevMode);
	if(d->hDevNames)
		GlobalFree(d->hDevNames);
	delete d;
	dialog = nullptr;
}

Vector<int> PrinterJob::PageList(int from, int to, int copies) {
	Vector<int> r;
	for(int c = 0; c < copies; c++)
		for(int p = from - 1; p <= to - 1; p++)
			r.Add(p);
	return r;
}

bool PrinterJob::Run(bool withdialog) {
	FreeDialog();
	PRINTDLGA *d = new PRINTDLGA();
	dialog = d;
	d->lStructSize = sizeof(PRINTDLGA);
	d->nFromPage = d->nToPage = (WORD)currentpage;
	d->nMinPage = (WORD)minpage;
	d->nMaxPage = (WORD)maxpage;
	d->hwndOwner = nullptr;
	d->Flags = PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE | PD_RETURNDEFAULT | PD_NOSELECTION;
	d->nCopies = 1;
	if(!PrintDlgA(d))
		return false;
	int copies = 1;
	auto with_mode = [&](auto f) {
		if(d->hDevMode)
			if(DEVMODEA *dm = (DEVMODEA *)GlobalLock(d->hDevMode)) {
				f(*dm);
				GlobalUnlock(d->hDevMode);
			}
	};
	with_mode([&](DEVMODEA& dm) { dm.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT; });
	if(withdialog) {
		d->Flags = PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE | PD_NOSELECTION;
		Vector<PteHandle<Ctrl>> disabled = DisableOtherTops(GetTopCtrls(), nullptr);
		BOOL ok = PrintDlgA(d);
		EnableListedCtrls(disabled);
		if(!ok)
			return false;
		copies = d->nCopies;
		d->nCopies = 1;
		with_mode([&](DEVMODEA& dm) {
			if(dm.dmFields & DM_COPIES) {
				copies = std::max(copies, (int)dm.dmCopies);
				dm.dmCopies = 1;
			}
		});
	}
	HDC hdc = nullptr;
	if(d->hDevNames)
		if(DEVNAMES *dn = (DEVNAMES *)GlobalLock(d->hDevNames)) {
			const char *base = (const char *)dn;
			DEVMODEA *dm = d->hDevMode ? (DEVMODEA *)GlobalLock(d->hDevMode) : nullptr;
			hdc = CreateDCA(base + dn->wDriverOffset, base + dn->wDeviceOffset, nullptr, dm);
			if(dm)
				GlobalUnlock(d->hDevMode);
			GlobalUnlock(d->hDevNames);
		}
	// The device blocks are not needed any more: freed here and forgotten, so that replacing
	// or destroying the record does not free them again.
	if(d->hDevMode)
		GlobalFree(d->hDevMode);
	if(d->hDevNames)
		GlobalFree(d->hDevNames);
	d->hDevMode = d->hDevNames = nullptr;
	if(!hdc)
		return false; // nothing was printed: no success to report
	String doc = name.IsEmpty() ? GetAppCaption() : name;
	draw.Attach(new PrintDraw(hdc, doc.Begin()));
	int from = d->nFromPage, to = d->nToPage;
	if(!(d->Flags & PD_PAGENUMS)) {
		from = d->nMinPage;
		to = d->nMaxPage;
	}
	pages = PageList(from, to, copies);
	return true;
}

Draw& PrinterJob::GetDraw() {
	if(draw.IsEmpty())
		Run(false);
	if(draw.IsEmpty())
		draw.Attach(new NilDraw);
	return *draw;
}

} // namespace Qel
