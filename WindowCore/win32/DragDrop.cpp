// OLE drag and drop over the framework's clipboard formats. All calls come on the GUI thread
// (the single-threaded apartment), so the reference counts are plain integers. What a drop
// handler throws is kept and thrown again when DoDragDrop returns to the drag's source, or
// by the message loop that dispatched the drag from another program.
#include "../CtrlInternal.h"

namespace Qel {

namespace {

PteHandle<Ctrl> sDragSource;
UINT            sPerformedDropEffect;

struct sInit {
	sInit()
	{
		InitWin32Unit();
		sPerformedDropEffect = RegisterClipboardFormatA("Performed DropEffect");
	}
} sInit__;

template <class T>
HRESULT Answer(T *self, REFIID iid, REFIID own, void **object)
{
	if(!object)
		return E_POINTER;
	if(iid == IID_IUnknown || iid == own) {
		*object = self;
		self->AddRef();
		return S_OK;
	}
	*object = nullptr;
	return E_NOINTERFACE;
}

template <class T>
ULONG ReleaseRef(T *self, ULONG& refs)
{
	ULONG n = --refs;
	if(n == 0)
		delete self;
	return n;
}

// A COM call from the system: no exception may leave it.
template <class F>
void Guarded(F f)
{
	try {
		f();
	}
	catch(...) {
		KeepEventException(std::current_exception());
	}
}

} // namespace

FORMATETC MakeFormatEtc(const char *format)
{
	FORMATETC f;
	f.cfFormat = (CLIPFORMAT)GetClipboardFormatCode(format);
	f.ptd = nullptr;
	f.dwAspect = DVASPECT_CONTENT;
	f.lindex = -1;
	f.tymed = TYMED_HGLOBAL;
	return f;
}

String PointText(int x, int y)
{
	return Sprintf("[%d, %d]", x, y);
}

Ctrl *GetDragSourceCtrl()
{
	GuiLock __;
	return sDragSource;
}

Image MakeDragCursor(const Image& cursor, const Image& fallback, const Image& sample)
{
	return IsWindows2000OrLater() ? MakeDragImage(cursor, sample) : fallback;
}

// The drop target.

IDropTarget *CreateDropTarget(Ctrl *ctrl)
{
	return new UDropTarget(ctrl);
}

STDMETHODIMP UDropTarget::QueryInterface(REFIID iid, void **object)
{
	return Answer(this, iid, IID_IDropTarget, object);
}

STDMETHODIMP_(ULONG) UDropTarget::Release()
{
	return ReleaseRef(this, refs);
}

void UDropTarget::ReleaseData()
{
	if(data)
		data->Release();
	data = nullptr;
}

String UDropTarget::GetData(const char *format) const
{
	if(!data)
		return String();
	FORMATETC f = MakeFormatEtc(format);
	STGMEDIUM s = {};
	String result;
	if(data->GetData(&f, &s) == S_OK) {
		if(s.tymed == TYMED_HGLOBAL && s.hGlobal) {
			if(const char *p = (const char *)GlobalLock(s.hGlobal)) {
				result = String(p, (int)GlobalSize(s.hGlobal));
				GlobalUnlock(s.hGlobal);
			}
		}
		ReleaseStgMedium(&s);
	}
	return result;
}

void UDropTarget::Over(POINTL p, bool drop, DWORD keys, DWORD *effect)
{
	GuiLock __;
	DWORD allowed = *effect;
	*effect = DROPEFFECT_NONE;
	if(!ctrl)
		return;
	bool copy = allowed & DROPEFFECT_COPY, move = allowed & DROPEFFECT_MOVE;
	PasteClip clip;
	clip.source = this;
	clip.paste = drop;
	if(copy) {
		clip.allowed |= 1;
		clip.action = 1;
	}
	if(move) {
		clip.allowed |= 2;
		if(GetDragSourceCtrl())
			clip.action = 2;
	}
	if(move && (keys & (MK_SHIFT | MK_ALT)))
		clip.action = 2;
	else if(copy && (keys & MK_CONTROL))
		clip.action = 1;
	DragDropOver(ctrl, Point(p.x, p.y), clip);
	if(clip.IsAccepted() && clip.action == 1)
		*effect = DROPEFFECT_COPY;
	else if(clip.IsAccepted() && clip.action == 2)
		*effect = DROPEFFECT_MOVE;
}

STDMETHODIMP UDropTarget::DragEnter(IDataObject *obj, DWORD keys, POINTL p, DWORD *effect)
{
	GuiLock __;
	ReleaseData();
	data = obj;
	if(data)
		data->AddRef();
	formats.Clear();
	IEnumFORMATETC *e = nullptr;
	if(ctrl && data && data->EnumFormatEtc(DATADIR_GET, &e) == S_OK && e) {
		FORMATETC f;
		while(e->Next(1, &f, nullptr) == S_OK) {
			formats.FindAdd(GetClipboardFormatName(f.cfFormat));
			if(f.ptd)
				CoTaskMemFree(f.ptd);
		}
		e->Release();
		Guarded([&] { Over(p, false, keys, effect); });
	}
	else
		*effect = DROPEFFECT_NONE;
	return S_OK;
}

STDMETHODIMP UDropTarget::DragOver(DWORD keys, POINTL p, DWORD *effect)
{
	DWORD allowed = *effect;
	*effect = DROPEFFECT_NONE;
	Guarded([&] {
		*effect = allowed;
		Over(p, false, keys, effect);
	});
	return S_OK;
}

STDMETHODIMP UDropTarget::DragLeave()
{
	GuiLock __;
	Guarded(DragDropLeave);
	ReleaseData();
	return S_OK;
}

STDMETHODIMP UDropTarget::Drop(IDataObject *, DWORD keys, POINTL p, DWORD *effect)
{
	GuiLock __;
	DWORD allowed = *effect;
	*effect = DROPEFFECT_NONE;
	Guarded([&] {
		if(GetDragSourceCtrl())
			OverrideCursor(Image());
		*effect = allowed;
		Over(p, true, keys, effect);
	});
	Guarded(DragDropLeave);
	ReleaseData();
	return S_OK;
}

// The data object of a drag from this process.

STDMETHODIMP UDataObject::QueryInterface(REFIID iid, void **object)
{
	return Answer(this, iid, IID_IDataObject, object);
}

STDMETHODIMP_(ULONG) UDataObject::Release()
{
	return ReleaseRef(this, refs);
}

STDMETHODIMP UDataObject::GetData(FORMATETC *format, STGMEDIUM *medium)
{
	if(!format || !medium)
		return E_INVALIDARG;
	GuiLock __;
	String name = GetClipboardFormatName(format->cfFormat);
	int i = data.Find(name);
	if(i < 0)
		return DV_E_FORMATETC;
	String bytes;
	Guarded([&] {
		bytes = data[i].Render();
		if(bytes.IsEmpty())
			if(Ctrl *source = GetDragSourceCtrl())
				bytes = source->RenderDropData(name);
	});
	HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.GetLength() + 4);
	if(!block)
		return E_OUTOFMEMORY;
	char *p = (char *)block;
	memcpy(p, bytes.Begin(), bytes.GetLength());
	memset(p + bytes.GetLength(), 0, 4);
	medium->tymed = TYMED_HGLOBAL;
	medium->hGlobal = block;
	medium->pUnkForRelease = nullptr;
	return S_OK;
}

