// The page area's mouse and keys: clicks, selection, links, form controls and scrolling.
#include "game/pc/html/html_local.h"

#include "common/keys.h"

#include <cstdlib>

namespace html {
namespace {

constexpr double kMultiClickMs = 500; // presses less than this apart count on (ticks at most 499 apart)
// kSlop is the pixels a pointer may move between presses or before a drag starts; kAutoScroll is
// pixels per held frame outside the area, kLineStep per line key, kWheelStep per wheel notch in a
// scroll box.
constexpr int kSlop = 3, kAutoScroll = 12, kLineStep = 16, kWheelStep = 48;

// These kinds own an EditState, keep their click for the edit box and suppress the page's context
// menu.
bool is_text_kind(ControlKind k) {
    return k == ControlKind::text || k == ControlKind::password || k == ControlKind::textarea;
}

// Takes Tab: not hidden and placed; from the page also not a submit button.
bool takes_tab(const Document& doc, int k, bool from_page) {
    const Control& c = doc.controls[k];
    return c.item >= 0 && c.kind != ControlKind::hidden && !(from_page && c.kind == ControlKind::submit);
}

// Lives for one page_input call: its methods change view and doc in place and set event, which
// page_input returns.
struct Input {
    PcUi& ui;
    Document& doc;
    PageView& view;
    const Frame& frame;
    const Fonts& fonts;
    PageEvent event;

    PcInput& in() { return ui.in; }
    int max_scroll() const { return std::max(0, doc.height - frame.height); }
    int page_x(int x) const { return x - frame.x; }
    // Screen to page coordinates: with frame.y 100 and scroll 4, a pointer at y 110 is page y 14;
    // x takes no scroll.
    int page_y(int y) const { return y - frame.y + view.scroll; }

