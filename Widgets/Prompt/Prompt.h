// Message boxes: the builder that lays out an icon, a message and up to three buttons and runs
// them modally on the GUI thread from any thread, the ready-made prompts, the hook that can
// take them all over; and the value-entry prompts that ask for one value (on the GUI thread
// too, whichever thread asks), with the report of an invalid value that every dialog's
// confirmation shows.
#pragma once

namespace Qel {

class PromptDlgWnd__ : public TopWindow {
public:
	bool    ShortcutKey(dword key) override;

	bool    escapeClicks = false;
	Button *first = nullptr;
};

typedef int (*PromptHookFn)(const Function<void(const String&)>& link, const char *title,
                            const Image& icon, const char *qtf, bool roles, const char *b1,
                            const char *b2, const char *b3, int cx, const Image& im1,
                            const Image& im2, const Image& im3);

void InstallPromptHook(PromptHookFn hook);

int PromptDialogBuild(const Function<void(const String&)>& link, const char *title,
                      const Image& icon, const char *qtf, bool roles, const char *b1,
                      const char *b2, const char *b3, int cx, const Image& im1, const Image& im2,
                      const Image& im3);
int PromptDialogWithLink(const Function<void(const String&)>& link, const char *title,
                         const Image& icon, const char *qtf, bool roles, const char *b1,
                         const char *b2, const char *b3, int cx);
int PromptDialog(const char *title, const Image& icon, const char *qtf, bool roles,
                 const char *b1, const char *b2 = nullptr, const char *b3 = nullptr, int cx = 0);
int PromptDialogWithRoles(const char *title, const Image& icon, const char *qtf,
                          const char *b1, const char *b2 = nullptr, const char *b3 = nullptr,
                          int cx = 0);

Image PromptYesImage();
void  SetPromptYesImage(const Image& img);
Image PromptNoImage();
void  SetPromptNoImage(const Image& img);
Image PromptAbortImage();
void  SetPromptAbortImage(const Image& img);
Image PromptRetryImage();
void  SetPromptRetryImage(const Image& img);

int PromptInformation(const char *qtf);
int PromptExclamation(const char *qtf);
int PromptExclamationPlain(const String& text);
int PromptError(const char *qtf);
int PromptOKCancel(const char *qtf);
int PromptErrorOKCancel(const char *qtf);
int PromptYesNo(const char *qtf);
int PromptErrorYesNo(const char *qtf);
int PromptYesNoCancel(const char *qtf);
int PromptErrorYesNoCancel(const char *qtf);
int PromptAbortRetry(const char *qtf);
int PromptErrorAbortRetry(const char *qtf);
int PromptRetryCancel(const char *qtf);
int PromptErrorRetryCancel(const char *qtf);
int PromptAbortRetryIgnore(const char *qtf);
int PromptErrorAbortRetryIgnore(const char *qtf);
int PromptSaveDontSaveCancel(const char *qtf);

// The form of the text prompts: a label, one text editor, OK and Cancel.
struct EditStringLayout__layid {};

template <class Base>
struct WithEditStringLayout : Base, EditStringLayout__layid {
	Label      lbl;
	EditString text;
	Button     ok;
	Button     cancel;
};

void ApplyEditStringLayout(WithEditStringLayout<TopWindow>& w);

// The label text with the editor's length and its limit: "Seed URL (12/200)".
void UpdateEntryLengthLabel(Label& label, const String& labelText, const EditString& editor);

bool ValueEntryPromptEx(String& s, const char *caption, const char *label, int (*filter)(int),
                        int maxlen, bool notnull);
bool ValueEntryPrompt(String& s, const char *caption, const char *label, int maxlen = 0);
bool ValueEntryPromptFiltered(String& s, const char *caption, const char *label,
                              int (*filter)(int), int maxlen = 0);
bool ValueEntryPromptNotNull(String& s, const char *caption, const char *label, int maxlen = 0);
bool ValueEntryPromptFilteredNotNull(String& s, const char *caption, const char *label,
                                     int (*filter)(int), int maxlen = 0);
bool ValueEntryPromptWEx(WString& s, const char *caption, const char *label, int (*filter)(int),
                         int maxlen, bool notnull);
bool ValueEntryPromptW(WString& s, const char *caption, const char *label, int maxlen = 0);
bool ValueEntryPromptWFiltered(WString& s, const char *caption, const char *label,
                               int (*filter)(int), int maxlen = 0);
bool ValueEntryPromptWNotNull(WString& s, const char *caption, const char *label, int maxlen = 0);
bool ValueEntryPromptWFilteredNotNull(WString& s, const char *caption, const char *label,
                                      int (*filter)(int), int maxlen = 0);

// The forms of the number and date prompts.
struct EditIntLayout__layid {};
struct EditDoubleLayout__layid {};
struct EditDateLayout__layid {};

template <class Base>
struct WithEditIntLayout : Base, EditIntLayout__layid {
	Label   lbl;
	EditInt number;
	Button  ok;
	Button  cancel;
};

template <class Base>
struct WithEditDoubleLayout : Base, EditDoubleLayout__layid {
	Label      lbl;
	EditDouble number;
	Button     ok;
	Button     cancel;
};

template <class Base>
struct WithEditDateLayout : Base, EditDateLayout__layid {
	Label    lbl;
	DropDate date;
	Button   ok;
	Button   cancel;
};

void ApplyEditIntLayout(WithEditIntLayout<TopWindow>& w);
void ApplyEditDoubleLayout(WithEditDoubleLayout<TopWindow>& w);
void ApplyEditDateLayout(WithEditDateLayout<TopWindow>& w);

bool ValueEntryPromptInt(int& value, const char *caption, const char *label, int min = -INT_MAX,
                         int max = INT_MAX, bool notnull = false);
bool ValueEntryPromptDouble(double& value, const char *caption, const char *label,
                            double min = -1e307, double max = 1e307, bool notnull = false);
bool ValueEntryPromptDate(Date& value, const char *caption, const char *label,
                          Date min = Date(-4000, 1, 1), Date max = Date(4000, 1, 1), bool notnull = false);

// The error-value hook of the widget package: shows an error value's text and answers true;
// false at once for any other value.
bool ValueEntryErrorPrompt(const Value& v);

} // namespace Qel