STDMETHODIMP UDataObject::GetDataHere(FORMATETC *, STGMEDIUM *)
{
	return DV_E_FORMATETC;
}

STDMETHODIMP UDataObject::QueryGetData(FORMATETC *format)
{
	GuiLock __;
	return format && data.Find(GetClipboardFormatName(format->cfFormat)) >= 0 ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP UDataObject::GetCanonicalFormatEtc(FORMATETC *, FORMATETC *out)
{
	if(out)
		out->ptd = nullptr;
	return E_NOTIMPL;
}

STDMETHODIMP UDataObject::SetData(FORMATETC *format, STGMEDIUM *medium, BOOL release)
{
	if(!format || !medium || format->cfFormat != sPerformedDropEffect || medium->tymed != TYMED_HGLOBAL)
		return E_NOTIMPL;
	if(medium->hGlobal && GlobalSize(medium->hGlobal) >= sizeof(DWORD))
		if(const DWORD *p = (const DWORD *)GlobalLock(medium->hGlobal)) {
			effect = *p;
			GlobalUnlock(medium->hGlobal);
		}
	if(release)
		ReleaseStgMedium(medium);
	return S_OK;
}

STDMETHODIMP UDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC **result)
{
	if(!result)
		return E_INVALIDARG;
	*result = new UEnumFORMATETC(this);
	return S_OK;
}

