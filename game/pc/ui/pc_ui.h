// The in-game computer's widget toolkit: an immediate-mode library over a 512 x 384 virtual
// screen. Every widget draws itself through a PcPainter and reports what the user did to it in
// the same call; the caller owns each widget's state. Depends on common/ only, so every rule here
// runs headless with a recording painter.
//
// Index: [Screen and colours] [Painter] [Host] [Input] [Context] [Window manager] [Widgets]
//        [Edit boxes] [Icons] [Pointer] [Glass]
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// [Screen and colours]
constexpr int kPcScreenW = 512, kPcScreenH = 384;
constexpr int kPcDesktopBottom = 355; // the desktop is y 0-355, the taskbar y 356-383
constexpr int kPcTaskbarY = 356;

namespace pc_colour {
constexpr uint32_t face = 0xC0C0C0, shadow = 0x808080, highlight = 0xFFFFFF, light = 0xDFDFDF,
                   dark = 0x000000, select = 0x000080, muted = 0x404040, desktop = 0x3A6EA5,
                   inactive_title = 0xD4D0C8, white = 0xFFFFFF, black = 0x000000;
} // namespace pc_colour

// Sounds the toolkit asks for (the game's sound bank numbers).
namespace pc_sound {
constexpr int click = 4, error = 48, notice = 35;
} // namespace pc_sound

// [Painter]: what the toolkit draws with. Coordinates are virtual-screen pixels; colours are
// 0xAARRGGBB with an alpha byte of 0 meaning opaque.
enum class PcFont : uint8_t { Normal, Bold, Logo, Bios, NotepadFirst };
// Notepad's fonts: four faces in five sizes, made on first use.
constexpr int kNotepadFaces = 4, kNotepadSizes = 5;
// The web page's fonts beyond the four standard ones, made on first use: Tahoma 24 bold, 18 bold,
// 13 italic, 11, Courier New 13 and Tahoma 13 bold italic.
constexpr int kPageFonts = 6;
constexpr int kPageFontFirst = static_cast<int>(PcFont::NotepadFirst) + kNotepadFaces * kNotepadSizes;
constexpr int kPcFontCount = kPageFontFirst + kPageFonts;
constexpr PcFont pc_notepad_font(int face, int size) {
    return static_cast<PcFont>(static_cast<int>(PcFont::NotepadFirst) + face * kNotepadSizes + size);
}
constexpr PcFont pc_page_font(int index) {
    return static_cast<PcFont>(kPageFontFirst + index);
}
// What a font is made from: the face, the height in pixels and the style.
struct PcFontFace {
    const char* face;
    int height;
    bool bold, italic;
};
PcFontFace pc_font_face(PcFont font);

// A picture the toolkit can draw: RGBA rows top-down. Its id tells pictures apart: a picture with
// other pixels gets a new id (pc_new_image_id), so painters may keep what they made of it. A picture
// redrawn in place at the same size keeps its id and bumps its revision instead.
struct PcImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t id = 0;
    uint32_t revision = 0;
};
uint32_t pc_new_image_id();
// The picture shrunk by a whole step (each pixel the mean of a block) until neither side is longer
// than `max_side`, with a new id; an empty picture when it already fits.
PcImage pc_image_shrunk(const PcImage& image, int max_side);

