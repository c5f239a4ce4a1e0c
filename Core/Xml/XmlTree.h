// XmlTreeNode: a whole XML document in memory, parsed with the pull reader and written back
// compact or indented with tabs.
#pragma once

namespace Qel {

// Represents a whole document with a single node type, whose kind decides whether text is a tag
// name, character data or the body of other markup. Children are owned by their parent, and
// copying a node copies its subtree. Trees come from ParseXmlTree, which may consult a
// ParseXmlFilter, or are built through Add and SetAttr, and WriteXmlTree turns them back into
// text. Looking up a missing child by name in a const tree gives the shared empty node instead of
// failing.
class XmlTreeNode : public Moveable<XmlTreeNode> {
public:
	XmlTreeNode() {}
	XmlTreeNode(const XmlTreeNode& n);
	XmlTreeNode(XmlTreeNode&& n) noexcept   { Take(n); }
	~XmlTreeNode()                          { Clear(); }

	XmlTreeNode& operator=(const XmlTreeNode& n);
	XmlTreeNode& operator=(XmlTreeNode&& n) noexcept;

	static const XmlTreeNode& Void();       // the shared empty node; never changed

	int  GetKind() const                    { return kind; }
	bool IsTag() const                      { return kind == XmlKind::Tag; }
	bool IsTag(const char *name) const      { return kind == XmlKind::Tag && text == name; }
	bool IsText() const                     { return kind == XmlKind::Text; }
	// Tests identity, not content: another node that happens to be empty is not void.
	bool IsVoid() const                     { return this == &Void(); }
	const String& GetText() const           { return text; }
	// Same field as GetText, so it is a tag name only if IsTag holds.
	const String& GetTag() const            { return text; }
	void SetKind(int k)                     { kind = k; }
	void SetText(const String& s)           { text = s; }
	void SetTag(const String& s)            { kind = XmlKind::Tag; text = s; }

	// Children.
	int  GetCount() const                   { return children.GetCount(); }
	// Access by index has no fallback, unlike access by name: i must be below GetCount().
	const XmlTreeNode& Node(int i) const    { return children[i]; }
	XmlTreeNode&       Node(int i)          { return children[i]; }
	const XmlTreeNode& operator[](int i) const { return children[i]; }
	XmlTreeNode&       operator[](int i)    { return children[i]; }
	XmlTreeNode& AddNode()                  { return children.Add(); }
	int  FindTag(const char *name) const;
	XmlTreeNode& Add(const char *name);
	XmlTreeNode& GetAdd(const char *name);
	const XmlTreeNode& operator[](const char *name) const;
	void Remove(int i)                      { children.Remove(i); }
	void Remove(const char *name);
	void SetChildCount(int n);
	String GatherText() const;
	bool HasTags() const;

	// Attributes, in document order.
	int  GetAttrCount() const               { return attrs.IsEmpty() ? 0 : attrs->GetCount(); }
	// Valid only for i below GetAttrCount(); a node without attributes may have no map to ask.
	const String& AttrId(int i) const       { return attrs->GetKey(i); }
	const String& Attr(int i) const         { return (*attrs)[i]; }
	String GetAttr(const char *name) const;
	int    AttrInt(const char *name, int def = INT_NULL) const;
	XmlTreeNode& SetAttr(const char *name, const String& value);
	XmlTreeNode& SetAttr(const char *name, int value);
	void   SetAttrs(HashMap<String, String>&& a);

	void Shrink();
	void Clear(); // releases everything; the destruction step

private:
	// A default-constructed node is therefore a document until SetTag or SetKind changes it.
	int    kind = XmlKind::Document;
	String text;
	OwnerArray<XmlTreeNode> children;
	// Empty until the first attribute is set, which keeps text nodes and plain elements small.
	One<HashMap<String, String>> attrs;

	void Take(XmlTreeNode& n);
};

// Vetoes elements while a tree is parsed.
class ParseXmlFilter {
public:
	// Asked once for each start tag the parser reads into the tree, parents before children. False
	// drops the element with its content, and nothing inside it is asked about.
	virtual bool AcceptTag(const String& name) = 0;
	// Follows the end of each accepted element; vetoed elements get no call, so a filter's own
	// stack must not count them.
	virtual void LeaveTag()                 {}
	virtual ~ParseXmlFilter() {}
};

// Skips the elements at the given paths ("/config/cache;/config/log"), with their content.
class IgnoreXmlPaths : public ParseXmlFilter {
public:
	IgnoreXmlPaths(const char *paths);

	bool AcceptTag(const String& name) override;
	void LeaveTag() override;

private:
	HashIndex<String> ignored;
	// Full paths of the accepted elements now open, the innermost last.
	Vector<String>    open;
};

// Parse flags: what the tree leaves out.
enum {
	// Separate bits; the default of 7 in the parse functions sets all three, leaving elements and
	// text.
	XML_IGNORE_DECLS    = 0x1,
	XML_IGNORE_PIS      = 0x2,
	XML_IGNORE_COMMENTS = 0x4,
};

// Write style.
enum {
	// TreeWriter clears the first two bits with the mask ~3 on its way down, so new values here
	// must be matched there.
	XML_HEADER  = 0x1,
	XML_DOCTYPE = 0x2,
	XML_PRETTY  = 0x4,
};

// A null filter accepts every element. The reader is read up to its end of input, not just to the
// end of one element.
XmlTreeNode ParseXmlTree(XmlReader& reader, int flags = 7, ParseXmlFilter *filter = nullptr);
XmlTreeNode ParseXmlTree(const char *text, int flags = 7, ParseXmlFilter *filter = nullptr);
XmlTreeNode ParseXmlTree(Stream& in, int flags = 7, ParseXmlFilter *filter = nullptr);
XmlTreeNode ParseXmlTreeFile(const char *path, int flags = 7, ParseXmlFilter *filter = nullptr);
XmlTreeNode ParseXmlTree(XmlReader& reader, ParseXmlFilter& filter, int flags = 7);
XmlTreeNode ParseXmlTree(const char *text, ParseXmlFilter& filter, int flags = 7);
XmlTreeNode ParseXmlTree(Stream& in, ParseXmlFilter& filter, int flags = 7);
XmlTreeNode ParseXmlTreeFile(const char *path, ParseXmlFilter& filter, int flags = 7);

// Skips the reader's token when the flags drop its kind.
bool SkipDroppedXmlNode(XmlReader& reader, int flags);

void   WriteXmlTree(Stream& out, const XmlTreeNode& node, dword style = 7);
String XmlTreeToString(const XmlTreeNode& node, dword style = 7);
// False if the file cannot be opened or the output reports an error after closing.
bool   SaveXmlTreeFile(const char *path, const XmlTreeNode& node, dword style = 7);

} // namespace Qel