STDMETHODIMP UDataObject::DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *)
{
	return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP UDataObject::DUnadvise(DWORD)
{
	return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP UDataObject::EnumDAdvise(IEnumSTATDATA **)
{
	return OLE_E_ADVISENOTSUPPORTED;
}

// The enumerator of the data object's formats.

STDMETHODIMP UEnumFORMATETC::QueryInterface(REFIID iid, void **object)
{
	return Answer(this, iid, IID_IEnumFORMATETC, object);
}

STDMETHODIMP_(ULONG) UEnumFORMATETC::Release()
{
	return ReleaseRef(this, refs);
}

STDMETHODIMP UEnumFORMATETC::Next(ULONG count, FORMATETC *result, ULONG *fetched)
{
	if(!result)
		return E_INVALIDARG;
	if(fetched)
		*fetched = 0;
	ULONG n = 0;
	while(n < count && pos < data->data.GetCount()) {
		result[n++] = MakeFormatEtc(data->data.GetKey(pos++));
		if(fetched)
			*fetched = n;
	}
	return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP UEnumFORMATETC::Skip(ULONG count)
{
	pos = (int)min<int64>((int64)pos + count, INT_MAX);
	return pos >= data->data.GetCount() ? S_FALSE : S_OK;
}

STDMETHODIMP UEnumFORMATETC::Reset()
{
	pos = 0;
	return S_OK;
}

STDMETHODIMP UEnumFORMATETC::Clone(IEnumFORMATETC **result)
{
	if(!result)
		return E_INVALIDARG;
	*result = new UEnumFORMATETC(data, pos);
	return S_OK;
}

// The drop source: the framework's cursors, and the messages kept flowing while the system
// runs its drag loop.

STDMETHODIMP UDropSource::QueryInterface(REFIID iid, void **object)
{
	return Answer(this, iid, IID_IDropSource, object);
}

STDMETHODIMP_(ULONG) UDropSource::Release()
{
	return ReleaseRef(this, refs);
}

STDMETHODIMP UDropSource::QueryContinueDrag(BOOL escape, DWORD keys)
{
	if(escape)
		return DRAGDROP_S_CANCEL;
	if(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) {
		Guarded([] { ProcessEvents(); });
		return IsEventExceptionPending() ? DRAGDROP_S_CANCEL : S_OK;
	}
	return DRAGDROP_S_DROP;
}

STDMETHODIMP UDropSource::GiveFeedback(DWORD effect)
{
	const Image *image;
	if((effect & DROPEFFECT_COPY) && !copy.IsEmpty())
		image = &copy;
	else if((effect & DROPEFFECT_MOVE) && !move.IsEmpty())
		image = &move;
	else if(!(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)))
		image = &noDrop;
	else
		image = move.IsEmpty() ? &copy : &move;
	Guarded([&] { OverrideCursor(*image); });
	return S_OK;
}

// Running a drag.

int Ctrl::DoDragAndDrop(const char *formats, const Image& sample, dword actions,
                        const HashMap<String, ClipEntry>& data)
{
	GuiLock __;
	UDataObject *obj = new UDataObject;
	for(int i = 0; i < data.GetCount(); i++)
		obj->data.Add(data.GetKey(i), data[i]);
	if(formats)
		for(const String& name : SplitByChar(formats, ';', true))
			if(obj->data.Find(name) < 0)
				obj->data.Add(name, ClipEntry()); // rendered through RenderDropData when asked
	UDropSource *source = new UDropSource;
	Image previous = OverrideCursor(CtrlCoreImg::DndMove());
	bool own = actions & 0x80000000;
	source->noDrop = MakeDragCursor(CtrlCoreImg::DndNone(), CtrlCoreImg::DndNone98(), sample);
	if(actions & 1)
		source->copy = own ? sample : MakeDragCursor(CtrlCoreImg::DndCopy(), CtrlCoreImg::DndCopy98(), sample);
	if(actions & 2)
		source->move = own ? sample : MakeDragCursor(CtrlCoreImg::DndMove(), CtrlCoreImg::DndMove98(), sample);
	sDragSource = this;
	PteHandle<Ctrl> self(this);
	int levels = LeaveGuiLockFully();
	DWORD effect = DROPEFFECT_NONE;
	HRESULT result = ::DoDragDrop(obj, source, actions & 3, &effect);
	EnterGuiLockLevels(levels);
	DWORD performed = obj->effect;
	obj->Release();
	source->Release();
	OverrideCursor(previous);
	SyncFocus();
	SyncPointer();
	KillMouseTimers();
	sDragSource.Release();
	RethrowEventException();
	if(result != DRAGDROP_S_DROP)
		return 0;
	DWORD e = performed | effect;
	if((e & DROPEFFECT_MOVE) && (actions & 2))
		return 2;
	if((e & DROPEFFECT_COPY) && (actions & 1))
		return 1;
	return 0;
}

// What a paste clip reads: nothing, the data of the drag it comes from, or the system
// clipboard.

bool PasteClip::IsAvailable(const char *format) const
{
	if(IsEmptyPasteClip(*this))
		return false;
	return source ? ((const UDropTarget *)source)->IsAvailable(format) : IsClipboardAvailable(format);
}

String PasteClip::Get(const char *format) const
{
	if(IsEmptyPasteClip(*this))
		return String();
	return source ? ((const UDropTarget *)source)->GetData(format) : ReadClipboard(format);
}

} // namespace Qel
