// Shared by the image-list files.
#pragma once

namespace Qel {

// Guards image building, raw access and lookups by name (recursive).
extern LazyMutex ImageListLock;

} // namespace Qel