    void focus(int k);
    void move_focus(int direction);
    void show(int item);
    void follow(int link, bool new_window);
    void form_submit(int form, int pressed);
    bool list_click();
    void press(const Hit& under);
    void press_control(int k);
    void drag();
    void release(const Hit& under);
    void wheel();
    void control_keys();
    void page_keys();
};

// Scrolls only as far as brings the item into view; for an item taller than the frame the second
// test wins and its bottom edge shows. The result is clamped to the page.
void Input::show(int item) {
    const Rect r = place(doc, view, doc.items[item]).rect;
    if (r.y < view.scroll) view.scroll = r.y;
    if (r.y + r.h > view.scroll + frame.height) view.scroll = r.y + r.h - frame.height;
    view.scroll = std::clamp(view.scroll, 0, max_scroll());
}

// k of -1 drops the focus; every change closes an open list. A text control gets its caret at the
// end of its value, anchor 0, and shown_at set to the current time.
void Input::focus(int k) {
    view.focus = k;
    view.list_open = false;
    if (k < 0) return;
    const Control& c = doc.controls[k];
    if (is_text_kind(c.kind)) {
        EditState& st = view.edits[k];
        st.caret = static_cast<int>(c.value.size());
        st.anchor = 0;
        st.follow = true;
        st.shown_at = in().time;
    }
    // A control with no placed item gets the focus without scrolling.
    if (c.item >= 0) show(c.item);
}

// Tab and Shift+Tab: the next or previous control that takes the focus, round the end.
void Input::move_focus(int direction) {
    // Tries each offset from the current control, wrapping: with n 4, focus 0 and direction -1,
    // ((0-1)%4+4)%4 = 3. Step n comes back to the current control, so the focus stays when nothing
    // else qualifies; with no controls the loop never runs, so no % 0. Submit buttons are
    // reachable here because from_page is false.
    const int n = doc.control_count;
    for (int step = 1; step <= n; ++step) {
        const int k = ((view.focus + direction * step) % n + n) % n;
        if (takes_tab(doc, k, false)) return focus(k);
    }
}

void Input::follow(int link, bool new_window) {
    // A link whose action is none leaves the event untouched.
    LinkAction action = link_action(doc, link);
    if (action.kind == LinkAction::Kind::none) return;
    if (action.kind == LinkAction::Kind::open) {
        // The address is recorded as visited before it is moved into the event.
        if (frame.visited) frame.visited->add(action.address);
        event.kind = PageEvent::Kind::open;
        // A new window when the caller asks (middle click) or the link's own action asks.
        event.new_window = new_window || action.new_window;
    } else {
        event.kind = PageEvent::Kind::favourite;
        event.title = std::move(action.title);
    }
    event.address = std::move(action.address);
}

void Input::form_submit(int form, int pressed) {
    // A control outside any form has form -1 and submits nothing.
    if (form < 0) return;
    // pressed is the submit button whose value joins the data, or -1 for none, as for Enter in a
    // text field.
    Submission s = submit(doc, form, pressed);
    event.kind = PageEvent::Kind::submit;
    event.address = std::move(s.address);
    event.data = std::move(s.data);
    event.post = s.post;
    event.form = form;
    event.pressed = pressed;
}

// A click while a select's list is open: a row chooses, anything else closes the list.
bool Input::list_click() {
    // Nothing happens without a list rect or a left click.
    const Rect l = list_rect(doc, view, frame);
    if (l.empty() || !in().left_click) return false;
    // Any left click closes the list; one outside it returns false so the same click goes on to
    // press.
    view.list_open = false;
    if (!l.contains(in().x, in().y)) return false;
    Control& c = doc.controls[view.focus];
    // The row is the pointer's offset below the list's top less one pixel, divided by kListRow,
    // plus the rows scrolled off; a row outside the options changes nothing but still takes the
    // click.
    const int option = view.list_top + (in().y - l.y - 1) / kListRow;
    if (option >= 0 && option < c.option_count) c.selected = static_cast<int16_t>(option);
    in().left_click = false;
    return true;
}

void Input::press_control(int k) {
    Control& c = doc.controls[k];
    // Focus comes first so the control is shown and a text field's caret reset; press_control is
    // recorded so release can submit and drag does not select.
    focus(k);
    view.press_control = k;
    switch (c.kind) {
        case ControlKind::checkbox:
            c.checked = !c.checked;
            break;
        case ControlKind::radio:
            // Clears every radio with the same form and name, the clicked one included, then
            // checks it, so exactly one in the group stays checked.
            for (int j = 0; j < doc.control_count; ++j) {
                Control& o = doc.controls[j];
                if (o.kind == ControlKind::radio && o.form == c.form && o.name == c.name) o.checked = false;
            }
            c.checked = true;
            break;
        case ControlKind::select:
            view.list_open = c.option_count > 0;
            // Opens the list with the chosen option about half a list down, clamped so it starts
            // at or after row 0 and never past the last full list of options.
            view.list_top =
                std::clamp(c.selected - kListRows / 2, 0, std::max(0, c.option_count - list_rows(c)));
            break;
        default:
            break;
    }
    // A text field's click stays for its edit box, which puts the caret there.
    if (!is_text_kind(c.kind)) in().left_click = false;
}

void Input::press(const Hit& under) {
    const int x = in().x, y = in().y;
    // Milliseconds since the previous press; a negative value, time having gone back, never counts
    // as a repeat.
    const double elapsed = (in().time - view.press_time) * 1000.0;
    const bool again = elapsed >= 0 && elapsed < kMultiClickMs && std::abs(x - view.press_x) <= kSlop &&
                       std::abs(y - view.press_y) <= kSlop;
    // Capped at 3: select_clicks gives nothing for 1, the word for 2 and the line for 3.
    view.clicks = again ? std::min(view.clicks + 1, 3) : 1;
    view.press_time = in().time;
    view.press_x = x;
    view.press_y = y;
    view.pressed = true;
    view.dragging = false;
    view.press_link = under.link;
    view.press_control = -1;
    // Every press drops the focus first; press_control gives it back when the press lands on a
    // control.
    focus(-1);
    if (under.control >= 0) {
        // Pressing a control clears the page's selection.
        view.selection = {};
        press_control(under.control);
        return;
    }
    in().left_click = false;
    const int px = page_x(x), py = page_y(y);
    // With false only an exact hit on text counts.
    const TextPosition at = word_at(doc, view, fonts, px, py, frame.delivered, false);
    if (at.item >= 0) {
        view.selection = select_clicks(doc, at, view.clicks);
    } else {
        // Nothing selected, but a drag from here starts at the nearest text.
        const TextPosition near = word_at(doc, view, fonts, px, py, frame.delivered, true);
        view.selection = {near, near};
    }
}

void Input::drag() {
    // A drag starts once the pointer is more than kSlop pixels from the press on either axis, and
    // stays on until the next press.
    if (!view.dragging &&
        (std::abs(in().x - view.press_x) > kSlop || std::abs(in().y - view.press_y) > kSlop))
        view.dragging = true;
    // Only single-click drags off controls extend the selection; word and line selections stay as
    // made.
    if (!view.dragging || view.clicks != 1 || view.press_control >= 0) return;
    // Each held frame above or below the area scrolls 12 px.
    if (in().y < frame.y) view.scroll -= kAutoScroll;
    if (in().y >= frame.y + frame.height) view.scroll += kAutoScroll;
    view.scroll = std::clamp(view.scroll, 0, max_scroll());
    const TextPosition at = word_at(doc, view, fonts, page_x(in().x), page_y(in().y), frame.delivered, true);
    // The nearest-text lookup gives item < 0 only when there is no text, and the selection then
    // stays.
    if (at.item < 0) return;
    // start is set here only when the press found no text at all.
    if (view.selection.start.item < 0) view.selection.start = at;
    view.selection.end = at;
}

void Input::release(const Hit& under) {
    view.pressed = false;
    const int control = view.press_control;
    view.press_control = -1;
    // A release that ends a drag does nothing more.
    if (view.dragging) return;
    // A submit fires only when released over the button that was pressed; a link follows on a
    // single click, using the link under the press.
    if (control >= 0 && doc.controls[control].kind == ControlKind::submit && under.control == control)
        form_submit(doc.controls[control].form, control);
    else if (view.clicks == 1 && view.press_link >= 0)
        follow(view.press_link, false);
}

// The wheel over the open list scrolls it; over a scroll box with a bar, the box.
void Input::wheel() {
    // The wheel value is subtracted, so a positive notch moves the list or box content up.
    if (in().wheel == 0) return;
    // An open list takes the wheel before any scroll box under it.
    if (list_rect(doc, view, frame).contains(in().x, in().y)) {
        const Control& c = doc.controls[view.focus];
        view.list_top = std::clamp(view.list_top - in().wheel, 0, std::max(0, c.option_count - list_rows(c)));
        in().wheel = 0;
        return;
    }
    const int px = page_x(in().x), py = page_y(in().y);
    // The first box with a bar that contains the pointer takes the wheel; zeroing it means the
    // notch counts once.
    for (int k = 0; k < doc.scroll_box_count; ++k) {
        const ScrollBox& b = doc.scroll_boxes[k];
        if (!b.bar || !Rect{b.x, b.y, b.width, b.height}.contains(px, py)) continue;
        view.box_scroll[k] = std::clamp(view.box_scroll[k] - in().wheel * kWheelStep, 0,
                                        std::max(0, b.content_height - b.height));
        in().wheel = 0;
        return;
    }
}

void Input::control_keys() {
    const int k = view.focus;
    Control& c = doc.controls[k];
    const PcInput& keys = in();
    const bool tab = keys.key(vk::Tab);
    const bool enter = keys.key(vk::Return);
    switch (c.kind) {
        case ControlKind::text:
        case ControlKind::password:
        case ControlKind::textarea: {
            // pc_edit_keys edits the value and reports Tab and Enter as flags for this method to
            // act on.
            const unsigned result =
                pc_edit_keys(ui, view.edits[k], c.value, control_capacity(c), edit_flags(c));
            if (result & EditTab) return move_focus(keys.shift ? -1 : 1);
            // Enter in a one-line field submits its form with no button; in a textarea it is left
            // to the edit box.
            if ((result & EditSubmit) && c.kind != ControlKind::textarea) form_submit(c.form, -1);
            return;
        }
        case ControlKind::select: {
            if (tab) return move_focus(keys.shift ? -1 : 1);
            int chosen = c.selected;
            // Up and Down change the choice whether or not the list is open; Home and End only
            // while open. With no options the clamp gives 0.
            if (keys.key(vk::Up)) --chosen;
            if (keys.key(vk::Down)) ++chosen;
            if (view.list_open && keys.key(vk::Home)) chosen = 0;
            if (view.list_open && keys.key(vk::End)) chosen = c.option_count - 1;
            c.selected = static_cast<int16_t>(std::clamp(chosen, 0, std::max(0, c.option_count - 1)));
            // Enter or Escape close an open list; otherwise F4 or Space toggle it, opening only
            // when there are options.
            if (view.list_open && (enter || keys.key(vk::Escape)))
                view.list_open = false;
            else if (keys.key(vk::F4) || keys.key(vk::Space))
                view.list_open = !view.list_open && c.option_count > 0;
            // Moves list_top just enough to keep the chosen row in view: with 5 rows, top 0 and
            // selected 7, max(min(0, 7), 7-5+1) = 3.
            view.list_top = std::max(std::min<int>(view.list_top, c.selected), c.selected - list_rows(c) + 1);
            return;
        }
        case ControlKind::checkbox:
        case ControlKind::radio:
            if (tab) return move_focus(keys.shift ? -1 : 1);
            // Space acts as a click: a checkbox toggles, a radio is chosen in its group.
            if (keys.key(vk::Space)) press_control(k);
            // Cleared again because no button is down, so no release will come to end this press.
            view.press_control = -1;
            return;
        case ControlKind::submit:
            if (tab) return move_focus(keys.shift ? -1 : 1);
            if (enter || keys.key(vk::Space)) form_submit(c.form, k);
            return;
        case ControlKind::hidden:
            return;
    }
}

void Input::page_keys() {
    const PcInput& keys = in();
    // Backspace goes back and Shift+Backspace forward; no other key is read this frame.
    if (keys.key(vk::Back)) {
        event.kind = keys.shift ? PageEvent::Kind::forward : PageEvent::Kind::back;
        return;
    }
    // Ctrl+C or Ctrl+Insert copy; an empty selection or no host puts nothing on the clipboard.
    if (keys.ctrl && (keys.key('C') || keys.key(vk::Insert))) {
        const std::string text = copy_text(doc, view.selection);
        if (!text.empty() && ui.host) ui.host->clipboard_set(text);
        return;
    }
    if (keys.ctrl && keys.key('A')) {
        view.selection = select_all(doc, frame.delivered);
        return;
    }
    if (keys.key(vk::Tab)) {
        // From the page, Tab focuses the first control by index that is placed and neither hidden
        // nor a submit button.
        for (int k = 0; k < doc.control_count; ++k)
            if (takes_tab(doc, k, true)) return focus(k);
        return;
    }
    // A page step is the frame height less 16 px, or 200 px for frames under 41 px: 200 gives 184,
    // 40 gives 200.
    pc_scroll_keys(ui, view.scroll, kLineStep, frame.height < 41 ? 200 : frame.height - 16, max_scroll(),
                   true);
}

} // namespace

// Runs one frame's input in a fixed order: list click, press, drag or release, wheel, middle
// click, context menu, then keys. Returns the event left at the end, Kind::none when nothing
// happened.
PageEvent page_input(PcUi& ui, Document& doc, PageView& view, const Frame& frame, const Fonts& fonts) {
    Input input{ui, doc, view, frame, fonts, {}};
    PcInput& in = ui.in;
    // A focus index past control_count, such as one left over from a previous document, is
    // dropped.
    if (view.focus >= doc.control_count) input.focus(-1);
    // Clamped every frame because a new layout can change doc.height.
    view.scroll = std::clamp(view.scroll, 0, input.max_scroll());
    const Rect area{frame.x, frame.y, frame.width, frame.height};
    const bool over = area.contains(in.x, in.y);
    // Hit tests only over the area; elsewhere an empty Hit.
    const Hit under = over ? hit(doc, view, input.page_x(in.x), input.page_y(in.y), frame.delivered) : Hit{};
    // Set every frame, so it goes back to -1 once the pointer leaves a link.
    view.hover_link = under.link;

    if (!input.list_click()) {
        // A click on a scroll box's bar is the bar's.
        bool on_bar = false;
        // A press inside the kBoxBar-wide strip at a scroll box's right edge belongs to that box's
        // bar.
        for (int k = 0; k < doc.scroll_box_count && over; ++k) {
            const ScrollBox& b = doc.scroll_boxes[k];
            on_bar = on_bar || (b.bar && Rect{b.x + b.width - kBoxBar, b.y, kBoxBar, b.height}.contains(
                                             input.page_x(in.x), input.page_y(in.y)));
        }
        // Presses only when the click is still set, as list_click may have taken it.
        if (over && in.left_click && !on_bar) input.press(under);
    }
    // The frame of the press, with the button held, goes to drag, but without movement dragging
    // stays off; release runs on the first frame the button is up.
    if (view.pressed && in.left_held)
        input.drag();
    else if (view.pressed)
        input.release(under);
    if (over) input.wheel();
    // A middle click opens the link in a new window, overwriting any event set earlier this frame.
    if (over && frame.middle_click && under.link >= 0) input.follow(under.link, true);
    const bool edit_menu = under.control >= 0 && is_text_kind(doc.controls[under.control].kind);
    // Over a text control the right click is left for its edit menu; otherwise the context menu
    // replaces any event set this frame.
    if (over && in.right_click && !edit_menu) {
        in.right_click = false;
        input.event = {};
        input.event.kind = PageEvent::Kind::context_menu;
        input.event.x = in.x;
        input.event.y = in.y;
        input.event.link = under.link;
        input.event.picture = under.picture;
    }
    // Keys go to the focused control, else the page, and only when the frame passes keys and
    // nothing set an event.
    if (frame.keys && input.event.kind == PageEvent::Kind::none) {
        if (view.focus >= 0)
            input.control_keys();
        else
            input.page_keys();
    }
    return std::move(input.event);
}

} // namespace html
