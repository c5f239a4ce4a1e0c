// Stream rasters and the process-wide list of decoder factories, tried in registration order.
#include <Draw/Draw.h>

namespace Qel {

namespace {

LazyMutex registryLock;

Vector<StreamRaster::Factory>& Factories()
{
	static Vector<StreamRaster::Factory> list;
	return list;
}

} // namespace

bool StreamRaster::IsError()
{
	return error || !stream || stream->IsError();
}

bool StreamRaster::OpenStream(Stream& s)
{
	stream = &s;
	error = !Open();
	return !error;
}

Image StreamRaster::Load(Stream& s, ProgressCallback progress)
{
	if(!OpenStream(s))
		return Image();
	Image img = ReadRasterImage(*this, progress);
	return IsError() ? Image() : img;
}

Image StreamRaster::LoadFile(const char *path, ProgressCallback progress)
{
	FileIn in(path);
	return in.IsOpen() ? Load(in, progress) : Image();
}

Image StreamRaster::LoadString(const String& data, ProgressCallback progress)
{
	StringStream in(data);
	return Load(in, progress);
}

void StreamRaster::AddFormat(Factory factory)
{
	Mutex::Lock __(registryLock);
	Factories().Add(factory);
}

StreamRaster *CreateStreamRaster(Stream& s)
{
	Mutex::Lock __(registryLock);
	for(StreamRaster::Factory factory : Factories()) {
		int64 pos = s.GetPos();
		StreamRaster *r = factory();
		s.ClearError();
		if(r->OpenStream(s))
			return r;
		s.ClearError();
		s.Seek(pos);
		delete r;
	}
	return nullptr;
}

Image LoadImageStream(Stream& s, ProgressCallback progress)
{
	One<StreamRaster> r(CreateStreamRaster(s));
	if(r.IsEmpty())
		return Image();
	Image img = ReadRasterImage(*r, progress);
	return r->IsError() ? Image() : img;
}

Image LoadImageFile(const char *path, ProgressCallback progress)
{
	FileIn in(path);
	return in.IsOpen() ? LoadImageStream(in, progress) : Image();
}

Image LoadImageString(const String& data, ProgressCallback progress)
{
	StringStream in(data);
	return LoadImageStream(in, progress);
}

} // namespace Qel
