// XmlTreeNode: nodes, parsing with the pull reader (without recursion), the path filter and
// the writer's layout.
#include <Core/Core.h>

namespace Qel {

// Builds, edits, parses and writes the in-memory XML tree. The parse overloads for a text, a
// stream or a file wrap their source in an XmlReader and end in one loop, which hangs nodes below
// a document node and asks the filter before an element is added. TreeWriter walks the finished
// tree recursively and hands the indentation down from level to level. The attribute map exists
// only for nodes that were given attributes, so code here tests attrs for emptiness before it
// looks inside.
XmlTreeNode::XmlTreeNode(const XmlTreeNode& n) : kind(n.kind), text(n.text), children(n.children) {
	if(!n.attrs.IsEmpty())
		attrs.Create(*n.attrs);
}

XmlTreeNode& XmlTreeNode::operator=(const XmlTreeNode& n) {
	if(this != &n) {
		// The copy is complete before this node releases anything, so n may be one of its own
		// descendants, and a copy that throws leaves the node unchanged.
		XmlTreeNode copy(n);
		*this = std::move(copy);
	}
	return *this;
}

// n must not lie below this node, because Clear destroys the children before Take reads from n.
XmlTreeNode& XmlTreeNode::operator=(XmlTreeNode&& n) noexcept {
	if(this != &n) {
		Clear();
		Take(n);
	}
	return *this;
}

// Takes over the content without releasing what this node holds, so it fits only a fresh node or
// one just cleared. The source keeps its kind.
void XmlTreeNode::Take(XmlTreeNode& n) {
	kind = n.kind;
	text = std::move(n.text);
	// A moved-from String need not be empty, so the source's text is emptied explicitly.
	n.text.Clear();
	children = std::move(n.children);
	attrs = std::move(n.attrs);
}

// The kind stays, so a cleared Tag node is still a Tag, with an empty name.
void XmlTreeNode::Clear() {
	attrs.Clear();
	children.Clear();
	text.Clear();
}

const XmlTreeNode& XmlTreeNode::Void() {
	// Created on the first call and shared from then on; IsVoid recognizes it by its address.
	static XmlTreeNode empty;
	return empty;
}

// Looks only at direct children and returns the first match, so later elements of the same name
// are reached only by index.
int XmlTreeNode::FindTag(const char *name) const {
	for(int i = 0; i < children.GetCount(); i++)
		if(children[i].IsTag(name))
			return i;
	return -1;
}

XmlTreeNode& XmlTreeNode::Add(const char *name) {
	XmlTreeNode& n = children.Add();
	n.SetTag(name);
	return n;
}

XmlTreeNode& XmlTreeNode::GetAdd(const char *name) {
	int i = FindTag(name);
	return i >= 0 ? children[i] : Add(name);
}

// A missing child yields the shared empty node, which has no children itself, so a chain such as
// doc["a"]["b"] needs no tests in between.
const XmlTreeNode& XmlTreeNode::operator[](const char *name) const {
	int i = FindTag(name);
	return i >= 0 ? children[i] : Void();
}

void XmlTreeNode::Remove(const char *name) {
	int i = FindTag(name);
	if(i >= 0)
		children.Remove(i);
}

void XmlTreeNode::SetChildCount(int n) { children.SetCount(n); }

// Joins the direct text children only: for a node holding "a", an element with "x", and "c", the
// result is "ac".
String XmlTreeNode::GatherText() const {
	String r;
	for(const XmlTreeNode& n : children)
		if(n.IsText())
			r.Cat(n.text);
	return r;
}

bool XmlTreeNode::HasTags() const {
	for(const XmlTreeNode& n : children)
		if(n.IsTag())
			return true;
	return false;
}

// An absent attribute and one with an empty value both give an empty string.
String XmlTreeNode::GetAttr(const char *name) const {
	if(attrs.IsEmpty())
		return String();
	int i = attrs->Find(name);
	return i >= 0 ? (*attrs)[i] : String();
}

// An absent attribute reads as empty text, which is no number, so it gives def as well.
int XmlTreeNode::AttrInt(const char *name, int def) const {
	String v = GetAttr(name);
	CParser p(v);
	return p.IsSignedNumber() ? p.ReadSigned() : def;
}

XmlTreeNode& XmlTreeNode::SetAttr(const char *name, const String& value) {
	if(attrs.IsEmpty())
		attrs.Create();
	// An existing attribute is overwritten in its place, which keeps the document order; a new one
	// goes to the end.
	int i = attrs->Find(name);
	if(i >= 0)
		(*attrs)[i] = value;
	else
		attrs->Add(name, value);
	return *this;
}

XmlTreeNode& XmlTreeNode::SetAttr(const char *name, int value) { return SetAttr(name, IntToString(value)); }

// An empty map is not kept, so elements without attributes carry no allocation.
void XmlTreeNode::SetAttrs(HashMap<String, String>&& a) {
	if(a.IsEmpty())
		attrs.Clear();
	else
		attrs.Create(std::move(a));
}

void XmlTreeNode::Shrink() {
	if(!attrs.IsEmpty()) {
		if(attrs->IsEmpty())
			attrs.Clear();
		else
			attrs->Shrink();
	}
	children.Shrink();
}

// Parsing.

bool SkipDroppedXmlNode(XmlReader& reader, int flags) {
	if((reader.IsDecl() && (flags & XML_IGNORE_DECLS)) || (reader.IsPI() && (flags & XML_IGNORE_PIS)) ||
	   (reader.IsComment() && (flags & XML_IGNORE_COMMENTS))) {
		// Skipping moves the reader on, so after true the caller has to examine the new token from
		// the start, as the parse loop does with continue.
		reader.Skip();
		return true;
	}
	return false;
}

// The open elements are a stack of their nodes, so that nesting costs no call depth.
XmlTreeNode ParseXmlTree(XmlReader& r, int flags, ParseXmlFilter *filter) {
	XmlTreeNode doc;
	if(r.GetKind() == XmlKind::None)
		r.Skip(); // raises the error the first token met
	// Holds the ancestors of node, with doc at the bottom: inside <a><b> it holds doc and a while
	// node is b. The pointers stay good because an ancestor's child list does not grow while one
	// of its children is open.
	Vector<XmlTreeNode *> open;
	XmlTreeNode *node = &doc;
	for(;;) {
		if(open.IsEmpty()) {
			if(r.IsEof())
				break;
			if(r.IsEnd())
				throw XmlError("Unexpected end-tag: </" + r.ReadEnd(false) + ">");
		}
		else if(r.End()) {
			// Called only for accepted elements, since a vetoed one is never pushed on open.
			if(filter)
				filter->LeaveTag();
			node = open.Pop();
			continue;
		}
		if(SkipDroppedXmlNode(r, flags))
			continue;
		if(r.IsTag()) {
			// The count is the number of elements already open, so 1000 nested elements pass and
			// the 1001st throws.
			if(open.GetCount() >= XML_MAX_DEPTH)
				throw XmlError("Elements are nested too deeply");
			String name = r.ReadTag();
			if(filter && !filter->AcceptTag(name)) {
				// ReadTag has already entered the element, so its content and its end tag must be
				// consumed here, or the content would land in the parent.
				r.SkipEnd();
				continue;
			}
			XmlTreeNode& n = node->AddNode();
			n.SetTag(name);
			// The reader offers the attributes of the element just entered, so they are taken
			// before the loop reads on.
			n.SetAttrs(r.TakeAttrs());
			open.Add(node);
			node = &n;
			continue;
		}
		// Saved first, because the Read calls below advance the reader and change its kind.
		int kind = r.GetKind();
		if(kind == XmlKind::Declaration || kind == XmlKind::Instruction || kind == XmlKind::Comment) {
			XmlTreeNode& n = node->AddNode();
			n.SetKind(kind);
			n.SetText(kind == XmlKind::Declaration ? r.ReadDecl() : kind == XmlKind::Instruction ? r.ReadPI() : r.ReadComment());
			continue;
		}
		if(r.IsText()) {
			XmlTreeNode& n = node->AddNode();
			n.SetKind(XmlKind::Text);
			n.SetText(r.ReadText());
		}
		else
			r.ReadText();
	}
	return doc;
}

XmlTreeNode ParseXmlTree(const char *text, int flags, ParseXmlFilter *filter) {
	XmlReader r(text);
	return ParseXmlTree(r, flags, filter);
}

XmlTreeNode ParseXmlTree(Stream& in, int flags, ParseXmlFilter *filter) {
	XmlReader r(in);
	return ParseXmlTree(r, flags, filter);
}

XmlTreeNode ParseXmlTreeFile(const char *path, int flags, ParseXmlFilter *filter) {
	// Failure to open is reported as XmlError, so callers handle it together with syntax errors.
	FileIn in(path);
	if(!in.IsOpen())
		throw XmlError("Unable to open intput file!");
	return ParseXmlTree(in, flags, filter);
}

XmlTreeNode ParseXmlTree(XmlReader& reader, ParseXmlFilter& filter, int flags) { return ParseXmlTree(reader, flags, &filter); }
XmlTreeNode ParseXmlTree(const char *text, ParseXmlFilter& filter, int flags) { return ParseXmlTree(text, flags, &filter); }
XmlTreeNode ParseXmlTree(Stream& in, ParseXmlFilter& filter, int flags) { return ParseXmlTree(in, flags, &filter); }
XmlTreeNode ParseXmlTreeFile(const char *path, ParseXmlFilter& filter, int flags) { return ParseXmlTreeFile(path, flags, &filter); }

// A null list counts as empty and empty pieces are passed over: "/a;;/b;" gives /a and /b.
IgnoreXmlPaths::IgnoreXmlPaths(const char *paths) {
	for(const char *s = paths ? paths : ""; *s;) {
		const char *e = s;
		while(*e && *e != ';')
			e++;
		if(e > s)
			ignored.Add(String(s, e));
		s = *e ? e + 1 : e;
	}
}

bool IgnoreXmlPaths::AcceptTag(const String& name) {
	// The parent's full path is on top of the stack, so "cache" inside "/config" is looked up as
	// "/config/cache". Only accepted paths are pushed, which matches the parser's LeaveTag calls.
	String path = (open.IsEmpty() ? String() : open.Top()) + "/" + name;
	if(ignored.Find(path) >= 0)
		return false;
	open.Add(std::move(path));
	return true;
}

void IgnoreXmlPaths::LeaveTag() {
	if(!open.IsEmpty())
		open.Drop();
}

// Writing.

namespace {

struct TreeWriter {
	Stream& out;
	dword   style;

