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

// Every failure of a decoder gives the empty image: an error it reports, and an exception
// of the stream or of an allocation on the way (data from outside may say anything).
template <class F>
static Image sDecoded(F decode)
{
	try {
		return decode();
	}
	catch(...) {
		return Image();
	}
}

Image StreamRaster::Load(Stream& s, ProgressCallback progress)
{
	return sDecoded([&] {
		if(!OpenStream(s))
			return Image();
		Image img = ReadRasterImage(*this, progress);
		return IsError() ? Image() : img;
	});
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
		One<StreamRaster> r(factory()); // released also when the decoder throws
		s.ClearError();
		if(r->OpenStream(s))
			return r.Detach();
		s.ClearError();
		s.Seek(pos);
	}
	return nullptr;
}

Image LoadImageStream(Stream& s, ProgressCallback progress)
{
	return sDecoded([&] {
		One<StreamRaster> r(CreateStreamRaster(s));
		if(r.IsEmpty())
			return Image();
		Image img = ReadRasterImage(*r, progress);
		return r->IsError() ? Image() : img;
	});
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
