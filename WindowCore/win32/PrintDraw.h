// PrintDraw: a SystemDraw on a printer device context that prints a document page by page in
// dots of 1/600 inch. A failed spooler call aborts the document: later page calls do nothing.
#pragma once

namespace Qel {

class PrintDraw : public SystemDraw {
public:
	PrintDraw(HDC hdc, const char *docname);
	~PrintDraw() override;

	bool IsAborted() const              { return aborted; }

	void BeginPage() override;
	void EndPage() override;

private:
	bool aborted = false;

	void InitPrinter();
};

} // namespace Qel