	void Escaped(const String& s, bool attr) { out.Put(XmlEscape(s, 0, attr)); }

	void Write(const XmlTreeNode& n, const String& ind, dword s) {
		if(s & XML_HEADER) {
			String h = XmlHeader("UTF-8", "1.0", nullptr);
			// Without XML_PRETTY the last two characters of the header are left off.
			out.Put(h.Begin(), h.GetLength() - (s & XML_PRETTY ? 0 : 2));
		}
		// The document type takes its name from the first element among the children; without one
		// nothing is written.
		if(s & XML_DOCTYPE)
			for(int i = 0; i < n.GetCount(); i++)
				if(n[i].IsTag()) {
					String d = XmlDocType(n[i].GetTag());
					out.Put(d.Begin(), d.GetLength() - 2);
					break;
				}
		switch(n.GetKind()) {
		case XmlKind::Document:
			// The mask clears XML_HEADER and XML_DOCTYPE, so both are written once at the top,
			// while XML_PRETTY is passed down: 7 becomes 4.
			for(int i = 0; i < n.GetCount(); i++)
				Write(n[i], ind, s & ~3);
			break;
		case XmlKind::Tag:
			WriteTag(n, ind, s & ~3);
			break;
		case XmlKind::Text:
			Escaped(n.GetText(), false);
			break;
		case XmlKind::Declaration:
			Markup(ind, "<!", n.GetText(), ">\r\n");
			break;
		case XmlKind::Instruction:
			Markup(ind, "<?", n.GetText(), "?>\r\n");
			break;
		case XmlKind::Comment:
			Markup(ind, "<!--", n.GetText(), "-->\r\n");
			break;
		}
	}

