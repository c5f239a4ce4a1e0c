// The global configuration store: named binary blobs, each stored data or produced on demand
// by a serialise routine, written and read together as one record (kept, for instance, in
// the application's ".cfg" file through StoreToFile and LoadFromFile).
#pragma once

namespace Qel {

void   RegisterGlobalConfig(const char *name); // a second registration adds a second entry
void   RegisterGlobalSerialize(const char *name, Function<void (Stream&)> serialize);
void   RegisterGlobalConfig(const char *name, Function<void ()> flush);

String GetGlobalConfigData(const char *name);
void   SetGlobalConfigData(const char *name, const String& data);

// Nothing stored loads as success; a failed load leaves the object as it was.
bool   LoadFromGlobal(Function<void (Stream&)> serialize, const char *name);
void   StoreToGlobal(Function<void (Stream&)> serialize, const char *name);

// Stores or loads the whole store, as the stream's mode says. The record ends with the
// magic 0x7D674D7B; a record without it leaves the stream in its error state.
void   SerializeGlobalConfigs(Stream& s);

} // namespace Qel
