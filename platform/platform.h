// The platform layer: everything the game needs from the operating system, in Windows-shaped terms
// (virtual-key codes, CP1251 text, backslash paths, profile files), so the code above it reads like
// the game's own rules. Backends: sdl/ + posix/ for the real program, null/ + posix/ for tests.
//
// Index: [Time] [Files] [Text for the user's own tools] [INI files] [Processes] [Crash handler]
//        [Window and GL] [Display modes] [Input events] [Cursor] [Message boxes] [Clipboard] [Text]
//        [Pictures] [Audio] [Sockets]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---------------------------------------------------------------------------------------------
// [Time]

// Monotonic milliseconds since an arbitrary start; wraps like the Windows tick count.
uint32_t ticks_ms();
void sleep_ms(int ms);

struct LocalTime {
    int year, month, day, hour, minute, second;
    int weekday; // 0 = Sunday
};
LocalTime local_time();

// Tests drive time: while a fake clock is set, ticks_ms() reads it (and sleep_ms advances it).
void set_fake_clock(uint32_t* fake_ms);

// ---------------------------------------------------------------------------------------------
// [Files]
// Paths are CP1251 with backslashes, at most kMaxPath characters; the layer converts them to UTF-8
// and '/' at the boundary. A path that does not fit is refused, never cut.

constexpr size_t kMaxPath = 259;

constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;

enum class FsAccess { Read, Write, ReadWrite };
enum class FsCreate { CreateNew = 1, CreateAlways, OpenExisting, OpenAlways, TruncateExisting };
using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

FileHandle fs_open(const std::string& path, FsAccess access, FsCreate creation);
int64_t fs_read(FileHandle file, void* buffer, size_t size);      // -1 on error
int64_t fs_write(FileHandle file, const void* data, size_t size); // -1 on error
int64_t fs_seek(FileHandle file, int64_t offset, int whence);     // SEEK_SET/CUR/END
int64_t fs_size(FileHandle file);
void fs_close(FileHandle file);

struct FindData {
    uint32_t attributes = 0;
    int64_t write_time = 0; // seconds since 1970 (UTC)
    uint64_t size = 0;
    std::string name; // CP1251
};
// Wildcards "*" and "?" in the last component, matched without regard to case ("*.*" matches all).
// Names that have no CP1251 form are not found. Returns nullptr when nothing matches.
struct FindState;
FindState* fs_find_first(const std::string& pattern, FindData& out);
bool fs_find_next(FindState* find, FindData& out);
void fs_find_close(FindState* find);

bool fs_delete(const std::string& path);
bool fs_remove_folder(const std::string& path);                             // empty folders only
int64_t fs_attributes(const std::string& path);                             // -1 when it does not exist
bool fs_make_folder(const std::string& path, bool private_to_user = false); // false if it existed
bool fs_copy(const std::string& from, const std::string& to, bool fail_if_exists);
bool fs_move(const std::string& from, const std::string& to); // never replaces an existing target
bool fs_module_path(std::string& out);                        // the running program's own file
bool fs_env(const char* name, std::string& out);              // CP1251; false when unset or not representable
// The folder standing in for the per-user application-data folder (XDG data home).
bool fs_app_data_folder(std::string& out);
// The user's documents folder (XDG documents folder, else ~/Documents), created if missing.
// DIALGRAD_DOCUMENTS overrides it.
bool fs_documents_folder(std::string& out);

// Whole-file helpers. load: bytes read (0..max) or -1 when the file cannot be opened.
int64_t load_file_bytes(const std::string& path, void* buffer, size_t max);
bool load_file(const std::string& path, std::string& out, size_t max);
// Writes a temporary file beside the target and renames it over: a failed write never destroys
// the old file. Returns true only when every byte reached the disk.
bool save_file_bytes(const std::string& path, const void* data, size_t size, bool private_to_user = false);

