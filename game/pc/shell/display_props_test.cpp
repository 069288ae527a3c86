/*
 * Tests the wallpaper layout and drawing, the saved setting, the display properties dialog and its
 * Browse sub-dialog, all headless: drawing goes to a RecordingPainter inside a UiFixture. Each
 * file-system test builds a Disk, a TestFolder holding its own settings file and documents root,
 * so nothing outside it is read or written. Dialog tests act out frames: f.frame sets the pointer
 * and the time, left_click is set by hand, and one display_props_draw call handles the frame. The
 * expected coordinates and selections come from the dialog's fixed layout, and the timing tests
 * rely on the 500 ms double-click window.
 */
#include "game/pc/shell/display_props.h"

#include "game/pc/ui/ui_test_support.h"
#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using wallpaper::Rect;

// Every pixel of the area lies in at least one rectangle.
bool covers(const std::vector<Rect>& rects, int w, int h) {
    // One flag per pixel, all false at first; rectangles reaching past the area are clipped by the
    // loop bounds, so a tile cut by the edge marks only its visible part.
    std::vector<bool> hit(static_cast<size_t>(w * h));
    for (const Rect& r : rects)
        for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x)
                hit[static_cast<size_t>(y * w + x)] = true;
    // With w or h zero the vector is empty and all_of returns true.
    return std::all_of(hit.begin(), hit.end(), [](bool b) { return b; });
}

// Each case lays out one picture in a 512 x 384 area at scale 1. Worked: 300 x 200 centred gives x
// = (512 - 300) / 2 = 106 and y = (384 - 200) / 2 = 92; a 600 x 100 picture has only its width cut
// to 512 and keeps its height, so y = (384 - 100) / 2 = 142.
TEST(WallpaperLayout, CentredStretchedAndSqueezed) {
    struct Case {
        int pw, ph, mode;
        Rect expected;
    } cases[] = {
        {1024, 768, wallpaper::Centre, {0, 0, 512, 384}}, // squeezed both ways
        {300, 200, wallpaper::Centre, {106, 92, 300, 200}},
        {600, 100, wallpaper::Centre, {0, 142, 512, 100}}, // only the width is squeezed
        {10, 10, wallpaper::Stretch, {0, 0, 512, 384}},
        {300, 200, 7, {106, 92, 300, 200}}, // an unknown mode places like "По центру"
    };
    for (const Case& c : cases) {
        const auto rects = wallpaper::layout(512, 384, {c.pw, c.ph}, c.mode, 1, 1);
        // Centre, Stretch and the unknown mode must each give exactly one rectangle; the streamed
        // size names the failing case.
        ASSERT_EQ(rects.size(), 1u) << c.pw << "x" << c.ph;
        EXPECT_EQ(rects[0], c.expected) << c.pw << "x" << c.ph << " mode " << c.mode;
    }
}