	// The text goes out unescaped, unlike that of text nodes, so it must not contain the closing
	// marker.
	void Markup(const String& ind, const char *open, const String& text, const char *close) {
		out.Put(ind);
		out.PutText(open);
		out.Put(text);
		out.PutText(close);
	}

	void WriteTag(const XmlTreeNode& n, const String& ind, dword s) {
		out.Put(ind);
		out.Put('<');
		out.Put(n.GetTag());
		for(int i = 0; i < n.GetAttrCount(); i++) {
			out.Put(' ');
			out.Put(n.AttrId(i));
			out.Put("=\"", 2);
			Escaped(n.Attr(i), true);
			out.Put('\"');
		}
		int count = n.GetCount();
		if(count == 0) {
			out.Put("/>", 2);
			return;
		}
		out.Put('>');
		String inner;
		// Children get lines of their own only when the first and the last are elements, since
		// added white space would become part of a text at either end. With ind "\r\n" the
		// children get "\r\n\t".
		if((s & XML_PRETTY) && n[0].IsTag() && n[count - 1].IsTag())
			inner = ind + "\t";
		for(int i = 0; i < count; i++)
			Write(n[i], inner, s);
		// The end tag goes on its own line, at the start tag's level, only if the children did.
		if(!inner.IsEmpty())
			out.Put(ind);
		out.Put("</", 2);
		out.Put(n.GetTag());
		out.Put('>');
	}
};

} // namespace

void WriteXmlTree(Stream& out, const XmlTreeNode& node, dword style) {
	TreeWriter w{out, style};
	// The indentation string includes the line break, and each level appends one tab to it.
	w.Write(node, style & XML_PRETTY ? String("\r\n") : String(), style);
}

String XmlTreeToString(const XmlTreeNode& node, dword style) {
	StringStream ss;
	WriteXmlTree(ss, node, style);
	return ss.GetResult();
}

bool SaveXmlTreeFile(const char *path, const XmlTreeNode& node, dword style) {
	FileOut out(path);
	if(!out.IsOpen())
		return false;
	WriteXmlTree(out, node, style);
	// Closed before the error test, so that a failure while closing counts too.
	out.Close();
	return !out.IsError();
}

} // namespace Qel