class PcPainter {
  public:
    virtual ~PcPainter() = default;
    virtual void fill(int x, int y, int w, int h, uint32_t colour) = 0;
    // Top colour to bottom colour.
    virtual void gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) = 0;
    virtual void triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) = 0;
    virtual void disc(float cx, float cy, float radius, uint32_t colour) = 0;
    // A straight stroke `width` pixels wide.
    virtual void line(float x0, float y0, float x1, float y1, float width, uint32_t colour) = 0;
    // `y` is the top of the font's line box.
    virtual void text(PcFont font, int x, int y, std::string_view text, uint32_t colour) = 0;
    // Text drawn upwards (rotated a quarter turn anticlockwise), its baseline start at (x, y).
    virtual void text_up(PcFont font, int x, int y, std::string_view text, uint32_t colour) = 0;
    // Per-byte advance widths and line height of a font: text is measured without drawing.
    virtual const std::array<uint8_t, 256>& advance(PcFont font) const = 0;
    virtual int line_height(PcFont font) const = 0;
    // Pixels of the line box below the baseline.
    virtual int descent(PcFont font) const = 0;
    // The y at which to draw a line of the font so that its capitals are centred in a box.
    virtual int center_y(PcFont font, int y, int box_height) const = 0;
    // Icon 0-28, 32 x 32 (large) or 16 x 16, from its pixel art (pc_icon_art).
    virtual void icon(int icon, int x, int y, bool large, bool selected) = 0;
    // The scroll bars' 2 x 2 white and silver checker.
    virtual void checker(int x, int y, int w, int h) = 0;
    // A picture scaled into (x, y, w, h). It must stay alive until the frame has been drawn.
    virtual void image(const PcImage& image, int x, int y, int w, int h) = 0;
    // Drawing outside the rectangle is dropped until unclip(); clips do not nest.
    virtual void clip(int x, int y, int w, int h) = 0;
    virtual void unclip() = 0;
};

int pc_text_width(const PcPainter& painter, PcFont font, std::string_view text);

// [Host]: what the toolkit needs from the game outside it.
class PcHost {
  public:
    virtual ~PcHost() = default;
    virtual void play(int sound, float volume) = 0;
    // CP1251 text; false when the clipboard cannot be opened.
    virtual bool clipboard_set(const std::string& text) = 0;
    virtual bool clipboard_get(std::string& text) = 0;
};

// [Input]: one frame of the computer's input, in virtual-screen coordinates.
struct PcInput {
    int x = -100, y = -100;                       // (-100, -100) while the player is not at the desk
    bool left_click = false, right_click = false; // consumed by the first widget that acts on them
    bool left_held = false, right_held = false, middle_held = false;
    int wheel = 0;                   // notches this frame
    std::array<bool, 256> pressed{}; // keys pressed this frame, by virtual-key code
    bool shift = false, ctrl = false;
    std::array<char, 64> typed{}; // CP1251 characters typed this frame, in order
    int typed_count = 0;
    double time = 0; // running time in seconds

    bool key(int vk) const { return pressed[static_cast<uint8_t>(vk)]; }
    std::string_view chars() const { return {typed.data(), static_cast<size_t>(typed_count)}; }
    bool in(int rx, int ry, int rw, int rh) const { return x >= rx && y >= ry && x < rx + rw && y < ry + rh; }
};

// [Edit boxes]: the state of one box, owned by its caller.
struct EditState {
    int caret = 0;  // byte index 0 ... length
    int anchor = 0; // 0: no selection; else the selection's other end + 1
    int scroll = 0; // single-line: first visible character
    int first_line = 0;
    int bar_pos = 0;    // multi-line: the scroll bar's position in pixels (15 a line)
    bool follow = true; // scroll to show the caret at the next drawing
    int desired_x = 0;  // x + 1 kept for Up and Down, 0 when unset
    int lines_per_page = 1;
    int wrap_width = 0;
    double shown_at = 0; // the caret blinks from the last change or move

    bool has_selection() const { return anchor != 0 && anchor - 1 != caret; }
    int selection_start() const { return has_selection() && anchor - 1 < caret ? anchor - 1 : caret; }
    int selection_end() const { return has_selection() && anchor - 1 > caret ? anchor - 1 : caret; }
};

enum EditFlags : unsigned { EditPassword = 1, EditMultiLine = 2, EditReadOnly = 4, EditGrey = 8 };
enum EditResult : unsigned { EditSubmit = 1, EditTab = 2, EditEscape = 4, EditChanged = 8, EditMoved = 16 };

// [Context]: all state of the computer's shell that is not an application's own.
enum class ModalKind : uint8_t {
    None = 0,
    Message = 1,
    Shutdown = 4,
    ShutdownConfirmed = 5,
    Run = 6,
    BrowserProperties = 7,
    ClearTemporaryFiles = 8,
    AddFavourite = 9,
    OfflinePage = 10,
};

