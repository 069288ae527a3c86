/*
 * Pure rules for the home story, with no state of their own: snapping a dropped plug to the socket
 * under it and choosing a hint for a wrong one, the plugs' names, the night-check hours, the noise
 * from walking and from searching, finding a hiding room by its id, and picking the task line from
 * a snapshot of facts. Callers pass every fact in, so each function gives the same answer for the
 * same arguments.
 */
#include "game/life/story_rules.h"

namespace {

// The socket's box is widened by kSnapMargin on every side; the right and bottom edges are
// exclusive.
bool near_box(const PanelBox& b, int x, int y) {
    return x >= b.x - kSnapMargin && x < b.x + b.w + kSnapMargin && y >= b.y - kSnapMargin &&
           y < b.y + b.h + kSnapMargin;
}

// The COM cable fits either COM port, the power plug only the modem's PWR socket, and any other
// plug (the telephone wire) only LINE.
bool plug_fits(int plug, int socket) {
    switch (plug) {
        case PlugCom:
            return socket == SocketCom1 || socket == SocketCom2;
        case PlugPower:
            return socket == SocketModemPower;
        default:
            return socket == SocketLine;
    }
}

// Sockets that are wrong for every plug are answered first; only then does the hint depend on the
// plug. For the wire, PHONE gets its own explanation because it sits next to LINE.
const char* wrong_socket_hint(int plug, int socket) {
    if (socket == SocketKeyboard || socket == SocketMouse)
        return "Это круглый порт для клавиатуры и мыши. Модему нужен COM-порт: COM1 или COM2.";
    if (socket == SocketLpt) return "Широкий порт LPT — для принтера. Модем подключают в COM1 или COM2.";
    if (socket == SocketMains) return "Это питание компьютера — его лучше не трогать!";
    switch (plug) {
        case PlugCom:
            return "Этот конец кабеля уже в модеме. Второй — в компьютер, в COM-порт.";
        case PlugPower:
            return "Блок питания модема — в круглое гнездо PWR на самом модеме.";
        default:
            return socket == SocketPhone
                       ? "Гнездо PHONE — для телефонного аппарата. Провод от розетки втыкают в LINE."
                       : "Телефонный провод — в модем, в гнездо LINE.";
    }
}

} // namespace

const char* plug_name(int plug) {
    static constexpr const char* kNames[kCablePlugs] = {"кабель COM", "блок питания", "телефонный провод"};
    // A plug number outside 0..kCablePlugs-1 gets an empty name instead of reading past the table.
    return plug >= 0 && plug < kCablePlugs ? kNames[plug] : "";
}

// Every socket whose widened box holds the drop point is considered in order, and a later one
// replaces the earlier choice unless that choice already fits. Dropping the COM cable where COM1
// and the keyboard socket overlap keeps COM1 in either order; with two wrong sockets in reach, the
// last one and its hint win.
CableDrop cable_drop(int plug, int x, int y) {
    CableDrop drop;
    for (int s = 0; s < kCableSockets; ++s) {
        if (!near_box(kSocketPlans[static_cast<size_t>(s)].box, x, y)) continue;
        // Of two sockets in reach, the fitting one wins: a near miss is not punished.
        if (drop.socket >= 0 && drop.fits) continue;
        drop.socket = s;
        drop.fits = plug_fits(plug, s);
        drop.hint = drop.fits ? nullptr : wrong_socket_hint(plug, s);
    }
    return drop;
}

// The window wraps past midnight: 23.0 and 4.9 are inside, 5.0 and 22.9 are not.
bool night_check_hour(float hour) {
    return hour >= 23 || hour < 5;
}

float step_noise(float metres, bool running, bool in_her_room) {
    return metres * (running ? 14.0f : 1.6f) * (in_her_room ? 3.0f : 1.0f);
}

float search_noise(bool in_her_room) {
    return in_her_room ? 45 : 22;
}

// Linear scan of kHidingRooms; an unknown id gives -1.
int hiding_room_index(std::string_view id) {
    for (size_t i = 0; i < kHidingRooms.size(); ++i)
        if (id == kHidingRooms[i].id) return static_cast<int>(i);
    return -1;
}

// The first matching rule wins, so the order is the priority: the bread errand, the surprise, the
// lesson, the search, booting, the purchase, then the modem and line steps. If nothing matches,
// the text is empty and draw_task_line draws nothing. Entries given only a text keep the default
// target, so no arrow is drawn for them.
TaskLine task_line(const TaskFacts& f) {
    if (f.errand && f.loaf) return {"Отдай маме батон", f.mother_x, f.mother_z};
    if (f.errand) return {"Мама просит батон: «Продукты» на улице — через подъезд и арку двора", 7.9f, 3.25f};
    if (f.surprise_pending)
        return {"Осмотрись в своей комнате. Мама сказала подождать — у неё сюрприз!", 1.2f, 2.5f};
    if (!f.lesson) return {"Посмотри передачу про компьютеры: телевизор в зале", 7.4f, 0};
    if (f.searching) return {"Найди провод от компьютера (или ложись спать). Шуми поменьше!"};
    if (!f.booted) return {"Включи компьютер в своей комнате", 0.6f, -2.1f};
    if (f.mother_buying)
        return {"Мама ушла в «Бит и Байт» за модемом. Жди — а пока можно посидеть за компьютером"};
    if (f.modem == 1) return {"Подключи модем к компьютеру: коробка на столе", 1.05f, -2.2f};
    if (f.modem >= 2 && f.line == 0)
        return {"Протяни телефонный провод к компьютеру: розетка в зале, у телефона", 3.0f, -2.3f};
    if (f.modem >= 2 && f.line == 1) return {"Воткни телефонный провод в модем", 1.05f, -2.2f};
    // The last task shows only until the first time on-line, and only while trial time is left.
    if (f.line == 2 && !f.been_online && f.trial_left)
        return {"Выйди в Интернет: «Удалённый доступ» на рабочем столе", 0.6f, -2.1f};
    return {};
}
