// A paragraph formatted for one width: its characters measured with their fonts, tabs
// resolved, broken into lines; recently formatted paragraphs live on in a process-wide cache.
#pragma once

namespace Qel {

struct RichPara::HeightInfo : Moveable<RichPara::HeightInfo> {
	int         ascent = 0;
	int         descent = 0;
	int         external = 0;
	int         ydelta = 0;           // an object's baseline offset; 0 for text
	RichObject *object = nullptr;     // into Lines::objects; null for text
};

struct RichPara::Line : Moveable<RichPara::Line> {
	int  ascent = 0;
	int  descent = 0;
	int  external = 0;
	int  pos = 0;         // index of the first character in Lines::text
	int  len = 0;
	int  ppos = 0;        // paragraph position of the first character
	int  plen = 0;
	int  xpos = 0;        // from the paragraph's left edge: margin, indent and alignment
	int  cx = 0;          // the content's width, indent excluded
	bool withtabs = false;

	int  GetHeight() const { return ascent + descent + external; }
};

struct RichPara::Lines : Moveable<RichPara::Lines> {
	int                          len = 0;   // paragraph positions
	int                          clen = 0;  // formatted characters (fields expanded)
	int                          cx = 0;    // the width formatted for
	Vector<wchar>                text;      // a tab is 9 + its fill kind; an object 'x'
	Vector<int>                  pos;
	Vector<int>                  width;
	Vector<HeightInfo>           height;
	Vector<const RichCharFormat *> format;
	Vector<Line>                 line;
	OwnerArray<RichCharFormat>   formats;
	OwnerArray<RichObject>       objects;
	int                          first_indent = 0;
	int                          next_indent = 0;
	bool                         incache = false;
	bool                         justified = false;
	int64                        cacheid = 0;

	Lines() = default;
	Lines(Lines&& b) noexcept           { Take(b); }
	Lines& operator=(Lines&& b) noexcept;
	~Lines();

	int  GetCount() const               { return line.GetCount(); }
	const Line& operator[](int i) const { return line[i]; }
	int  BodyHeight() const;
	void Justify(const RichParaFormat& format);

	// Moves everything from b; b is left empty.
	void Take(Lines& b);
	// Takes the content of a cached record of that paragraph and width, if there is one.
	bool TakeCached(int64 id, int width);
};

// How many formatted paragraphs the cache holds and how many characters those behind the
// newest hold; the number of paragraphs measured by this process (a hit measures nothing).
int   ParaLineCacheCount();
int   ParaLineCacheCharacters();
void  ParaLineCacheClear();
int64 ParaMeasureCount();

} // namespace Qel
