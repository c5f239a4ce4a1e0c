// The SVG path data grammar.
#include <Painter/Painter.h>

namespace Qel {

namespace {

// Reads SVG path data and replays it on a painter in absolute coordinates. PathReader supplies
// numbers, pairs and flags from the lexer, and ParseSVGPath keeps the current point and the start
// of the subpath while it handles one command letter after another. Groups of numbers repeat a
// command until no number follows.
struct PathReader {
	CParser& p;

	bool   IsNumber() const { return p.IsDouble(); }
	double Coord() {
		p.Char(',');
		return p.IsDouble() ? p.ReadDouble() : 0;
	}
	Pointf Pair() {
		// Read into a variable first, because the order in which function arguments are evaluated
		// is not fixed and x could otherwise receive the second number.
		double x = Coord();
		return Pointf(x, Coord());
	}
	bool Next() { // another group follows
		p.Char(',');
		return p.IsDouble();
	}
	// Takes a single character, because flags may be written without separators: "01" is two
	// flags, 0 and then 1, not the number 1.
	bool Flag() {
		while(p.Char(','))
			;
		if(p.IsChar('0') || p.IsChar('1')) {
			bool b = p.IsChar('1');
			p.GetChar();
			p.SkipSpaces();
			return b;
		}
		return false;
	}
};

} // namespace

Painter& ParseSVGPath(Painter& sw, CParser& p)
{
	PathReader r{p};
	Pointf P(0, 0), S(0, 0);
	bool accepted = false;
	while(!p.IsEof()) {
		int c = p.GetChar();
		p.SkipSpaces();
		if(!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
			break;
		bool rel = c >= 'a';
		c &= ~0x20;
		auto rp = [&](Pointf q, Pointf base) { return rel ? q + base : q; };
		switch(c) {
		case 'M': {
			P = rp(r.Pair(), P);
			S = P;
			sw.DoMove(P, false);
			accepted = true;
			// Further pairs after a move are lines: "m 10 10 5 0" moves to (10, 10) and draws to
			// (15, 10).
			while(r.Next()) {
				P = rp(r.Pair(), P);
				sw.DoLine(P, false);
			}
			break;
		}
		case 'L':
			while(r.Next()) {
				P = rp(r.Pair(), P);
				sw.DoLine(P, false);
			}
			accepted = true;
			break;
		case 'H':
		case 'V':
			while(r.Next()) {
				double v = r.Coord();
				double& a = c == 'H' ? P.x : P.y;
				a = rel ? a + v : v;
				sw.DoLine(P, false);
				accepted = true;
			}
			break;
		case 'C':
			while(r.Next()) {
				Pointf c1 = r.Pair(), c2 = r.Pair(), e = r.Pair();
				// All points of a relative group count from the point where the group starts, so P
				// changes only after the call.
				sw.DoCubic(rp(c1, P), rp(c2, P), rp(e, P), false);
				P = rp(e, P);
				accepted = true;
			}
			break;
		case 'S':
			while(r.Next()) {
				Pointf c2 = r.Pair(), e = r.Pair();
				sw.DoSmoothCubic(rp(c2, P), rp(e, P), false);
				P = rp(e, P);
				accepted = true;
			}
			break;
		case 'Q':
			while(r.Next()) {
				Pointf c1 = r.Pair(), e = r.Pair();
				sw.DoQuadratic(rp(c1, P), rp(e, P), false);
				P = rp(e, P);
				accepted = true;
			}
			break;
		case 'T':
			while(r.Next()) {
				Pointf e = r.Pair();
				sw.DoSmoothQuadratic(rp(e, P), false);
				P = rp(e, P);
				accepted = true;
			}
			break;
		case 'A':
			while(r.Next()) {
				Pointf rad = r.Pair();
				p.Char(',');
				double rot = p.IsDouble() ? p.ReadDouble() : 0;
				bool large = r.Flag();
				bool sweep = r.Flag();
				Pointf e = r.Pair();
				sw.DoSvgArc(rad, rot * M_PI / 180, large, sweep, rp(e, P), false);
				P = rp(e, P);
				accepted = true;
			}
			break;
		case 'Z':
			sw.DoClose();
			// A relative command after the close counts from the start of the subpath.
			P = S;
			accepted = true;
			break;
		default:
			goto end;
		}
	}
end:
	if(!accepted)
		sw.DoMove(Pointf(0, 0), false);
	return sw;
}

Painter& ParseSVGPath(Painter& sw, const char *path)
{
	CParser p(path);
	try {
		ParseSVGPath(sw, p);
	}
	catch(CParser::Error&) {
		// What was read before the error stays.
	}
	return sw;
}

} // namespace Qel