// Joins a folder and a name with one backslash; false (and `out` untouched) when too long.
bool path_join(std::string& out, const std::string& folder, const std::string& name);
// CP1251 path <-> the file system's own form.
std::string native_path(const std::string& path);
bool from_native_path(const std::string& native, std::string& out);

// ---------------------------------------------------------------------------------------------
// [Files below one root] — the in-game computer's disk. `root` is a folder path as above (it may
// itself lie behind symbolic links); `rel` is a path below it: CP1251 names joined by backslashes,
// "" for the root itself (which can be listed, measured and named, never deleted, moved or
// replaced). Every operation refuses a `rel` with an empty, "." or ".." component or a component
// holding '/' or a control character, or one that makes `root` + "\\" + `rel` longer than
// kMaxPath. No operation follows a symbolic link below the root, middle or end: one there makes
// it fail. Names with no CP1251 form, or holding a backslash or a control character, cannot be
// named and are never listed or touched. Only folders and regular files are seen: links, pipes,
// sockets and devices are not listed, and opening one fails (a pipe never blocks). Nothing
// replaces an existing entry unless it says so.
//
// Depth: the entries of the folder an operation starts from are level 1, theirs level 2, and so
// on. A recursive operation enters the folders of levels 1 to `depth` (their files are handled);
// folders at deeper levels are not entered (with depth 8, a folder nested 9 levels below is left
// out). Depth 0 handles only the folder's own files.

struct RootEntry {
    std::string name; // CP1251; "" for the root itself
    bool folder = false;
    uint64_t size = 0;
    int64_t write_time = 0; // seconds since 1970 (UTC)
    bool hidden = false;    // the host's own idea of hidden (a leading "." here)
};
struct RootStats {
    int files = 0, folders = 0;
    uint64_t bytes = 0;
};

// False for a path every operation would refuse.
bool root_path_valid(std::string_view rel);
// The host path (UTF-8, '/') of an existing folder or regular file below the root, for code that
// hands it to a decoder; false when refused. The decoder opens it by name later, so this is only
// as safe as the folder is still.
bool root_host_path(const std::string& root, std::string_view rel, std::string& out);
// The folder's entries in directory order (at most `max`); false when it cannot be read.
bool root_list(const std::string& root, std::string_view rel, std::vector<RootEntry>& out, size_t max);
// The entry itself; false when it does not exist or is neither a folder nor a regular file.
bool root_stat(const std::string& root, std::string_view rel, RootEntry& out);
// Reads at most `max` bytes of a regular file; `full_size` gets its whole size. False when refused.
bool root_load(const std::string& root, std::string_view rel, std::string& out, size_t max,
               uint64_t* full_size = nullptr);
// Replaces the file's contents through a temporary file and a rename: on failure the old file stays.
// Creates the file when missing; fails when the name is a folder or anything but a regular file.
bool root_save(const std::string& root, std::string_view rel, std::string_view data);
// Writes a new file; false when anything already has that name. A failed write leaves no file.
bool root_create_file(const std::string& root, std::string_view rel, std::string_view data);
bool root_make_folder(const std::string& root, std::string_view rel); // false when it existed
bool root_delete_file(const std::string& root, std::string_view rel);
bool root_remove_folder(const std::string& root, std::string_view rel); // empty folders only
// Renames or moves an entry, never replacing one. Across file systems a move is a copy (of a folder
// down to kRootMoveDepth levels) and a delete: when the copy fails, what was copied is removed and
// the source stays whole; when the delete fails, the copy stays whole, what could not be deleted
// stays at the source, and the result is false.
constexpr int kRootMoveDepth = 64;
bool root_move(const std::string& root, std::string_view from, std::string_view to);
// Copies a file, or a folder with its content down to `depth` levels. Never replaces: a file that
// cannot be copied whole leaves nothing under its name; files copied whole stay. The result is
// true only for a whole copy: folders too deep, names that cannot be named, links, pipes and
// devices are not copied and make it false. Permission bits and a file's write time are copied,
// the owner is not. A folder cannot be copied into itself.
bool root_copy(const std::string& root, std::string_view from, std::string_view to, int depth);
// Deletes a file, or a folder with its content down to `depth` levels: what lies deeper, and the
// folders holding it, stay. Symbolic links inside are removed as links (their targets are never
// touched); pipes, devices and names that cannot be named stay, and so does their folder. True
// when nothing is left.
bool root_delete_tree(const std::string& root, std::string_view rel, int depth);
// Files, folders and bytes below a folder (zero for anything else), not entering folders deeper
// than `depth` levels (they are counted, their content is not). Names beginning with "." are left
// out, and so is everything inside such a folder.
RootStats root_stats(const std::string& root, std::string_view rel, int depth);

