// The process-wide cache of formatted paragraphs: a destroyed record becomes the newest entry,
// a formatting of the same paragraph at the same width takes it back without measuring.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Formatted lines are recycled here: the destructor of a Lines record moves its content to the
// front of a shared list, and TakeCached removes a matching entry and hands its content over. One
// lock guards the list. The incache flag marks the entries, so that destroying one does not store
// it again.
struct sParaLineCache {
	LazyMutex          lock;
	OwnerArray<RichPara::Lines> entries; // newest first
};

sParaLineCache& Cache() {
	static sParaLineCache c;
	return c;
}

} // namespace

void RichPara::Lines::Take(Lines& b) {
	len = b.len;
	clen = b.clen;
	cx = b.cx;
	text = std::move(b.text);
	pos = std::move(b.pos);
	width = std::move(b.width);
	height = std::move(b.height);
	format = std::move(b.format);
	line = std::move(b.line);
	formats = std::move(b.formats);
	objects = std::move(b.objects);
	first_indent = b.first_indent;
	next_indent = b.next_indent;
	incache = b.incache;
	justified = b.justified;
	cacheid = b.cacheid;
	b.len = b.clen = 0;
	// Id 0 keeps the emptied record from being cached when it is destroyed.
	b.cacheid = 0;
	b.justified = false;
}

RichPara::Lines& RichPara::Lines::operator=(Lines&& b) noexcept {
	if(this != &b)
		Take(b);
	return *this;
}

bool RichPara::Lines::TakeCached(int64 id, int w) {
	sParaLineCache& c = Cache();
	RichPara::Lines *hit = nullptr;
	{
		Mutex::Lock __(c.lock.Get());
		for(int i = 0; i < c.entries.GetCount(); i++) {
			Lines& e = c.entries[i];
			if(e.cacheid == id && e.cx == w) {
				hit = c.entries.Detach(i);
				break;
			}
		}
	}
	if(!hit)
		return false;
	Take(*hit);
	// Take copied the entry's flag; left set, it would keep this record from returning to the
	// cache.
	incache = false;
	delete hit;
	return true;
}

RichPara::Lines::~Lines() {
	if(!cacheid || line.IsEmpty() || incache)
		return;
	sParaLineCache& c = Cache();
	OwnerArray<Lines> cut;
	{
		Mutex::Lock __(c.lock.Get());
		// Set before Take, so that the new entry inherits the mark.
		incache = true;
		c.entries.Insert(0).Take(*this);
		int total = 0;
		// Counting starts behind the newest entry, which stays however long it is. With 6000 and
		// 5000 characters behind it, the second passes 10000 and is cut with everything older.
		for(int i = 1; i < c.entries.GetCount(); i++) {
			if(i > 64) {
				while(c.entries.GetCount() > i)
					cut.Add(c.entries.Detach(i));
				break;
			}
			total += c.entries[i].clen;
			if(total > 10000) {
				while(c.entries.GetCount() > i)
					cut.Add(c.entries.Detach(i));
				break;
			}
		}
	}
	// cut entries are marked as cached, so destroying them stores nothing
}

int ParaLineCacheCount() {
	sParaLineCache& c = Cache();
	Mutex::Lock __(c.lock.Get());
	return c.entries.GetCount();
}

int ParaLineCacheCharacters() {
	sParaLineCache& c = Cache();
	Mutex::Lock __(c.lock.Get());
	int n = 0;
	for(int i = 1; i < c.entries.GetCount(); i++)
		n += c.entries[i].clen;
	return n;
}

void ParaLineCacheClear() {
	sParaLineCache& c = Cache();
	// Declared before the lock, so the entries are destroyed after it is released.
	OwnerArray<RichPara::Lines> cut;
	Mutex::Lock __(c.lock.Get());
	while(c.entries.GetCount())
		cut.Add(c.entries.Detach(0));
}

} // namespace Qel
