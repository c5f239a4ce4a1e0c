// Style operations of a document; each walks the paragraphs so that they follow the change.
#include <RichText/RichText.h>

namespace Qel {

// SetStyle runs this with from equal to to: the ids stay, but the paragraphs of that style are
// touched. RemoveStyle sets no target, so its paragraphs get the default id.
bool RichText::StyleChangeOp::Apply(Para& p) {
	if(!(p.style_id == from))
		return false;
	p.style_id = to;
	p.Touch();
	return true;
}

bool RichText::SetStylesOp::Apply(Para& p) {
	p.Touch();
	if(styles.Find(p.style_id) < 0)
		p.style_id = Uuid();
	return true;
}

bool RichText::MergeStylesOp::Apply(Para& p) {
	// A style the target already has under this id is kept, even if the source defines it
	// differently. The result is false because the paragraph itself is not altered.
	if(target.styles.Find(p.style_id) < 0) {
		RichStyle& s = target.styles.Add(p.style_id, source.GetStyle(p.style_id));
		s.format.style_id = p.style_id;
	}
	return false;
}

bool RichText::OverrideStylesOp::Apply(Para& p) {
	int i = remap.Find(p.style_id);
	p.style_id = i >= 0 ? remap[i] : Uuid();
	p.Touch();
	return true;
}

Uuid RichText::GetStyleId(const String& name) const {
	int i = FindStyleByName(styles, name);
	return i >= 0 ? styles.GetKey(i) : Uuid();
}

void RichText::SetStyle(const Uuid& id, const RichStyle& style) {
	InvalidateLength();
	RichStyle& s = styles.GetAdd(id);
	s = style;
	s.format.style_id = id;
	// The stored copy drops the language and the page break, whatever the caller's style says.
	s.format.char_format.language = 0;
	s.format.new_page = false;
	StyleChangeOp op;
	op.from = op.to = id;
	ApplyParaOp(op);
}

void RichText::SetStyles(const RichStyleMap& map) {
	InvalidateLength();
	if(&map != &styles)
		styles = map;
	SetStylesOp op(styles);
	ApplyParaOp(op);
}

void RichText::RemoveStyle(const Uuid& id) {
	InvalidateLength();
	StyleChangeOp op;
	op.from = id;
	ApplyParaOp(op);
	// The paragraphs have left the style by now. Running backwards keeps the indexes still to be
	// visited valid when an entry goes.
	for(int i = styles.GetCount() - 1; i >= 0; i--)
		if(styles.GetKey(i) == id)
			styles.Remove(i);
}

void RichText::MergeStyles(const RichText& other) {
	InvalidateLength();
	MergeStylesOp op(*this, other);
	// The operation only reads the paragraphs of the other document.
	const_cast<RichText&>(other).ApplyParaOp(op);
}

void RichText::OverrideStyles(const RichStyleMap& map, bool match_names, bool keep_missing) {
	InvalidateLength();
	RichStyleMap fresh(map); // map may be the document's own
	RichStyleMap old = std::move(styles);
	styles = std::move(fresh);
	OverrideStylesOp op;
	for(int i = 0; i < old.GetCount(); i++) {
		const Uuid& id = old.GetKey(i);
		// The same id wins, then the same name if asked for, then the old style is kept if asked
		// for. A style that meets none of these gets no entry, and its paragraphs fall back to
		// Uuid().
		if(styles.Find(id) >= 0)
			op.remap.Add(id, id);
		else if(int k = match_names ? FindStyleByName(styles, old[i].name) : -1; k >= 0)
			op.remap.Add(id, styles.GetKey(k));
		else if(keep_missing) {
			SetStyle(id, old[i]);
			op.remap.Add(id, id);
		}
	}
	ApplyParaOp(op);
}

} // namespace Qel
