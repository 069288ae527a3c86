// The compressor's window on a desk: opened from the start menu, a picture chosen and recompressed
// on every change, saving that never replaces a file, and pictures refused by their size before
// they are decoded.
#include "game/pc/squeeze/squeeze.h"

#include "game/pc/apps.h"
#include "game/pc/browser/browser_test_support.h"
#include "game/pc/encoders/gif_encoder.h"
#include "game/pc/encoders/jpeg_encoder.h"
#include "game/pc/squeeze/squeeze_rules.h"

namespace {

using namespace std::string_view_literals;

// Puts encoder output into a string so it can be stored with put and compared with file contents.
std::string bytes_of(const std::vector<uint8_t>& v) {
    return {v.begin(), v.end()};
}

// The low byte rises with the column (x*6 stays at or below 234 for 40 columns), the next byte
// falls, and the third rises with the row. The compressed size therefore changes with quality and
// colour count.
std::vector<uint32_t> stripes(int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t x = static_cast<uint32_t>(i % static_cast<size_t>(w)) * 6;
        pixels[i] = x | (255 - x) << 8 | (i / static_cast<size_t>(w) * 8) << 16;
    }
    return pixels;
}

// The "Картинки" folder gets one real JPEG, two files that are not pictures, and a subfolder named
// like a GIF. Only "photo.jpeg" should be listed.
struct SqueezeDesk : BrowserDesk {
    SqueezeDesk() {
        const std::vector<uint32_t> photo = stripes(40, 30);
        std::vector<uint8_t> jpeg_file;
        jpeg::encode(jpeg_file, photo.data(), 40, 30, 90);
        put("photo.jpeg", bytes_of(jpeg_file));
        put("notes.txt", "text");
        put("shot.png", "\x89PNG\r\n\x1A\n");
        // A folder whose name ends in ".gif" must still be left out of the list.
        plat::root_make_folder(root(), "Картинки\\dir.gif");
    }
    const std::string& root() { return game->pc.disk.root(); }
    void put(const std::string& name, std::string_view bytes) {
        // As with any gtest ASSERT in a helper, a failed save leaves only put, not the test.
        ASSERT_TRUE(plat::root_save(root(), "Картинки\\" + name, bytes)) << name;
    }
    // A picture of one colour, as a GIF.
    void put_plain_gif(const std::string& name, int w, int h) {
        std::vector<uint8_t> file;
        gif::encode(file,
                    std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0x336699).data(),
                    w, h, 2, false);
        put(name, bytes_of(file));
    }
    SqueezeState& s() { return game->pc.squeeze; }
    // Opens the window, raises it, and runs one frame without input before the test's own input.
    void open() {
        squeeze_open(*game);
        pc_bring_to_front(game->pc.ui, KindCompressor);
        frame({});
    }
    void choose(std::string_view name) {
        const auto it = std::ranges::find(s().pictures, name);
        ASSERT_NE(it, s().pictures.end()) << name;
        const int row = static_cast<int>(it - s().pictures.begin());
        // Row y is the list's first row at 58, plus 15 per row, plus 7 to reach the row's middle.
        // x 40 lies inside the list box. Only the first 13 rows are reachable without scrolling.
        frame({.x = 40, .y = 58 + row * 15 + 7, .left = true});
    }
    // Looks through the images recorded by the painter.
    bool shows_image(uint32_t id) const {
        return std::ranges::any_of(painter.images, [&](const auto& image) { return image.id == id; });
    }
};