// Tests: while set, moves behave as if source and target lay on different file systems.
void set_fake_cross_device_moves(bool on);

// ---------------------------------------------------------------------------------------------
// [Text for the user's own tools]
// Text the player reads outside the game — reports and logs he is told to open in a text editor,
// messages on the terminal — is in the encoding the host's tools expect: UTF-8 here (CP1251 on
// Windows). The game's own files (INI files and whatever it reads back itself) stay CP1251.

// CP1251 text in that encoding.
std::string host_text(std::string_view cp1251);
// Such text back to CP1251; "?" for what CP1251 cannot show.
std::string host_text_to_cp1251(std::string_view text);
// Writes CP1251 text as a file in that encoding, as save_file_bytes does.
bool save_host_text_file(const std::string& path, std::string_view cp1251);

// ---------------------------------------------------------------------------------------------
// [INI files] with the Windows profile semantics: sections and keys match without regard to case,
// values are trimmed, a missing file or key gives the default. Every write rewrites the file
// atomically (temporary file and rename).

std::string ini_get(const std::string& file, const char* section, const char* key, const char* def = "");
int ini_get_int(const std::string& file, const char* section, const char* key, int def);
bool ini_has(const std::string& file, const char* section, const char* key);
bool ini_set(const std::string& file, const char* section, const char* key, const std::string& value,
             bool private_to_user = false);
bool ini_delete_key(const std::string& file, const char* section, const char* key);

// ---------------------------------------------------------------------------------------------
// [Processes]

// Starts a program with an argument vector (never through a shell); argv[0] is the program.
bool process_start(const std::vector<std::string>& argv);
// Opens an http:// or https:// address in the user's browser; anything else is refused.
bool open_url(const std::string& url);

// ---------------------------------------------------------------------------------------------
// [Crash handler]
// Handlers for the fatal signals run on an alternate stack and call the game's reporter with what
// they learned; the reporter may use only async-signal-safe calls (crash_write_file among them).

struct CrashFault {
    uint32_t code;           // signal number
    uint64_t address;        // where it happened (the instruction pointer)
    uint64_t access_address; // the address touched, for a memory fault
    int access_kind;         // 0 read, 1 write, 8 execute
    char module[256];        // file of the mapping that holds `address`, or "?", as host_text
    uint64_t module_offset;
};
using CrashReporter = void (*)(const CrashFault& fault);
void crash_install(CrashReporter reporter);
// Signal-safe: creates or replaces a file (native path, prepared beforehand) with the bytes, which
// are written as they are (text prepared beforehand with host_text).
bool crash_write_file(const char* native_path, const char* data, size_t size);
// Signal-safe: writes to the standard error stream (text prepared beforehand with host_text).
void crash_write_stderr(const char* text);

// ---------------------------------------------------------------------------------------------
// [Window and GL]

struct PixelFormat {
    bool draw_to_window = false, support_opengl = false, double_buffer = false, rgba = false;
    bool stereo = false, support_gdi = false, need_palette = false;
    bool generic = false;             // the software implementation
    bool generic_accelerated = false; // software implementation with driver help
    int color_bits = 0, depth_bits = 0, stencil_bits = 0, accum_bits = 0;
};

