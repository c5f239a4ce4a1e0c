// The names of the widgets' shared pictures, in image-number order (the
// picture generator reads this list too).
#pragma once

// Each name passes through X to become an I_ enumerator, a getter function and a lookup string, so
// it must be a valid identifier and occur only once. Its place is its image number: arrow is 0,
// exclamation 1, smallcheck 5. Inserting or moving a name renumbers those after it, so the picture
// blocks must be generated again in the same order. Case matters: plus and Plus, or remove and
// Remove, are separate pictures.
#define QEL_CTRLIMG_NAMES(X) \
	X(arrow) X(exclamation) X(information) X(question) X(error) X(smallcheck) X(smallup) \
	X(smalldown) X(smallleft) X(smallright) X(spinup3) X(spinup2) X(spinup) X(spindown3) \
	X(spindown2) X(spindown) X(reporticon) X(smallreporticon) X(ibeam0) X(HandCursor) \
	X(HelpCursor0) X(HelpCursor1) X(write) X(open) X(open__DARK) X(save) X(save_as) X(print) \
	X(new_doc) X(menu_window) X(undo) X(redo) X(select_all) X(cut) X(copy) X(paste_vert) X(paste) \
	X(sort) X(remove) X(menu_check) X(menu_radio) X(right_arrow) X(white_right_arrow) X(check) \
	X(white_check) X(left_arrow) X(white_left_arrow) X(cross) X(up_arrow) X(down_arrow) X(minus) \
	X(minus__UHD) X(plus) X(plus__UHD) X(selection) X(MkDir) X(Dir) X(DirUp) X(File) X(Plus) \
	X(Minus) X(Toggle) X(Share) X(CdRom) X(Hd) X(Diskette) X(Computer) X(Flash) X(Network) \
	X(Group) X(Var) X(Home) X(MenuCheck1) X(MenuCheck0) X(Empty16x16) X(MenuRadio0) X(MenuRadio1) \
	X(set_transparent) X(wheel_cursor) X(white_wheel_cursor) X(column_cursor) X(swap_color_cursor) \
	X(fetch_color) X(fetch_color_cursor) X(tab_wheel) X(hthumb) X(hthumb1) X(vthumb) X(vthumb1) \
	X(treeminus__UHD) X(treeplus__UHD) X(treeplus) X(treeminus) X(Add) X(Remove) X(SmallDown) \
	X(SmallUp) X(SmallRight) X(SmallLeft) X(go_back) X(go_forward) X(font_size) X(font_size__DARK) \
	X(help) X(focus_h) X(focus_v) X(checkers) X(SmallDot) X(SmallDotH) X(BigDot) X(BigDotH) X(Bg) \
	X(SortUp) X(SortDown) X(color_edit) X(HorzPos__UHD) X(HorzPos) X(HorzSplit__UHD) X(HorzSplit)