TEST_F(SqueezeDesk, OpensFromTheStartMenuListsPicturesAndRecompressesOnEveryChange) {
    frame({.x = 20, .y = 370, .left = true}); // the start button
    click("Программы");
    click("Пиксель-Сжим 2000");
    ASSERT_TRUE(s().shown);
    // The window on top is the stack's last entry.
    EXPECT_EQ(game->pc.ui.stack[kPcKinds - 1], KindCompressor);
    EXPECT_EQ(s().pictures, (std::vector<std::string>{"photo.jpeg"}));
    frame({});
    // With nothing chosen, the status line shows the hint.
    EXPECT_TRUE(painter.drew("Выбери картинку слева. Сохраняется рядом: имя_s.gif / имя_s.jpg"));

    choose("photo.jpeg");
    ASSERT_EQ(s().width, 40);
    ASSERT_EQ(s().height, 30);
    EXPECT_TRUE(bytes_of(s().result).starts_with("\xFF\xD8\xFF"sv)); // JPEG at quality 60 first
    frame({});
    EXPECT_TRUE(painter.drew("40 x 30"));
    EXPECT_TRUE(painter.drew("Стало: " + std::to_string(s().result.size()) + " байт"));
    // Both previews, 162 x 121 in their panels.
    EXPECT_NE(std::ranges::find(painter.images,
                                RecordingPainter::DrawnImage{s().source_preview.id, 144, 70, 162, 121}),
              painter.images.end());
    // The 40 x 30 picture scales to 162 x 121, offset 4 and 14 in its panel. That gives x 144 and
    // 322 for the two panels, and y 56 + 14 = 70 for both.
    EXPECT_NE(std::ranges::find(painter.images,
                                RecordingPainter::DrawnImage{s().result_preview.id, 322, 70, 162, 121}),
              painter.images.end());

    click("GIF");
    EXPECT_TRUE(bytes_of(s().result).starts_with("GIF89a"));
    EXPECT_TRUE(painter.drew("Цветов: 256"));
    // The 256-colour result and preview id are kept to show that fewer colours re-encode and give
    // a new preview.
    const std::vector<uint8_t> full = s().result;
    const uint32_t preview = s().result_preview.id;
    // Five steps from 256 colours reach index 5, which is 8 colours and the last entry of
    // kColourCounts.
    for (int i = 0; i < 5; ++i) click("-");
    EXPECT_EQ(s().colour_step, 5);
    // The "-" button is disabled at the last step, so the click changes nothing.
    click("-"); // unavailable at 8 colours
    EXPECT_EQ(s().colour_step, 5);
    EXPECT_TRUE(painter.drew("Цветов: 8"));
    EXPECT_NE(s().result, full);
    EXPECT_NE(s().result_preview.id, preview);
    EXPECT_TRUE(shows_image(s().result_preview.id));
    const std::vector<uint8_t> dithered = s().result;
    click("Сглаживание: да");
    EXPECT_FALSE(s().dither);
    // A frame is drawn so the button shows its new label.
    frame({});
    EXPECT_TRUE(painter.drew("Сглаживание: нет"));
    EXPECT_NE(s().result, dithered);
}

TEST_F(SqueezeDesk, TheQualityTrackFollowsThePointer) {
    open();
    choose("photo.jpeg");
    const size_t at_60 = s().result.size();
    // The thumb for quality 20 is at 226 + 39 = 265, and 265 + 4 hits its centre. y 280 lies
    // within the track's hit area.
    frame({.x = squeeze::quality_thumb_x(20) + 4, .y = 280, .left = true});
    EXPECT_EQ(s().quality, 20);
    EXPECT_LT(s().result.size(), at_60);
    // The pointer is held without a new click, which still moves the quality because the track
    // reacts to a held button.
    frame({.x = 431, .y = 280, .held = true}); // dragged to the end
    EXPECT_EQ(s().quality, 100);
    EXPECT_GT(s().result.size(), at_60);
    // From 100, "-" gives 95. Two clicks of "+" give 100 and then stay there.
    click("-");
    EXPECT_EQ(s().quality, 95);
    click("+");
    click("+");
    EXPECT_EQ(s().quality, 100);
    EXPECT_TRUE(painter.drew("Качество: 100"));
}

// Saving finds a free name: neither the player's own files nor earlier results are replaced.
TEST_F(SqueezeDesk, SavingNeverReplacesAFile) {
    // The player's own file takes the first name, so the result must go to "_s2".
    put("photo_s.gif", "mine");
    open();
    choose("photo.jpeg");
    click("GIF");
    click("Сохранить");
    EXPECT_EQ(file("Картинки\\photo_s.gif"), "mine");
    EXPECT_EQ(file("Картинки\\photo_s2.gif"), bytes_of(s().result));
    const std::string saved =
        "Сохранено: Картинки\\photo_s2.gif (" + std::to_string(s().result.size()) + " байт)";
    EXPECT_EQ(s().message, saved);
    EXPECT_EQ(host.sounds.back(), (std::pair{36, 0.3f}));
    // After saving, the list is re-read with the new file in sorted place, and the selection stays
    // on the source picture.
    EXPECT_EQ(s().pictures, (std::vector<std::string>{"photo.jpeg", "photo_s.gif", "photo_s2.gif"}));
    EXPECT_EQ(s().pictures[static_cast<size_t>(s().selected)], "photo.jpeg");

    // An unchanged result saved again still takes a new name, "_s3", and leaves "_s2" as it was.
    click("Сохранить");
    EXPECT_EQ(file("Картинки\\photo_s2.gif"), bytes_of(s().result));
    EXPECT_EQ(file("Картинки\\photo_s3.gif"), bytes_of(s().result));
    // JPEG names are numbered on their own, so "photo_s.jpg" is still free.
    click("JPEG");
    click("Сохранить");
    EXPECT_EQ(file("Картинки\\photo_s.jpg"), bytes_of(s().result));
    // The list now holds the source, three GIFs and one JPEG.
    EXPECT_EQ(s().pictures.size(), 5u);
}