TEST(WallpaperLayout, TilesCoverTheDesktopButOnlyWholeTilesInTheMiniature) {
    // Reaching the edges takes 6 columns for 512 and 4 rows for 356, hence 24 tiles, the last at
    // (500, 300) spilling 88 and 44 pixels outside the area.
    const auto desktop = wallpaper::layout(512, 356, {100, 100}, wallpaper::Tile, 1, 1);
    EXPECT_EQ(desktop.size(), 6u * 4u); // the last column and row are cut by the area
    EXPECT_EQ(desktop.front(), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(desktop.back(), (Rect{500, 300, 100, 100}));
    EXPECT_TRUE(covers(desktop, 512, 356));

    // 100 * 132 / 512 = 25 pixels: 5 whole columns in 132 and 3 whole rows in 78.
    const auto mini = wallpaper::layout(132, 78, {100, 100}, wallpaper::Tile, 132, 512);
    ASSERT_EQ(mini.size(), 15u);
    for (const Rect& r : mini) {
        EXPECT_EQ(r.w, 25);
        EXPECT_EQ(r.h, 25);
        // Every tile lies wholly inside the miniature's area.
        EXPECT_LE(r.x + r.w, 132);
        EXPECT_LE(r.y + r.h, 78);
    }
    // A picture scaled below one pixel stays one pixel.
    const auto tiny = wallpaper::layout(4, 2, {1, 1}, wallpaper::Tile, 132, 512);
    EXPECT_EQ(tiny.size(), 8u);
    // Scaled, 1024 x 768 becomes 264 x 198, still larger than 132 x 78, so it is squeezed to the
    // whole area at its corner, as at scale 1.
    EXPECT_EQ(wallpaper::layout(132, 78, {1024, 768}, wallpaper::Centre, 132, 512)[0], (Rect{0, 0, 132, 78}));
}

TEST(WallpaperDraw, FillsTheDesktopColourAndDrawsThePictureInItsPlace) {
    UiFixture f;
    f.frame(0, 0, 0);
    wallpaper_draw(f.ui, 10, 20, 512, 384, nullptr, wallpaper::Centre, 1, 1);
    // Without a picture only the desktop-colour fill is painted, and no image is drawn.
    ASSERT_EQ(f.painter.rects.size(), 1u);
    EXPECT_EQ(f.painter.rects[0].colour, pc_colour::desktop);
    EXPECT_TRUE(f.painter.images.empty());
    PcImage picture{300, 200, std::vector<uint8_t>(300 * 200 * 4), pc_new_image_id()};
    wallpaper_draw(f.ui, 10, 20, 512, 384, &picture, wallpaper::Centre, 1, 1);
    ASSERT_EQ(f.painter.images.size(), 1u);
    // The centred offsets (106, 92) are added to the area's corner (10, 20), giving (116, 112).
    EXPECT_EQ(f.painter.images[0], (RecordingPainter::DrawnImage{picture.id, 116, 112, 300, 200}));
}

// A documents root and settings file of their own.
struct Disk {
    // Only the root is made here; the settings file is left to the settings calls.
    Disk() {
        env.settings_path = dir / "settings.ini";
        env.documents_root = dir / "root";
        plat::fs_make_folder(env.documents_root);
    }
    std::string folder(const std::string& relative) {
        // Relative names use backslashes, as the dialog's paths do; a nested folder needs its
        // parent made first, as the tests do.
        std::string path = env.documents_root + "\\" + relative;
        plat::fs_make_folder(path);
        return path;
    }
    std::string file(const std::string& relative) {
        const std::string path = env.documents_root + "\\" + relative;
        // Each file holds a single byte; the tests care only about names and kinds.
        EXPECT_TRUE(plat::save_file_bytes(path, "x", 1));
        return path;
    }
    TestFolder dir;
    DisplayEnv env;
};

TEST(DisplaySettings, ModeFallsBackToCentreAndTheWallpaperIsKeptAcrossRuns) {
    Disk disk;
    // A fresh DisplayProps for each stored value, since the setting is read once, on first use,
    // and then kept in the struct.
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, int>>{
             {"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"abc", 0}, {"", 0}}) {
        plat::ini_set(disk.env.settings_path, "desktop", "mode", stored);
        DisplayProps props;
        EXPECT_EQ(wallpaper_mode(props, disk.env), expected) << stored;
    }
    plat::ini_set(disk.env.settings_path, "desktop", "mode", "2");
    DisplayProps props;
    // 260 bytes is one past kMaxPath, so the set is refused and nothing is saved.
    EXPECT_FALSE(wallpaper_set(props, disk.env, std::string(260, 'a')));
    EXPECT_TRUE(wallpaper_set(props, disk.env, "C:\\pic.gif"));
    // A new DisplayProps has loaded false and reads the file again, as a later run of the game
    // would.
    DisplayProps next_run;
    EXPECT_EQ(wallpaper_current(next_run, disk.env), "C:\\pic.gif");
    EXPECT_EQ(wallpaper_mode(next_run, disk.env), 2); // setting the picture keeps the mode

    // A stored path over the limit reads back as no wallpaper rather than being used.
    plat::ini_set(disk.env.settings_path, "desktop", "wall", std::string(260, 'a'));
    DisplayProps too_long;
    EXPECT_EQ(wallpaper_current(too_long, disk.env), "");
}

TEST(DisplayProps, PictureListTakesPicturesThenDesktopThenTheWallpaperUpTo48) {
    Disk disk;
    disk.folder("Картинки");
    disk.folder("Рабочий стол");
    disk.folder("Картинки\\folder.gif"); // a folder, not a picture
    disk.file("Картинки\\notes.txt");
    // The upper-case extension still counts as a picture.
    const std::string upper = disk.file("Картинки\\UP.JPEG");
    const std::string desk = disk.file("Рабочий стол\\desk.bmp");
    // A picture outside both folders joins the list only because it is the wallpaper, and it comes
    // last.
    const std::string wall = disk.file("elsewhere.gif");

    DisplayProps props;
    wallpaper_set(props, disk.env, wall);
    display_props_open(props, disk.env);
    // "(нет)" first, then "Картинки", then "Рабочий стол", then the wallpaper; folder.gif and
    // notes.txt are left out.
    EXPECT_EQ(props.pictures, (std::vector<std::string>{"", upper, desk, wall}));
    EXPECT_EQ(props.selected, 3);

    // The wallpaper in another case is the same picture.
    DisplayProps same;
    wallpaper_set(same, disk.env, disk.env.documents_root + "\\Картинки\\up.jpeg");
    display_props_open(same, disk.env);
    // up.jpeg matches UP.JPEG without regard to case, so it is not added again: "(нет)", UP.JPEG
    // and desk.bmp, with the wallpaper found at 1.
    EXPECT_EQ(same.pictures.size(), 3u);
    EXPECT_EQ(same.selected, 1);

    for (int i = 0; i < 30; ++i) {
        disk.file("Картинки\\p" + std::to_string(i) + ".gif");
        disk.file("Рабочий стол\\d" + std::to_string(i) + ".jpg");
    }
    // Reopening rebuilds the list from the disk as it is now.
    display_props_open(props, disk.env);
    // 48 = "(нет)" + all 31 pictures of "Картинки" + 16 of the 31 on the desktop.
    ASSERT_EQ(props.pictures.size(), 48u);
    // All 31 of "Картинки" first, then what room is left for the desktop; no room for the wallpaper.
    for (int i = 1; i < 48; ++i)
        EXPECT_EQ(props.pictures[i].find("\\Картинки\\") != std::string::npos, i <= 31) << props.pictures[i];
    // The wallpaper was cut from the full list, so the selection falls back to "(нет)".
    EXPECT_EQ(props.selected, 0);
}

TEST(DisplayProps, ApplyIsAvailableOnlyAfterAnotherChoiceAndOkSavesIt) {
    Disk disk;
    disk.folder("Картинки");
    const std::string picture = disk.file("Картинки\\sea.gif");
    UiFixture f;
    DisplayProps props;
    display_props_open(props, disk.env);
    f.frame(0, 0, 0);
    // A frame without a click lays the dialog out; the working choice still equals the setting
    // (none), so Apply is off.
    display_props_draw(f.ui, props, disk.env, nullptr);
    EXPECT_FALSE(display_props_can_apply(props, disk.env));

    // The dialog stands at (56, 0): row 1 of the picture list is at y 212.
    f.frame(100, 215, 1);
    f.ui.in.left_click = true;
    EXPECT_TRUE(display_props_draw(f.ui, props, disk.env, nullptr));
    // The dialog consumed the click, so nothing drawn later in the frame sees it.
    EXPECT_FALSE(f.ui.in.left_click);
    EXPECT_EQ(props.work_path, picture);
    EXPECT_TRUE(display_props_can_apply(props, disk.env));
    f.frame(100, 200, 2); // back to "(нет)"
    f.ui.in.left_click = true;
    display_props_draw(f.ui, props, disk.env, nullptr);
    // Picking the setting's value again turns Apply off: the comparison is with the setting, not
    // with the previous choice.
    EXPECT_FALSE(display_props_can_apply(props, disk.env));

    // The placement field drops its list; its second row is "Замостить".
    f.frame(340, 250, 3);
    f.ui.in.left_click = true;
    display_props_draw(f.ui, props, disk.env, nullptr);
    ASSERT_TRUE(props.placement_open);
    f.frame(340, 290, 4);
    f.ui.in.left_click = true;
    display_props_draw(f.ui, props, disk.env, nullptr);
    EXPECT_FALSE(props.placement_open);
    EXPECT_EQ(props.work_mode, wallpaper::Tile);
    // Only the mode differs from the setting now, and that alone enables Apply.
    EXPECT_TRUE(display_props_can_apply(props, disk.env));
    props.tab = 1;
    EXPECT_FALSE(display_props_can_apply(props, disk.env)); // nothing to apply on "Параметры"
    props.tab = 0;

    f.frame(240, 335, 5); // OK
    f.ui.in.left_click = true;
    display_props_draw(f.ui, props, disk.env, nullptr);
    EXPECT_FALSE(display_props_is_open(props));
    // OK closes the dialog and saves the working mode as the text "1".
    EXPECT_EQ(plat::ini_get(disk.env.settings_path, "desktop", "mode"), "1");
    EXPECT_EQ(f.host.sounds.back(), (std::pair<int, float>{pc_sound::click, 0.4f}));

    // A click outside the dialog is not its own.
    display_props_open(props, disk.env);
    f.frame(10, 370, 6);
    f.ui.in.left_click = true;
    EXPECT_FALSE(display_props_draw(f.ui, props, disk.env, nullptr));
    // The click is left set for whatever lies under the dialog.
    EXPECT_TRUE(f.ui.in.left_click);
}

TEST(DisplayBrowse, ListsFoldersThenPicturesByNameAndSkipsHiddenLongAndOtherFiles) {
    Disk disk;
    disk.folder("Картинки");
    disk.folder("Картинки\\beta");
    disk.folder("Картинки\\Alpha");
    // Names starting with a dot are skipped, folders as well as files.
    disk.folder("Картинки\\.secret");
    disk.file("Картинки\\Zebra.GIF");
    disk.file("Картинки\\apple.jpg");
    disk.file("Картинки\\.hidden.gif");
    disk.file("Картинки\\readme.txt");
    disk.file("Картинки\\" + std::string(123, 'l') + ".gif"); // 127 bytes
    disk.file("Картинки\\" + std::string(122, 'k') + ".gif"); // 126 bytes

    const auto names = [](const std::vector<BrowseEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    };
    const auto inside = browse_list(disk.env, "Картинки");
    // Folders come before pictures even when a picture's name sorts earlier; Alpha before beta and
    // apple before Zebra.GIF show that case is ignored. The 127-byte name is dropped, the 126-byte
    // one kept.
    EXPECT_EQ(names(inside), (std::vector<std::string>{".. (вверх)", "Alpha", "beta", "apple.jpg",
                                                       std::string(122, 'k') + ".gif", "Zebra.GIF"}));
    EXPECT_EQ(inside[0].kind, BrowseKind::Parent);
    EXPECT_EQ(inside[1].kind, BrowseKind::Folder);
    EXPECT_EQ(inside[3].kind, BrowseKind::Picture);
    // The root itself has no ".. (вверх)" entry.
    const auto root = browse_list(disk.env, "");
    EXPECT_EQ(names(root), (std::vector<std::string>{"Картинки"}));

    // Names 100 to 189 all have three digits, so name order equals numeric order.
    for (int i = 0; i < 90; ++i) disk.file("Картинки\\beta\\" + std::to_string(100 + i) + ".bmp");
    const auto full = browse_list(disk.env, "Картинки\\beta");
    // The cap of 80 counts the parent entry: 1 + 79 pictures, 100 through 178.
    ASSERT_EQ(full.size(), 80u);
    EXPECT_EQ(full[0].kind, BrowseKind::Parent);
    EXPECT_EQ(full[79].name, "178.bmp");
}

TEST(DisplayBrowse, NeverLeavesTheRoot) {
    // moves is browse_step's result and to is the folder afterwards. Going up from the root is
    // refused, as are ".", "..", names holding a separator of either kind, an empty name and a
    // 300-byte name; a Picture entry never moves the folder.
    struct Case {
        std::string from;
        BrowseKind kind;
        std::string name;
        bool moves;
        std::string to;
    } cases[] = {
        {"", BrowseKind::Parent, ".. (вверх)", false, ""},
        {"A", BrowseKind::Parent, ".. (вверх)", true, ""},
        {"A\\B", BrowseKind::Parent, ".. (вверх)", true, "A"},
        {"", BrowseKind::Folder, "..", false, ""},
        {"A", BrowseKind::Folder, ".", false, "A"},
        {"A", BrowseKind::Folder, "..\\..", false, "A"},
        {"A", BrowseKind::Folder, "../x", false, "A"},
        {"A", BrowseKind::Folder, "B\\C", false, "A"},
        {"A", BrowseKind::Folder, "", false, "A"},
        {"A", BrowseKind::Picture, "B", false, "A"},
        {"", BrowseKind::Folder, "B", true, "B"},
        {"A", BrowseKind::Folder, "B", true, "A\\B"},
        {"A", BrowseKind::Folder, std::string(300, 'n'), false, "A"},
    };
    for (const Case& c : cases) {
        std::string folder = c.from;
        // Each step starts from a copy of from; a refused step must leave it exactly as it was.
        EXPECT_EQ(browse_step(folder, {c.kind, c.name}), c.moves) << c.from << " + " << c.name;
        EXPECT_EQ(folder, c.to) << c.from << " + " << c.name;
    }
}

TEST(DisplayBrowse, LinksOutOfTheRootAreNeitherListedNorEntered) {
    Disk disk;
    disk.folder("Картинки");
    TestFolder outside;
    ASSERT_TRUE(plat::save_file_bytes(outside / "secret.bmp", "x", 1));
    const std::string pictures = plat::native_path(disk.env.documents_root + "\\Картинки");
    // A folder link and a file link inside "Картинки" both point into a TestFolder outside the
    // root.
    ASSERT_EQ(::symlink(outside.native.c_str(), (pictures + "/elsewhere").c_str()), 0);
    ASSERT_EQ(::symlink((outside.native + "/secret.bmp").c_str(), (pictures + "/s.bmp").c_str()), 0);
    // Listing "Картинки" must hide both links, and listing through the folder link must not show
    // secret.bmp.
    for (const std::string folder : {"Картинки", "Картинки\\elsewhere"}) {
        const auto listed = browse_list(disk.env, folder);
        ASSERT_EQ(listed.size(), 1u) << folder; // only the way up
        EXPECT_EQ(listed[0].kind, BrowseKind::Parent);
    }
}

TEST(DisplayBrowse, GoingUpToTheRootOffersNoParentAndAPictureBecomesTheChoice) {
    Disk disk;
    disk.folder("Картинки");
    disk.folder("Мои");
    const std::string picture = disk.file("Мои\\cat.bmp");
    UiFixture f;
    DisplayProps props;
    display_props_open(props, disk.env);
    double t = 0;
    const auto click = [&](int x, int y) {
        // Each click advances the clock by 0.1 s, inside the double-click window, and must be
        // taken by the dialog.
        f.frame(x, y, t += 0.1);
        f.ui.in.left_click = true;
        EXPECT_TRUE(display_props_draw(f.ui, props, disk.env, nullptr)) << x << "," << y;
    };
    click(340, 200); // "Обзор..."
    ASSERT_TRUE(props.browse.open);
    EXPECT_EQ(props.browse.folder, "Картинки");
    click(120, 100); // ".. (вверх)", twice within 500 ms
    click(120, 100);
    EXPECT_EQ(props.browse.folder, "");
    // The root lists "Картинки" and "Мои" and offers no way up.
    ASSERT_EQ(props.browse.entries.size(), 2u);
    EXPECT_NE(props.browse.entries[0].kind, BrowseKind::Parent);
    // A frame without a click draws the folder label, which for the root names the documents
    // folder.
    f.frame(0, 0, t += 0.1);
    display_props_draw(f.ui, props, disk.env, nullptr);
    EXPECT_TRUE(f.painter.drew("Папка: Мои документы\\Dialgrad Veve"));

    click(120, 116); // "Мои": select, then "Открыть"
    click(250, 265);
    EXPECT_EQ(props.browse.folder, "Мои");
    click(120, 116);             // "cat.bmp" (after the parent entry)
    f.frame(120, 116, t += 0.6); // too late for a double click
    f.ui.in.left_click = true;
    display_props_draw(f.ui, props, disk.env, nullptr);
    // A single click on a picture only selects it; Browse stays open.
    EXPECT_TRUE(props.browse.open);
    // 0.1 s after the last click this is a double click on cat.bmp: Browse closes and the picture
    // becomes the working choice.
    click(120, 116);
    EXPECT_FALSE(props.browse.open);
    EXPECT_EQ(props.work_path, picture);
    ASSERT_GE(props.selected, 1);
    // cat.bmp lies in neither scanned folder, yet the list now holds it and the selection points
    // at it.
    EXPECT_EQ(props.pictures[static_cast<size_t>(props.selected)], picture);
    EXPECT_TRUE(display_props_can_apply(props, disk.env));

    // Esc closes Browse first, then the dialog.
    click(340, 200);
    display_props_close(props);
    EXPECT_TRUE(display_props_is_open(props));
    display_props_close(props);
    EXPECT_FALSE(display_props_is_open(props));
}

TEST(DisplayBrowse, LabelLosesItsMiddleUntilNarrowerThan301Pixels) {
    RecordingPainter painter; // 6 pixels a character
    EXPECT_EQ(browse_label(painter, ""), "Папка: Мои документы\\Dialgrad Veve");
    // The folder part alone is far too wide; characters go from its middle while the head and tail
    // stay.
    const std::string label = browse_label(painter, "Картинки\\" + std::string(40, 'x') + "\\end");
    EXPECT_LT(pc_text_width(painter, PcFont::Normal, label), 301);
    // At 6 pixels a character, removal stops within one character of the limit: no more is taken
    // out than needed.
    EXPECT_GE(pc_text_width(painter, PcFont::Normal, label), 301 - 6);
    EXPECT_TRUE(label.starts_with("Папка: Мои"));
    EXPECT_TRUE(label.ends_with("x\\end"));
}

} // namespace