// Level 2 of the safe video modes: ask the GL library for its software rasteriser. Before window_create.
void gl_request_software();
// Creates the (hidden) window with a CP1251 title. False when there is no display to open it on.
bool window_create(const std::string& title, int width, int height);
void window_destroy();
bool window_is_unicode();
// Pixel formats are numbered 1..count, as the system lists them.
int pixel_format_count();
bool pixel_format_describe(int number, PixelFormat& out);
// The system's best match for the request (0 when none).
int pixel_format_choose(int color_bits, int depth_bits);
bool pixel_format_set(int number);
bool gl_create_context();
bool gl_make_current();
void gl_delete_context();
int gl_depth_bits();
// An OpenGL entry point beyond 1.1 (an extension's function); nullptr when the driver has none.
void* gl_proc_address(const char* name);
bool gl_has_swap_control();
void gl_set_swap_interval(int interval);
void gl_swap();

void window_set_title(const std::string& title);
// The outer size of a window with the given client size, in the windowed or full-screen style.
void window_adjust_rect(int client_w, int client_h, bool full_screen, int& outer_w, int& outer_h);
void window_set_style(bool full_screen);
void window_place(int x, int y, int outer_w, int outer_h, bool topmost);
void window_show();
bool window_client_size(int& w, int& h);
void window_minimise();
bool window_is_minimised();
bool window_is_foreground();
// What is in front when the game is not: for telling a screen-capture tool apart. Empty when unknown.
std::string foreground_window_class();
std::string foreground_process_path();

// ---------------------------------------------------------------------------------------------
// [Display modes]

struct DisplayMode {
    int width, height, bits;
};
DisplayMode desktop_mode();
bool work_area(int& x, int& y, int& w, int& h);
std::vector<DisplayMode> display_modes(int max_count);
// Switches the screen to the mode (bits 0: any depth). False when the mode cannot be had.
bool display_set_full_screen(int width, int height, int bits);
void display_restore_desktop();

// ---------------------------------------------------------------------------------------------
// [Input events]

enum class EventType {
    KeyDown,
    KeyUp,
    Char,
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    Size,
    Close,
    Activate,
    Quit
};
enum class MouseButton { Left, Right, Middle };

struct Event {
    EventType type = EventType::Quit;
    int vk = 0;            // key events: the layout's virtual-key code
    int scan = 0;          // key events: the PC keyboard scan code (set 1)
    bool extended = false; // key events: an extended key (cursor block, right-hand modifiers...)
    bool repeat = false;   // key down from auto-repeat
    bool system = false;   // Alt held: the system-key form of the key message
    int ch = 0;            // Char: CP1251 code (0..255)
    int x = 0, y = 0;      // mouse events: client position
    MouseButton button = MouseButton::Left;
    int wheel = 0;             // Wheel: multiples of 120, positive away from the user
    int width = 0, height = 0; // Size
    bool active = false;       // Activate
};

bool poll_event(Event& out);
// Queues a synthetic event; it comes out of poll_event after the ones already waiting.
void post_event(const Event& event);

// ---------------------------------------------------------------------------------------------
// [Cursor]

void cursor_show(bool visible);
void cursor_warp(int x, int y);
void mouse_capture(bool on);

// ---------------------------------------------------------------------------------------------
// [Message boxes]
// The environment variable DIALGRAD_MSGBOX_ANSWER ("yes", "no" or "ok") answers every box at once
// without showing it (tests and CI); the box's text then goes to standard error.

constexpr unsigned kMbOk = 0x00, kMbYesNo = 0x04;
constexpr unsigned kMbIconError = 0x10, kMbIconQuestion = 0x20, kMbIconWarning = 0x30, kMbIconInfo = 0x40;
constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;
int message_box(const std::string& text, const std::string& caption, unsigned flags);

// ---------------------------------------------------------------------------------------------
// [Clipboard]

