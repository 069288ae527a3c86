/*
 * Checks the story rules against fixed cases: which plug fits which socket and what each wrong one
 * hints, the snap margin, the night-check hours, the noise and hiding-room lookups, and the order
 * in which task-line facts take over. Every test builds its own inputs, so no game state is
 * involved.
 */
#include "game/life/story_rules.h"

#include <gtest/gtest.h>

namespace {

// A point `dx` pixels right of the socket's box (0: its centre).
CableDrop drop_near(int plug, int socket, int dx) {
    const PanelBox& b = kSocketPlans[static_cast<size_t>(socket)].box;
    // A non-zero dx lands dx pixels past the box's last column: for the modem power socket {470,
    // 250, 34, 34} and dx 12, x is 470 + 33 + 12 = 515.
    const int x = dx == 0 ? b.x + b.w / 2 : b.x + b.w - 1 + dx;
    // The drop is always at the box's vertical middle, so only the horizontal distance changes
    // between calls.
    return cable_drop(plug, x, b.y + b.h / 2);
}

} // namespace

TEST(Cabling, PlugsFitOnlyTheirSocketsAndWrongOnesHint) {
    struct Case {
        int plug, socket;
        bool fits;
        const char* hint_start; // nullptr when it fits
    };
    const Case cases[] = {
        {PlugCom, SocketCom1, true, nullptr},
        {PlugCom, SocketCom2, true, nullptr},
        {PlugPower, SocketModemPower, true, nullptr},
        {PlugWire, SocketLine, true, nullptr},
        {PlugCom, SocketKeyboard, false, "Это круглый порт"},
        {PlugWire, SocketMouse, false, "Это круглый порт"},
        {PlugCom, SocketLpt, false, "Широкий порт LPT"},
        {PlugPower, SocketMains, false, "Это питание компьютера"},
        {PlugCom, SocketModemCom, false, "Этот конец кабеля уже в модеме"},
        {PlugPower, SocketCom1, false, "Блок питания модема"},
        {PlugWire, SocketPhone, false, "Гнездо PHONE"},
        {PlugWire, SocketModemPower, false, "Телефонный провод — в модем"},
    };
    for (const Case& c : cases) {
        const CableDrop d = drop_near(c.plug, c.socket, 0);
        EXPECT_EQ(d.socket, c.socket) << c.plug << " on " << c.socket;
        EXPECT_EQ(d.fits, c.fits) << c.plug << " on " << c.socket;
        // rfind at position 0 only checks that the hint begins with the expected text, so the rest
        // of the hint may change freely.
        if (c.hint_start)
            EXPECT_EQ(std::string(d.hint).rfind(c.hint_start, 0), 0u) << d.hint;
        else
            EXPECT_EQ(d.hint, nullptr);
    }
}

TEST(Cabling, SnapsWithinTwelvePixelsAndNoFurther) {
    EXPECT_TRUE(drop_near(PlugPower, SocketModemPower, kSnapMargin).fits);
    // One pixel further, at x 516, the drop is outside the 12-pixel margin and names no socket at
    // all.
    EXPECT_EQ(drop_near(PlugPower, SocketModemPower, kSnapMargin + 1).socket, -1);
    EXPECT_EQ(cable_drop(PlugCom, 620, 20).socket, -1) << "far from every socket";
}

TEST(Curfew, CheckCatchesFromElevenToFive) {
    // The window wraps past midnight, so hours from 23 on and hours before 5 both count, while 5.0
    // itself is already outside.
    for (const float h : {23.0f, 23.9f, 0.0f, 2.5f, 4.99f}) EXPECT_TRUE(night_check_hour(h)) << h;
    for (const float h : {22.5f, 22.99f, 5.0f, 12.0f}) EXPECT_FALSE(night_check_hour(h)) << h;
    EXPECT_FLOAT_EQ(search_noise(true), 45);
    EXPECT_FLOAT_EQ(search_noise(false), 22);
    EXPECT_FLOAT_EQ(step_noise(1, true, true), 42);
    EXPECT_FLOAT_EQ(step_noise(2, false, false), 3.2f);
    // The index is the room's position in kHidingRooms, where the toilet is the fourth entry.
    EXPECT_EQ(hiding_room_index("toilet"), 3);
    EXPECT_EQ(hiding_room_index("attic"), -1);
}

TEST(TaskLine, FirstRowThatHoldsWins) {
    // Facts are switched on one after another, and each expectation shows which row now comes
    // first.
    TaskFacts f;
    f.surprise_pending = true;
    EXPECT_EQ(task_line(f).text, "Осмотрись в своей комнате. Мама сказала подождать — у неё сюрприз!");
    f.surprise_pending = false;
    f.given = true;
    EXPECT_EQ(task_line(f).text, "Посмотри передачу про компьютеры: телевизор в зале");
    f.lesson = true;
    EXPECT_EQ(task_line(f).text, "Включи компьютер в своей комнате");
    f.booted = true;
    f.mother_buying = true;
    // While she is out buying, the line carries no target, so x stays at kNoTarget.
    EXPECT_LT(task_line(f).x, kNoTarget + 1) << "no arrow while she is out";
    f.mother_buying = false;
    f.modem = 1;
    EXPECT_EQ(task_line(f).text, "Подключи модем к компьютеру: коробка на столе");
    f.modem = 2;
    EXPECT_FLOAT_EQ(task_line(f).x, 3.0f);
    f.line = 1;
    EXPECT_EQ(task_line(f).text, "Воткни телефонный провод в модем");
    f.line = 2;
    f.trial_left = true;
    EXPECT_EQ(task_line(f).text, "Выйди в Интернет: «Удалённый доступ» на рабочем столе");
    f.been_online = true;
    // Once online has been reached, no row holds and the text is empty.
    EXPECT_TRUE(task_line(f).text.empty());
    f.errand = true;
    f.mother_x = 4;
    f.loaf = true;
    EXPECT_EQ(task_line(f).text, "Отдай маме батон");
    EXPECT_FLOAT_EQ(task_line(f).x, 4);
    f.searching = true;
    f.errand = false;
    // With the errand cleared and searching set, the search row wins although the loaf and
    // computer facts are still set.
    EXPECT_EQ(task_line(f).text, "Найди провод от компьютера (или ложись спать). Шуми поменьше!");
}
