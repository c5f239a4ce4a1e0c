// Replaying a recorded painting: one op byte and its little-endian operands per record.
#include <Painter/Painter.h>

namespace Qel {

namespace {

// Reads operands; a record cut short by the end of the stream fails (and so ends the
// replay) rather than being performed with undefined operands.
class OpReader {
public:
	// Keeps bare pointers into the string and copies nothing, so the string's buffer has to
	// outlive the reader.
	OpReader(const String& s) : p((const byte *)s.Begin()), e((const byte *)s.Begin() + s.GetLength()) {}

	// Looks at the position only. A failed read does not advance, so this can stay false after a
	// failure and a loop has to test Ok as well.
	bool   IsEof() const      { return p >= e; }
	bool   Ok() const         { return ok; }
	size_t Left() const       { return ok ? e - p : 0; }

	// Reads all n bytes or none. A failure is permanent and zeroes the target, so a caller can
	// read a whole record and test Ok once at the end.
	bool Bytes(void *t, size_t n) {
		if(!ok || (size_t)(e - p) < n) {
			ok = false;
			memset(t, 0, n);
			return false;
		}
		memcpy(t, p, n);
		p += n;
		return true;
	}
	byte   Byte()   { byte b = 0; Bytes(&b, 1); return b; }
	// The bytes 01 02 00 00 give 513. The top byte is widened to dword before the shift so that it
	// never shifts into the sign bit of an int.
	int    Int()    { byte b[4]; Bytes(b, 4); return (int)(b[0] | b[1] << 8 | b[2] << 16 | (dword)b[3] << 24); }
	double Double() {
		byte b[8];
		Bytes(b, 8);
		uint64 u = 0;
		// Starting from the last byte leaves b[0] lowest whatever the byte order of the machine;
		// memcpy then moves the bits into the double without converting the value.
		for(int i = 7; i >= 0; i--)
			u = u << 8 | b[i];
		double d;
		memcpy(&d, &u, 8);
		return d;
	}
	// x is read in its own statement because the order in which function arguments are evaluated
	// is not fixed, and y could otherwise be read first.
	Pointf Point()  { double x = Double(); return Pointf(x, Double()); }
	// The four bytes are copied as they lie, so the stream holds the memory layout of RGBA.
	RGBA   Color()  { RGBA c; Bytes(&c, 4); return c; }
	Xform2D Xform() {
		Xform2D m;
		m.x.x = Double();
		m.x.y = Double();
		m.y.x = Double();
		m.y.y = Double();
		m.t.x = Double();
		m.t.y = Double();
		return m;
	}
	Qel::Font Font() {
		byte b[8];
		Bytes(b, 8);
		// Words are unsigned here. Face, height and width are cast to int16_t to regain their
		// sign, so FF FF becomes -1, while the flags keep the full 0 to 65535.
		auto w = [&](int i) { return (int)(b[2 * i] | b[2 * i + 1] << 8); };
		Qel::Font f;
		f.Face((int16_t)w(0)).Flags(w(1)).Height((int16_t)w(2)).Width((int16_t)w(3));
		return f;
	}

private:
	const byte *p, *e;
	bool        ok = true;
};

} // namespace

void Painter::PlayPainting(const Painting& pw)
{
	OpReader r(pw.GetCommands());
	const ValueArray& data = pw.GetValues();
	int di = 0;
	// Images are not numbered in the stream; they are taken from the values in order of use.
	// Callers stop the replay on false, as later images could no longer be matched to their
	// records.
	auto image = [&](Image& img) {
		if(di >= data.GetCount() || !data[di].Is<Image>())
			return false;
		img = data[di++].To<Image>();
		return true;
	};
	while(!r.IsEof()) {
		int op = r.Byte();
		// Path operations come in pairs, even for absolute and odd for relative: 6 is a line to a
		// point, 7 a line by an offset. Other operations ignore rel.
		bool rel = op & 1;
		switch(op) {
		case 0: {
			RGBA c = r.Color();
			if(r.Ok())
				DoClear(c);
			break;
		}
		case 4: case 5: {
			Pointf p = r.Point();
			if(r.Ok())
				DoMove(p, rel);
			break;
		}
		case 6: case 7: {
			Pointf p = r.Point();
			if(r.Ok())
				DoLine(p, rel);
			break;
		}
		case 8: case 9: {
			// Declarators are initialised from left to right, so p1 is read before p.
			Pointf p1 = r.Point(), p = r.Point();
			if(r.Ok())
				DoQuadratic(p1, p, rel);
			break;
		}
		case 10: case 11: {
			Pointf p = r.Point();
			if(r.Ok())
				DoSmoothQuadratic(p, rel);
			break;
		}
		case 12: case 13: {
			Pointf p1 = r.Point(), p2 = r.Point(), p = r.Point();
			if(r.Ok())
				DoCubic(p1, p2, p, rel);
			break;
		}
		case 14: case 15: {
			Pointf p2 = r.Point(), p = r.Point();
			if(r.Ok())
				DoSmoothCubic(p2, p, rel);
			break;
		}
		case 16: case 17: {
			Pointf c = r.Point(), rr = r.Point();
			double a = r.Double(), s = r.Double();
			if(r.Ok())
				DoArc(c, rr, a, s, rel);
			break;
		}
		case 18: case 19: {
			Pointf rr = r.Point();
			double xa = r.Double();
			bool large = r.Byte(), sweep = r.Byte();
			Pointf p = r.Point();
			if(r.Ok())
				DoSvgArc(rr, xa, large, sweep, p, rel);
			break;
		}
		case 20: DoClose(); break;
		case 21: DoDivide(); break;
		case 22: {
			RGBA c = r.Color();
			if(r.Ok())
				DoFill(c);
			break;
		}
		case 23: {
			Xform2D m = r.Xform();
			byte flags = r.Byte();
			Image img;
			// Ok is tested first so that a record cut short does not use up an image.
			if(!r.Ok() || !image(img))
				return;
			DoFillImage(img, m, flags);
			break;
		}
		case 24: {
			Pointf p1 = r.Point();
			RGBA c1 = r.Color();
			Pointf p2 = r.Point();
			RGBA c2 = r.Color();
			int style = r.Byte();
			if(r.Ok())
				DoFillLinear(p1, c1, p2, c2, style);
			break;
		}
		case 25: {
			Pointf f = r.Point();
			RGBA c1 = r.Color();
			Pointf c = r.Point();
			double rad = r.Double();
			RGBA c2 = r.Color();
			int style = r.Byte();
			if(r.Ok())
				DoFillRadial(f, c1, c, rad, c2, style);
			break;
		}
		case 26: {
			double w = r.Double();
			RGBA c = r.Color();
			if(r.Ok())
				DoStroke(w, c);
			break;
		}
		case 27: {
			double w = r.Double();
			Xform2D m = r.Xform();
			byte flags = r.Byte();
			Image img;
			if(!r.Ok() || !image(img))
				return;
			DoStrokeImage(w, img, m, flags);
			break;
		}
		case 28: {
			double w = r.Double();
			Pointf p1 = r.Point();
			RGBA c1 = r.Color();
			Pointf p2 = r.Point();
			RGBA c2 = r.Color();
			int style = r.Byte();
			if(r.Ok())
				DoStrokeLinear(w, p1, c1, p2, c2, style);
			break;
		}
		case 29: {
			double w = r.Double();
			Pointf f = r.Point();
			RGBA c1 = r.Color();
			Pointf c = r.Point();
			double rad = r.Double();
			RGBA c2 = r.Color();
			int style = r.Byte();
			if(r.Ok())
				DoStrokeRadial(w, f, c1, c, rad, c2, style);
			break;
		}
		case 30: DoClip(); break;
		case 31: {
			Pointf p = r.Point();
			int ch = r.Int();
			Qel::Font f = r.Font();
			if(r.Ok())
				DoCharacter(p, ch, f);
			break;
		}
		case 32: {
			Pointf p = r.Point();
			int n = r.Int();
			bool hasdx = r.Byte();
			Qel::Font f = r.Font();
			// The count cannot exceed what the rest of the stream holds.
			size_t entry = hasdx ? 12 : 4;
			// A character takes 4 bytes and its advance 8. With 30 bytes left and advances
			// present, 30 / 12 allows 2, so a count of 3 ends the replay. Dividing avoids the
			// overflow that multiplying n could cause.
			if(!r.Ok() || n < 0 || (size_t)n > r.Left() / entry)
				return;
			Vector<wchar> text;
			Vector<double> dx;
			for(int i = 0; i < n; i++) {
				text.Add((wchar)(r.Int() & 0xffff));
				if(hasdx)
					dx.Add(r.Double());
			}
			DoText(p, text.begin(), f, n, hasdx ? dx.begin() : nullptr);
			break;
		}
		case 33: {
			double pos = r.Double();
			RGBA c = r.Color();
			if(r.Ok())
				DoColorStop(pos, c);
			break;
		}
		case 34: DoClearStops(); break;
		case 35: {
			double o = r.Double();
			if(r.Ok())
				DoOpacity(o);
			break;
		}
		case 36: case 37: case 38: case 39: case 46: {
			int b = r.Byte();
			if(!r.Ok())
				break;
			if(op == 36)
				DoLineCap(b);
			else if(op == 37)
				DoLineJoin(b);
			else if(op == 38)
				DoMiterLimit(b);
			else if(op == 39)
				DoEvenOdd(b);
			else
				DoInvert(b);
			break;
		}
		case 40: {
			int n = r.Int();
			// Covers the lengths only; the start value after them is caught by the Ok test that
			// follows the loop.
			if(!r.Ok() || n < 0 || (size_t)n > r.Left() / 8)
				return;
			Vector<double> dash;
			for(int i = 0; i < n; i++)
				dash.Add(r.Double());
			double start = r.Double();
			if(r.Ok())
				DoDash(dash, start);
			break;
		}
		case 41: {
			Xform2D m = r.Xform();
			if(r.Ok())
				DoTransform(m);
			break;
		}
		// Acts on this painter's own state stack, and nothing here balances it. Operation 43 also
		// closes the levels opened by 44 and 45.
		case 42: DoPushState(); break;
		case 43: DoPopState(); break;
		case 44: DoBeginMask(); break;
		case 45: {
			double q = r.Double();
			bool abs = r.Byte();
			if(r.Ok())
				DoBeginOnPath(q, abs);
			break;
		}
		case 47: {
			RGBA c1 = r.Color(), c2 = r.Color();
			Xform2D m = r.Xform();
			int style = r.Byte();
			if(r.Ok())
				DoFillLinearXform(c1, c2, m, style);
			break;
		}
		case 48: {
			double w = r.Double();
			RGBA c1 = r.Color(), c2 = r.Color();
			Xform2D m = r.Xform();
			int style = r.Byte();
			if(r.Ok())
				DoStrokeLinearXform(w, c1, c2, m, style);
			break;
		}
		case 49: {
			Pointf f = r.Point();
			RGBA c1 = r.Color(), c2 = r.Color();
			Xform2D m = r.Xform();
			int style = r.Byte();
			if(r.Ok())
				DoFillRadialXform(f, c1, c2, m, style);
			break;
		}
		case 50: {
			double w = r.Double();
			Pointf f = r.Point();
			RGBA c1 = r.Color(), c2 = r.Color();
			Xform2D m = r.Xform();
			int style = r.Byte();
			if(r.Ok())
				DoStrokeRadialXform(w, f, c1, c2, m, style);
			break;
		}
		default:
			break;
		}
		// Without this a failed read would loop forever, since the position no longer moves.
		// Operations already performed stay in effect.
		if(!r.Ok())
			return;
	}
}

} // namespace Qel