bool clipboard_set_text(const std::string& text); // CP1251
bool clipboard_get_text(std::string& out);        // CP1251, "?" for what has no CP1251 form
// A device-independent bitmap (information header and rows). False when the clipboard cannot take it.
bool clipboard_set_dib(const void* data, size_t size);

// ---------------------------------------------------------------------------------------------
// [Text]
// The system's text output as the game uses it: fonts chosen by a Windows face name, monochrome
// hinted glyphs (no antialiasing), whole-pixel advances and the system's text metrics, drawn into
// 32-bit top-down pixel buffers. Windows faces map to installed free faces through a fixed table
// (Tahoma -> Wine's Tahoma, Arial / Times New Roman / Courier New -> Liberation Sans / Serif / Mono,
// Verdana -> DejaVu Sans, Lucida Console -> DejaVu Sans Mono, Comic Sans MS -> Andika,
// Impact -> PT Sans Narrow Bold); another name is looked up as a family of its own, and whatever is
// not installed falls back to Liberation Sans, then DejaVu Sans. A face without a bold or italic
// style gets a simulated one: bold widens every glyph and advance by one pixel, italic slants.
// Text is CP1251, one glyph per byte (control codes included); 0x98, which has no character, is
// drawn as a space. Glyphs are cached per font. Main thread only: nothing here is thread-safe.

using FontHandle = int;
constexpr FontHandle kNoFont = 0;

struct FontMetrics {
    int em = 0;               // the requested height: pixels per em
    int ascent = 0;           // from the top of the line box down to the baseline
    int descent = 0;          // from the baseline down to the bottom of the line box
    int height = 0;           // ascent + descent: the line box
    int internal_leading = 0; // height - em
    int external_leading = 0; // the gap the font suggests between line boxes
    int average_width = 0;    // the font's declared average character width
    int max_width = 0;        // the widest a glyph can be
};

// Which installed face a font came from (for diagnostics and tests).
struct FontSource {
    std::string family; // the family that was found, e.g. "Liberation Sans"
    std::string file;   // UTF-8 path of the font file
    bool simulated_bold = false;
    bool simulated_italic = false;
};

// One glyph's ink: rows top to bottom, each pixel 0 or 255.
struct GlyphBitmap {
    int width = 0, height = 0;
    int offset_x = 0; // first column, relative to the pen position
    int offset_y = 0; // first row, relative to the baseline (negative: above it)
    int advance = 0;  // how far the pen moves, in pixels
    std::vector<uint8_t> coverage;
};

// A 32-bit top-down pixel buffer of width * height pixels (a DIB section's bits).
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// `height_px` is the em size in pixels, which is what the system makes of a negative font height
// (the character height without internal leading); the line box, metrics.height, is taller.
// A CP1251 face name matches without regard to case. Returns kNoFont only when no font at all can
// be found, or when height_px is not in 1..256.
FontHandle font_create(const std::string& face, int height_px, bool bold, bool italic);
void font_destroy(FontHandle font);
FontMetrics font_metrics(FontHandle font);
FontSource font_source(FontHandle font);
// Advances and widths are 0 for kNoFont or a destroyed font.
int font_char_advance(FontHandle font, uint8_t ch);
int font_text_width(FontHandle font, std::string_view text); // the sum of the advances
// The cached glyph of a character; valid until the font is destroyed. nullptr for a bad handle.
const GlyphBitmap* font_glyph(FontHandle font, uint8_t ch);
// Draws one line with a transparent background: every pixel under ink becomes `colour` (stored as
// given), every other pixel keeps its value, and nothing outside the buffer is touched. (x, y) is
// the top-left corner of the line box. Returns the pen's x after the last character.
int font_draw_text(FontHandle font, std::string_view text, int x, int y, uint32_t colour,
                   const PixelBuffer& target);

