// Binary serialisation helpers around Stream: run-length strings, tagged versions and the
// envelope that stores whole objects into streams and files with a backup on failed loads.
#pragma once

namespace Qel {

// The version argument that means "no version field".
constexpr int NO_STREAM_VERSION = INT_MIN;

String GetRunLengthString(Stream& s, int count);
int    SerializeTaggedVersion(Stream& s, int version, int minVersion, int maxVersion, const char *tag);

void   SerializeWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version = NO_STREAM_VERSION);
bool   LoadWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version = NO_STREAM_VERSION);
bool   StoreWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version = NO_STREAM_VERSION);
// The envelope in a String; a failed load restores the object and gives false.
String StoreToString(Function<void (Stream&)> serialize, int version = NO_STREAM_VERSION);
bool   LoadFromString(Function<void (Stream&)> serialize, const String& data, int version = NO_STREAM_VERSION);
// A null file means the application's configuration file.
bool   LoadFromFile(Function<void (Stream&)> serialize, const char *file = nullptr, int version = NO_STREAM_VERSION);
bool   StoreToFile(Function<void (Stream&)> serialize, const char *file = nullptr, int version = NO_STREAM_VERSION);

} // namespace Qel
