// The HTML engine, the one header for its callers. A page is loaded and laid out into a display
// list (html_layout.h); this header draws it through the toolkit, hit-tests it, selects and copies
// its text, submits its forms, and routes the page area's mouse and keys through a small view state
// the caller keeps for each page shown. Nothing here allocates per frame except the toolkit's own
// edit boxes.
//
// A frame of the page area, in this order:
//     const html::PageEvent e = html::page_input(ui, doc, view, frame, fonts);  // then act on e
//     html::draw(ui, doc, view, frame, pictures);
//
// Index: [Fonts] [View state] [Drawing] [Hit testing] [Selection and copy] [Links] [Forms] [Input]
#pragma once

#include "game/pc/html/html_layout.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <climits>
#include <string>
#include <string_view>

namespace html {

// [Fonts]
// The toolkit font that draws engine font 0-9 (0-3 the standard ones, 4-9 the page fonts).
PcFont page_font(int font);
// The engine's fonts measured with a painter's advance tables, so that layout and drawing agree.
class PainterFonts final : public Fonts {
  public:
    explicit PainterFonts(const PcPainter& painter) : painter_(painter) {}
    const std::array<uint8_t, 256>& advance(int font) const override {
        return painter_.advance(page_font(font));
    }
    int height(int font) const override { return painter_.line_height(page_font(font)); }
    int descent(int font) const override { return painter_.descent(page_font(font)); }

  private:
    const PcPainter& painter_;
};

// [View state]
// A place in the text: a text run of the display list and a character boundary in it (`character`
// is the character under the point that found it).
struct TextPosition {
    int item = -1;
    int offset = 0;
    int character = 0;
};
// Its ends may be in either order; nothing is selected while they are equal.
struct Selection {
    TextPosition start, end;
    bool empty() const { return start.item < 0 || (start.item == end.item && start.offset == end.offset); }
};

// One page as shown: the caller keeps it with the page (a new page starts from a fresh one). The
// selection names display-list items: clear it when the page is laid out again.
struct PageView {
    int scroll = 0;                                // the page scroll in pixels
    std::array<int, kMaxScrollBoxes> box_scroll{}; // each scroll box's own scroll
    Selection selection;
    int focus = -1; // the form control that has the keyboard
    bool list_open = false;
    int list_top = 0; // the first option the open list shows
    std::array<EditState, kMaxControls> edits{};
    int hover_link = -1; // the link under the mouse (-1 for none), for the status bar

    // The left button: where and when it went down, the clicks in a row, what it pressed.
    bool pressed = false, dragging = false;
    int press_x = 0, press_y = 0, clicks = 0, press_link = -1, press_control = -1;
    double press_time = -1e9;
};

// What the caller tells the page each frame.
struct Frame {
    int x = 0, y = 0, width = 0, height = 0; // the page area on the screen, without its scroll bar
    int delivered = INT_MAX;                 // bytes of the page arrived so far
    double time = 0;                         // seconds since the page was shown (marquees)
    bool keys = true;                        // the page has the keyboard (not the address bar)
    bool middle_click = false;               // the middle button went down this frame
    Visited* visited = nullptr;              // followed links are added to it
};

// [Drawing]
// Draws the visible part of the page into the frame: the items delivered so far, offset by the
// scrolls and clipped to the area and their scroll box. Text fields are the toolkit's edit boxes
// and the scroll boxes' bars its scroll bars: they take their clicks from ui.in.
void draw(PcUi& ui, Document& doc, PageView& view, const Frame& frame, const Pictures& pictures);
// Where a marquee's text starts, relative to its box, `time` seconds after the page was shown: it
// enters from the right at 60 px a second and starts again once it has left on the left.
int marquee_offset(int text_width, int box_width, double time);

// [Hit testing]
// What answers at a point of the page (page coordinates): the first delivered item in display-list
// order with a link, an image map or a form control, where its scroll box shows it.
struct Hit {
    int item = -1;    // the answering item
    int link = -1;    // its link, or the image-map area's
    int area = -1;    // the image-map area that gave the link
    int control = -1; // a form control
    int picture = -1; // the picture item under the point, answering or not
};
Hit hit(const Document& doc, const PageView& view, int x, int y, int delivered);
// The text position at a point (page coordinates): inside a delivered, visible text run, or with
// `nearest` the closest one (same line first).
TextPosition word_at(const Document& doc, const PageView& view, const Fonts& fonts, int x, int y,
                     int delivered, bool nearest);

// [Selection and copy]
// One click puts both ends at `at`, two select the word around its character, three its line.
Selection select_clicks(const Document& doc, const TextPosition& at, int clicks);
// From the first to the last delivered text run.
Selection select_all(const Document& doc, int delivered);
// The selected text as it goes to the clipboard: spaces and CR LF between runs by how their
// lines ended, non-breaking spaces as spaces, at most 32,760 characters.
std::string copy_text(const Document& doc, const Selection& selection);

// [Links]
// What following a link does: open its resolved address (in a new window when it says so), add a
// favourite (a javascript: call of addFavorite), or nothing (any other javascript:).
struct LinkAction {
    enum class Kind : uint8_t { none, open, favourite };
    Kind kind = Kind::none;
    std::string address, title;
    bool new_window = false;
};
LinkAction link_action(const Document& doc, int link);
// The status bar's text for a link: its own status text, else its resolved address (up to 159).
std::string_view link_status(const Document& doc, int link, Address& scratch);

// [Forms]
// The form's named controls as "name=value&..." (the pressed submit button only; -1 for none),
// values escaped, cut at 5,990 bytes.
std::string form_data(const Document& doc, int form, int pressed_submit);
struct Submission {
    std::string address; // post: the resolved action; get: the action + "?" + the data (up to 199)
    std::string data;    // post only
    bool post = false;
};
Submission submit(const Document& doc, int form, int pressed_submit);

// [Input]
struct PageEvent {
    enum class Kind : uint8_t { none, open, favourite, submit, context_menu, back, forward };
    Kind kind = Kind::none;
    std::string address, data, title; // open: address; favourite: address, title; submit: address, data
    bool new_window = false, post = false;
    // context_menu: where (on the screen) and what is under the pointer (-1 for none): a link, and a
    // picture item (its address is doc.pool.view(doc.items[picture].address)).
    int x = 0, y = 0, link = -1, picture = -1;
    int form = -1, pressed = -1; // submit: the form and its pressed submit button (-1 for none)
};
// The page area's mouse and keys for one frame: hover, clicks and multi-clicks, text selection by
// dragging with autoscroll, links, form controls, Tab order, copying, select all and the scrolling
// keys. Call before draw(); clicks it acts on are consumed, those for text fields and scroll-box bars
// are left for draw(). A press in the page area is the browser's cue to take the keyboard from its
// address bar (Frame::keys); when the address bar takes it, the caller sets view.focus to -1.
PageEvent page_input(PcUi& ui, Document& doc, PageView& view, const Frame& frame, const Fonts& fonts);

} // namespace html