// ---------------------------------------------------------------------------------------------
// [Pictures]
// Decoders for the picture files the computer shows, which may come from anywhere (the player's
// documents, downloads, other players' pages): GIF (the first frame), JPEG (baseline and
// progressive, grey or colour) and BMP (uncompressed, 1, 4, 8, 16, 24 or 32 bits a pixel). The picture's size
// is checked against the limits from its header before any pixel memory is taken; a file that is unsupported,
// damaged, cut short or over the limits is refused, never half-shown.

// Rows top to bottom, 4 bytes a pixel: red, green, blue, alpha. Alpha is 255, except 0 for a GIF's
// transparent colour and for the parts of a GIF's screen its first frame does not cover.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

enum class PictureFormat : uint8_t { Unknown, Gif, Jpeg, Bmp };

struct PictureLimits {
    int max_width = 2048, max_height = 2048;
    size_t max_pixels = size_t{2048} * 2048; // width * height: 16 MiB of pixels
};

// The format by the file's first bytes, whatever its name says.
PictureFormat picture_format(std::string_view bytes);
// Decodes a whole file held in memory. False, with `out` left empty, for anything unsupported,
// damaged, cut short or over the limits.
bool decode_picture(std::string_view bytes, Picture& out, const PictureLimits& limits = {});
// The size a file's header declares (a GIF's: its screen), read without decoding the picture or
// taking memory for its pixels; false when there is no readable header. Tells a picture over the
// limits from a damaged one; a file whose size is known may still fail to decode.
bool picture_size(std::string_view bytes, int64_t& width, int64_t& height);

// ---------------------------------------------------------------------------------------------
// [Audio]
// Wave output in the manner of a wave-out device: a fixed set of blocks that the program fills and
// writes; the device plays written blocks in the order written and marks each one done once it has
// been played. There is no audio thread in the program: the frame loop polls the done flags and
// writes finished blocks again. Samples are signed 16-bit, channels interleaved.

struct AudioFormat {
    int sample_rate;
    int channels;
    int bits_per_sample; // 16 only
};
// Opens the default output with `block_count` blocks of `block_frames` frames (one sample per
// channel each), all done. False, with no message of any kind, when there is no output to open:
// the program then runs silent.
bool audio_open(const AudioFormat& format, int block_frames, int block_count);
// Whether block `index` has been played (or was never written), so that it may be written again.
bool audio_block_done(int index);
// Copies the block's samples and queues it behind the blocks already written, clearing its done
// flag. A block still queued is not written again.
void audio_write(int index, const int16_t* samples);
// Stops playing, drops whatever is queued and closes the output.
void audio_close();

// ---------------------------------------------------------------------------------------------
// [Sockets]
// TCP client sockets over IPv4 in the manner of Winsock: a blocking connect (bounded here), then
// non-blocking transfers. Sending never raises a signal when the peer has gone.

using Socket = intptr_t;
constexpr Socket kNoSocket = -1;
// Transfer results besides a byte count: the call would have to wait, or the socket failed.
constexpr int64_t kSocketWouldBlock = -2;
constexpr int64_t kSocketError = -1;

// A dotted IPv4 address first, else the first IPv4 address a host-name lookup gives (blocking).
// The address is in network byte order.
bool net_resolve(const std::string& host, uint32_t& address);
// Connects a TCP stream socket with TCP_NODELAY set; kNoSocket when refused or not done in time.
Socket tcp_connect(uint32_t address, uint16_t port, int timeout_ms);
bool socket_set_nonblocking(Socket socket);
// A blocking socket's receive calls give up after this long (they then report kSocketWouldBlock).
bool socket_set_receive_timeout(Socket socket, int timeout_ms);
// Bytes sent or received (0 from socket_recv: the peer closed), kSocketWouldBlock or kSocketError.
int64_t socket_send(Socket socket, const void* data, size_t size);
int64_t socket_recv(Socket socket, void* buffer, size_t size);
void socket_close(Socket socket);

} // namespace plat