// The header's size decides before anything is decoded: 800 x 600 is taken, 801 x 600 is not, and
// a tiny file claiming 60,000 x 60,000 gets the same answer instead of an allocation.
TEST_F(SqueezeDesk, PicturesAreCheckedForSizeBeforeDecoding) {
    // 800 * 600 is exactly kMaxPixels, so it is taken. 801 * 600 = 480,600 is over the limit.
    put_plain_gif("edge.gif", 800, 600);
    put_plain_gif("big.gif", 801, 600);
    put("huge.gif", "GIF89a\x60\xEA\x60\xEA\x80\x00\x00\0\0\0\xFF\xFF\xFF"
                    "\x2C\0\0\0\0\x60\xEA\x60\xEA\x00\x02\x02\x4C\x01\x00\x3B"sv);
    // A header cut short and an empty file are both refused as unreadable.
    put("broken.gif", "GIF89a\x01");
    put("empty.bmp", "");
    open();
    const struct {
        const char* name;
        int width;
        const char* message;
    } cases[] = {
        {"edge.gif", 800, ""},
        {"big.gif", 0, squeeze::kTooLarge},
        {"huge.gif", 0, squeeze::kTooLarge},
        {"broken.gif", 0, squeeze::kCannotOpen},
        {"empty.bmp", 0, squeeze::kCannotOpen},
        {"photo.jpeg", 40, ""},
    };
    // The cases run in order, and photo.jpeg comes last to show that refused pictures do not block
    // a later one.
    for (const auto& c : cases) {
        choose(c.name);
        EXPECT_EQ(s().name, c.name);
        EXPECT_EQ(s().width, c.width) << c.name;
        // Decoded pixels number width * height, so a refused picture has none.
        EXPECT_EQ(s().pixels.size(), static_cast<size_t>(c.width * s().height)) << c.name;
        EXPECT_EQ(s().message, c.message) << c.name;
        // A picture refused leaves nothing to save, not the previous picture's result.
        EXPECT_EQ(s().result.empty(), c.width == 0) << c.name;
        frame({});
        // When no message is set, the status line falls back to the hint.
        EXPECT_TRUE(painter.drew(
            *c.message ? c.message : "Выбери картинку слева. Сохраняется рядом: имя_s.gif / имя_s.jpg"));
    }
}

TEST_F(SqueezeDesk, MinimisedToTheTaskbarAndClosed) {
    // The compressor's entry for the taskbar and the window hit tests.
    const PcApp& row = squeeze_app();
    const auto buttons = [&] {
        std::vector<TaskButton> out;
        row.task_buttons(*game, out);
        return out;
    };
    open();
    ASSERT_EQ(buttons().size(), 1u);
    EXPECT_EQ(buttons()[0].label, "Пиксель-Сжим 2000");
    EXPECT_EQ(buttons()[0].icon, 11);
    EXPECT_TRUE(buttons()[0].pressed);
    // The minimise and close boxes sit at y 25 near the window's right edge.
    frame({.x = 464, .y = 25, .left = true}); // the minimise box
    EXPECT_TRUE(s().minimised);
    // A minimised window takes no points, but its taskbar button remains, shown unpressed.
    EXPECT_FALSE(row.contains(*game, 100, 100));
    ASSERT_EQ(buttons().size(), 1u);
    EXPECT_FALSE(buttons()[0].pressed);
    row.task_click(*game, buttons()[0]);
    EXPECT_FALSE(s().minimised);
    // The window's lowest row is y 343.
    EXPECT_TRUE(row.contains(*game, 16, 343));
    EXPECT_FALSE(row.contains(*game, 16, 344));
    frame({.x = 482, .y = 25, .left = true}); // the close box
    EXPECT_FALSE(s().shown);
    // A closed window has no taskbar button.
    EXPECT_TRUE(buttons().empty());
}

} // namespace