constexpr int kWindowKinds = 10;
enum WindowKind : int {
    KindBrowser = 0,
    KindDialup = 1,
    KindDocuments = 2,
    KindFtp = 3,
    KindCompressor = 4,
    KindMessenger = 5,
    KindMinesweeper = 6,
    KindSolitaire = 7,
    KindButtonMaker = 8,
    KindMail = 9,
};

constexpr int kEditPoolSize = 96;
constexpr size_t kUndoLimit = 2100; // texts this long or longer are not copied for undo

struct PcUi {
    PcPainter* painter = nullptr;
    PcHost* host = nullptr;
    PcInput in;

    std::array<int, kWindowKinds> stack{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // slot 9 is on top
    ModalKind modal = ModalKind::None;
    std::array<char, 40> modal_title{};
    std::array<char, 200> modal_text{};
    int target = 0;       // the input target that has the keyboard
    int wheel_target = 0; // the target of the window under the pointer

    // The pointer's look, set while drawing the frame: the arrow, the hand over a link, or a page's
    // own picture (drawn cut to 32 x 32 with its top-left corner at the pointer).
    enum class Pointer : uint8_t { arrow, hand, picture } pointer = Pointer::arrow;
    const PcImage* pointer_picture = nullptr;
    bool popup_open = false;      // a menu was open while drawing this frame
    bool popup_open_last = false; // ... in the previous frame
    bool close_popups = false;    // Esc asked the first open menu to close

    // The one undo copy shared by all edit boxes.
    struct Undo {
        const void* owner = nullptr;
        std::string text;
        int caret = 0;
        double taken_at = -1; // the frame it was taken in (taken once per frame)
    } undo;

    // Edit states for callers that keep none, keyed by the text buffer's address.
    struct EditSlot {
        const void* key = nullptr;
        uint64_t used = 0;
        EditState state;
    };
    std::array<EditSlot, kEditPoolSize> edit_pool{};
    uint64_t edit_clock = 0;

    // Clicks on edit boxes: which box, when and where, and how many in a row.
    struct MultiClick {
        const void* box = nullptr;
        double time = -1;
        int position = 0;
        int count = 0;
    } multi_click;
    const void* drag_box = nullptr; // the edit box selecting while the button is held

    // The edit boxes' context menu: open for one box until a click.
    struct EditMenu {
        bool open = false;
        EditState* state = nullptr;
        std::string* text = nullptr;
        size_t capacity = 0;
        unsigned flags = 0;
        int x = 0, y = 0;
    } edit_menu;

    // The scroll bar holding the mouse, identified by its position variable.
    struct Capture {
        const int* owner = nullptr;
        int mode = 0; // 1 back arrow, 2 forward arrow, 3 track before, 4 track after, 5 thumb
        double next_repeat = 0;
        int grab = 0;
    } scroll_capture;
};

// Starts a frame: the popup flag moves to the previous frame's; the pointer is the arrow again.
void pc_begin_frame(PcUi& ui);
void pc_play(PcUi& ui, int sound, float volume);

// [Window manager]: each window kind answers for itself through this table.
class PcWindows {
  public:
    virtual ~PcWindows() = default;
    // Open and not minimised.
    virtual bool is_open(int kind) const = 0;
    virtual bool contains(int kind, int x, int y) const = 0;
};

void pc_bring_to_front(PcUi& ui, int kind);
int pc_top_kind(const PcUi& ui, const PcWindows& windows);
// The open window under the point, -1 with a modal dialog up (`blocked` adds the shell's other
// reasons, such as the download window) or below the desktop.
int pc_window_at(const PcUi& ui, const PcWindows& windows, int x, int y, bool blocked);
void pc_show_message(PcUi& ui, std::string_view title, std::string_view text);
std::string_view pc_modal_title(const PcUi& ui);
std::string_view pc_modal_text(const PcUi& ui);
// The wheel's notches when `target` has the wheel (consumed), else 0.
int pc_wheel_for(PcUi& ui, int target);

// [Widgets]: pixel coordinates on the virtual screen; `enabled` means the widget may react to
// input this frame. Clicks are read from and consumed in ui.in.
enum class Bevel : uint8_t { Raised, Sunken, SunkenWhite };
void pc_bevel(PcUi& ui, int x, int y, int w, int h, Bevel style);
// A one-pixel ring: top and left in one colour, bottom and right in the other.
void pc_ring(PcUi& ui, int x, int y, int w, int h, uint32_t top_left, uint32_t bottom_right);
// The shadow, raised box, title bar and close box at (x + w - 21, y + 5, 16 x 14).
void pc_window_frame(PcUi& ui, int x, int y, int w, int h, std::string_view title, bool active);
// True when the close box of a frame at (x, y, w) took the click.
bool pc_close_box_clicked(PcUi& ui, int x, int y, int w);
// A title bar's 16 x 14 minimise box; true when it took the click (the click sound at 0.4).
bool pc_minimise_box(PcUi& ui, int x, int y, bool enabled);
// The text as it fits in `width` pixels: cut one character at a time with `ellipsis` appended.
std::string pc_fit_text(const PcPainter& painter, PcFont font, std::string_view text, int width,
                        std::string_view ellipsis = "...");
// Text broken into lines no wider than `width` (after the last space or a later hyphen, else at the
// character that does not fit; a line feed ends a line). Returns the number of lines drawn.
int pc_text_wrapped(PcUi& ui, PcFont font, int x, int y, int width, int line_height, std::string_view text,
                    uint32_t colour);
// The number of lines pc_text_wrapped draws.
int pc_text_line_count(const PcPainter& painter, PcFont font, std::string_view text, int width);
// `available` false draws it embossed, and it takes no click.
bool pc_button(PcUi& ui, int x, int y, int w, int h, std::string_view label, bool enabled,
               bool available = true);
bool pc_dialog_button(PcUi& ui, int x, int y, int w, std::string_view label, bool available, bool enabled);
// A toolbar's flat button, as wide as its label + 14 and 22 high: outlined while the pointer is
// over it, pressed while held, embossed when unavailable. True when clicked.
bool pc_flat_button(PcUi& ui, int x, int y, std::string_view label, bool available, bool enabled);
int pc_flat_button_width(const PcPainter& painter, std::string_view label);
// A row of menu titles; `open` is 0 or the open title + 1. `out_x` gets the open title's x.
// True when the bar took the click.
bool pc_menu_bar(PcUi& ui, int x, int y, const std::string_view* titles, int count, int& open, bool enabled,
                 int* out_x);
// A drop-down or context menu. Items are labels with an optional "\t" shortcut; an empty item is a
// separator. Returns the chosen index or -1; `open` is cleared when the menu is dismissed.
int pc_drop_menu(PcUi& ui, int x, int y, int w, const std::string_view* items, int count, const bool* checks,
                 bool& open, bool enabled, const bool* disabled = nullptr, bool bold_first = false);
int pc_menu_height(const std::string_view* items, int count);
// The item of a menu whose top is at menu_y under the point's y (-1 for none or a separator), and
// the top of an item.
int pc_menu_row_at(const std::string_view* items, int count, int menu_y, int y);
int pc_menu_row_y(const std::string_view* items, int row, int menu_y);
// `pos` (0 ... total - visible) is updated; true when the bar took the click.
bool pc_scroll_bar(PcUi& ui, int& pos, bool vertical, int x, int y, int length, int total, int visible,
                   int step, bool enabled);
void pc_scroll_keys(PcUi& ui, int& pos, int line, int page, int max, bool space_pages);
// A 13 x 13 check box and a round radio button 12 across, each with its label to the right; true
// when the box or its label was clicked (sound: the click at 0.4).
bool pc_check_box(PcUi& ui, int x, int y, std::string_view label, bool checked, bool enabled);
bool pc_radio_button(PcUi& ui, int x, int y, std::string_view label, bool on, bool enabled);
void pc_task_button(PcUi& ui, int x, int y, int w, int icon, std::string_view label, bool pressed);
void pc_progress(PcUi& ui, int x, int y, int w, int h, float fraction);
void pc_focus_rect(PcUi& ui, int x, int y, int w, int h);
// The caption under a large icon, centred on cx.
void pc_icon_label(PcUi& ui, int cx, int y, int width, std::string_view text, bool selected, bool on_desktop);
// A group's etched frame with its title at the top left.
void pc_group_box(PcUi& ui, int x, int y, int w, int h, std::string_view title);
// A tab standing on a panel whose top edge is at panel_y; the current one is taller and open
// towards the panel.
void pc_tab(PcUi& ui, int x, int panel_y, int w, std::string_view label, bool current);
// Small glyphs.
enum class Arrow : uint8_t { Up, Down, Left, Right };
void pc_arrow(PcUi& ui, int cx, int cy, Arrow direction, uint32_t colour);
void pc_check_mark(PcUi& ui, int x, int y, uint32_t colour);
void pc_close_cross(PcUi& ui, int x, int y, uint32_t colour);
// Embossed text: white one pixel right and down, then grey (what cannot be used).
void pc_text_embossed(PcUi& ui, PcFont font, int x, int y, std::string_view text);
// The message box (ModalKind::Message): its height for a text, and drawing it. True when closed.
int pc_message_height(const PcPainter& painter, std::string_view text);
bool pc_message_box(PcUi& ui);

// [Edit boxes]
// Drops the frame's typed characters other than digits, for number fields (control characters pass).
void pc_digits_only(PcInput& in);
unsigned pc_edit_keys(PcUi& ui, EditState& state, std::string& text, size_t capacity, unsigned flags);
bool pc_edit_box(PcUi& ui, EditState& state, std::string& text, size_t capacity, int x, int y, int w, int h,
                 unsigned flags, bool focused, bool enabled);
// The edit boxes' context menu: offered the click before everything else, drawn after it.
bool pc_edit_menu_handle(PcUi& ui);
void pc_edit_menu(PcUi& ui);
// A pool slot keyed by the text buffer's address; a new or reused slot starts with the caret at
// `length` (the text's length when the caller knows it) and nothing selected.
EditState& pc_edit_slot(PcUi& ui, const void* text_buffer, int length = 0);
void pc_clipboard_copy(PcUi& ui, std::string_view text);
// Clipboard text, at most `max` bytes (edit boxes take 4,095; Notepad a whole document).
constexpr size_t kPcPasteLimit = 4095;
std::string pc_clipboard_paste(PcUi& ui, size_t max = kPcPasteLimit);
bool pc_clipboard_has_text(PcUi& ui);

// [Icons]: 29 icons, each 32 x 32 and 16 x 16, as pixel art over a fixed palette.
constexpr int kPcIconCount = 29;
struct PcIconArt {
    int size;                // 32 or 16
    const char* const* rows; // `size` strings of `size` palette letters
};
// Icons 0 to kPcIconCount - 1; any other number has no art ({0, nullptr}), no pixels and draws nothing.
PcIconArt pc_icon_art(int icon, bool large);
// RGBA pixels (0 alpha where transparent), rows top-down; the selected variant turns every
// non-transparent pixel whose row + column is odd navy.
void pc_icon_pixels(int icon, bool large, bool selected, uint8_t* rgba);
void pc_icon(PcUi& ui, int icon, int x, int y, bool large, bool selected);

// [Pointer]
void pc_pointer(PcUi& ui, int x, int y);
void pc_hand_pointer(PcUi& ui, int x, int y);
// The pointer as the frame set it.
void pc_frame_pointer(PcUi& ui, int x, int y);

// [Glass]: the monitor's barrel bulge between the real window and the virtual screen.
struct PcMonitorRect {
    float left, top, width, height;
};
// Where the monitor sits in a window of this client size while the player sits at the desk.
PcMonitorRect pc_monitor_rect(int window_w, int window_h);
// Real pointer -> virtual pixel (truncated), and a virtual pixel's centre -> the real pointer.
void pc_glass_to_screen(const PcMonitorRect& m, float px, float py, int& x, int& y);
void pc_screen_to_glass(const PcMonitorRect& m, int x, int y, float& px, float& py);
