// OLE drag and drop: the drop target that every top-level window registers, which turns the
// system's calls into paste-clip queries on the ctrls under the pointer, and the source
// side's data object, format enumerator and drop source, which offer a ctrl's data map and
// show the framework's own drag cursors.
#pragma once

namespace Qel {

FORMATETC MakeFormatEtc(const char *format);

class UDropTarget final : public IDropTarget {
public:
	explicit UDropTarget(Ctrl *ctrl) : ctrl(ctrl) {}

	STDMETHOD(QueryInterface)(REFIID iid, void **object) override;
	STDMETHOD_(ULONG, AddRef)() override  { return ++refs; }
	STDMETHOD_(ULONG, Release)() override;

	STDMETHOD(DragEnter)(IDataObject *data, DWORD keys, POINTL p, DWORD *effect) override;
	STDMETHOD(DragOver)(DWORD keys, POINTL p, DWORD *effect) override;
	STDMETHOD(DragLeave)() override;
	STDMETHOD(Drop)(IDataObject *data, DWORD keys, POINTL p, DWORD *effect) override;

	bool   IsAvailable(const char *format) const { return formats.Find(format) >= 0; }
	String GetData(const char *format) const;

private:
	ULONG             refs = 1;
	IDataObject      *data = nullptr;
	PteHandle<Ctrl>   ctrl;
	HashIndex<String> formats;

	void Over(POINTL p, bool drop, DWORD keys, DWORD *effect);
	void ReleaseData();
};

class UDataObject final : public IDataObject {
public:
	STDMETHOD(QueryInterface)(REFIID iid, void **object) override;
	STDMETHOD_(ULONG, AddRef)() override  { return ++refs; }
	STDMETHOD_(ULONG, Release)() override;

	STDMETHOD(GetData)(FORMATETC *format, STGMEDIUM *medium) override;
	STDMETHOD(GetDataHere)(FORMATETC *format, STGMEDIUM *medium) override;
	STDMETHOD(QueryGetData)(FORMATETC *format) override;
	STDMETHOD(GetCanonicalFormatEtc)(FORMATETC *in, FORMATETC *out) override;
	STDMETHOD(SetData)(FORMATETC *format, STGMEDIUM *medium, BOOL release) override;
	STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC **result) override;
	STDMETHOD(DAdvise)(FORMATETC *, DWORD, IAdviseSink *, DWORD *) override;
	STDMETHOD(DUnadvise)(DWORD) override;
	STDMETHOD(EnumDAdvise)(IEnumSTATDATA **) override;

	ULONG       refs = 1;
	DWORD       effect = 0; // "Performed DropEffect" as the target reported it
	ClipDataMap data;
};

class UEnumFORMATETC final : public IEnumFORMATETC {
public:
	explicit UEnumFORMATETC(UDataObject *data, int pos = 0) : pos(pos), data(data) { data->AddRef(); }
	~UEnumFORMATETC() { data->Release(); }

	STDMETHOD(QueryInterface)(REFIID iid, void **object) override;
	STDMETHOD_(ULONG, AddRef)() override  { return ++refs; }
	STDMETHOD_(ULONG, Release)() override;

	STDMETHOD(Next)(ULONG count, FORMATETC *result, ULONG *fetched) override;
	STDMETHOD(Skip)(ULONG count) override;
	STDMETHOD(Reset)() override;
	STDMETHOD(Clone)(IEnumFORMATETC **result) override;

private:
	ULONG        refs = 1;
	int          pos;
	UDataObject *data;
};

class UDropSource final : public IDropSource {
public:
	STDMETHOD(QueryInterface)(REFIID iid, void **object) override;
	STDMETHOD_(ULONG, AddRef)() override  { return ++refs; }
	STDMETHOD_(ULONG, Release)() override;

	STDMETHOD(QueryContinueDrag)(BOOL escape, DWORD keys) override;
	STDMETHOD(GiveFeedback)(DWORD effect) override;

	ULONG refs = 1;
	Image noDrop, move, copy;
};

IDropTarget *CreateDropTarget(Ctrl *ctrl);
Ctrl        *GetDragSourceCtrl(); // null when no drag of this process runs
Image        MakeDragCursor(const Image& cursor, const Image& fallback, const Image& sample);
String       PointText(int x, int y);

} // namespace Qel
