/*
 * Receives the transport's events (connect, line, disconnect, completion, tick) and routes them:
 * each line passes a per-client flood check, is decoded and is dispatched by name to accounts,
 * presence, chat, homes, dial-up, web, sites, mail or messenger. A client must send HELLO before
 * most commands count, then enters as a user or guest, and both paths end in after_entry. Each 100
 * ms tick drives presence; every tenth also drives the roster, ONLINE counts, the services, crash
 * report writes, keep-alive and weather, and once a minute the clock save and pruning. Each entry
 * point first sets players_' time so the handlers share one now.
 */
#include "server.h"

#include "log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kEntryTimeout = 30;    // seconds to greet and enter (TOKEN, GUEST, LOGIN or REG)
constexpr double kSilenceTimeout = 120; // the game pings every 15 s
constexpr double kKeepAliveGap = 45;    // the game gives up after 100 s without a line
// Checked on the once-a-second tick, so ONLINE goes out at most once in any five seconds however
// often the count changes.
constexpr double kOnlineGap = 5;        // at most one ONLINE broadcast in this time
constexpr double kClockSaveGap = 60;
// Crash reports are cut to this many bytes before they are queued.
constexpr size_t kCrashReportLimit = 1500;
// A game sends one report after a crash: one per address in ten minutes is plenty, and a few
// dozen waiting for the next write bound what a flood of addresses can queue.
constexpr double kCrashReportGap = 600;
constexpr size_t kCrashReportsPending = 64;

std::string num(int64_t v) {
    return std::to_string(v);
}

// Fixed-point text, e.g. decimal(12.345, 1) gives "12.3".
std::string decimal(double v, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
}

// Message names are logged only when they look like names.
std::string log_name(std::string_view name) {
    // Only up to 12 uppercase letters and digits pass: "MSEND" is logged as is, "wget" or a longer
    // name as "?".
    if (name.size() > 12) return "?";
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "?";
    return std::string(name);
}

} // namespace

// crash_by_address_ holds one report per address and regains it at 1/600 per second, so the same
// address is accepted again ten minutes later; weather is worked out here so the first entrant
// already gets it.
GameServer::GameServer(Transport& transport, Storage& storage, AsyncRunner& runner,
                       const ReservedNicks& reserved, const ServerSettings& settings, TimePoint now)
    : storage_(storage), settings_(settings), players_(transport), presence_(players_), chat_(players_),
      accounts_(players_, storage, runner, *this, reserved, settings.accounts),
      clock_(settings.clock_start, settings.clock_rate, now),
      homes_(players_, storage, clock_, settings.home), dialup_(players_, homes_, clock_, settings_.dialup),
      web_(players_, dialup_, settings_.web, clock_, storage),
      sites_(players_, storage, accounts_, dialup_, settings_.sites),
      mail_(players_, storage, accounts_, dialup_, clock_), messenger_(players_, storage, dialup_),
      crash_by_address_(1, 1 / kCrashReportGap), last_clock_save_(now) {
    update_weather(now);
}

void GameServer::on_connect(ClientId id, std::string address, std::string address_key, TimePoint now) {
    players_.set_now(now);
    LOG_INFO("client %u connected from %s", id, address.c_str());
    players_.add(id, std::move(address), std::move(address_key), now);
}

void GameServer::on_line(ClientId id, std::string_view raw, TimePoint now) {
    Player* p = players_.find(id);
    // A line for an id that is gone, such as one already dropped, is ignored.
    if (!p) return;
    players_.set_now(now);
    // Set before the flood check, so every line, even a refused one, resets the silence timer in
    // keep_alive.
    p->last_received = now;
    if (!p->lines.take(now)) {
        // drop removes the player, so nothing may touch p afterwards.
        drop(*p, "flooding");
        return;
    }
    dispatch(*p, decoder_.decode(raw));
}

void GameServer::dispatch(Player& p, const dgc::Line& line) {
    const std::string_view name = line.name();
    // PING, MV, SAY and HELLO are handled before the greeting check; every other name is ignored
    // until HELLO succeeds.
    if (name == "PING") return;
    if (name == "MV") {
        if (p.entered) presence_.move(p, line, players_.now());
    } else if (name == "SAY") {
        chat_.say(p, line[1], players_.now());
    } else if (name == "HELLO") {
        hello(p, line);
    } else if (!p.hello) {
        // Nothing counts before the greeting has checked the protocol and the build.
        LOG_DEBUG("client %u: %s before HELLO ignored", p.id, log_name(name).c_str());
    } else if (name == "TOKEN") {
        accounts_.token(p, line);
    } else if (name == "GUEST") {
        accounts_.guest(p, line);
    } else if (name == "LOGIN") {
        accounts_.login(p, line);
    } else if (name == "REG") {
        accounts_.reg(p, line);
    } else if (name == "LOGOUT") {
        accounts_.logout(p, line);
    } else if (name == "JOIN") {
        // Ignored until entry; homes_.joined runs after presence has placed the player.
        if (!p.entered) return;
        presence_.join(p, line, players_.now());
        homes_.joined(p);
    } else if (name == "HACT") {
        homes_.hact(p, line);
        dialup_.home_changed(p); // the telephone wire may have been pulled out
    } else if (name == "WDIAL") {
        // Any change to the telephone line first ends the mail and messenger sessions.
        end_line_sessions(p);
        dialup_.dial(p, line);
    } else if (name == "WHANG") {
        end_line_sessions(p);
        dialup_.hang_up(p);
    } else if (name == "WCLUB") {
        end_line_sessions(p);
        dialup_.club(p);
    } else if (name == "WGET") {
        web_.get(p, line);
    } else if (name == "WPOST") {
        web_.post(p, line);
    } else if (name == "WIMG") {
        web_.picture(p, line);
    } else if (name.starts_with("FTP")) {
        // FTP commands, mail and messenger all wait for entry.
        if (p.entered) sites_.command(p, line);
    } else if (name == "MSEND" || name.starts_with("POP")) {
        if (p.entered) mail_.command(p, line);
    } else if (name.starts_with("CQ")) {
        if (p.entered) messenger_.command(p, line);
    } else if (name == "ACT") {
        presence_.act(p, line);
    } else if (name == "CRASH") {
        crash_report(p, line[1]);
    } else {
        LOG_DEBUG("client %u: %s ignored", p.id, log_name(name).c_str());
    }
}

void GameServer::hello(Player& p, const dgc::Line& line) {
    // A second HELLO is ignored.
    if (p.hello) return;
    if (line[1] != "DGC/1") {
        players_.send(p, {"BYE", "protocol", "Сервер говорит только на DGC/1."});
        drop(p, "wrong protocol");
        return;
    }
    int build = 0;
    // An unparsable build stays 0 and so falls below any positive min_build.
    std::from_chars(line[2].data(), line[2].data() + line[2].size(), build);
    const UpdateOffer& u = settings_.update;
    const bool must = build < u.min_build;
    // With min_build 10 and latest_build 12 and a url, build 11 gets UPDATE with "0" and stays,
    // while build 9 gets UPDATE with "1", then BYE, and is dropped.
    if (must || (build < u.latest_build && !u.url.empty()))
        players_.send(p, {"UPDATE", u.version, num(u.latest_build), must ? "1" : "0", u.url, u.notes});
    if (must) {
        players_.send(
            p, {"BYE", "old_version", "Эта версия игры устарела. Обновите игру, чтобы играть дальше."});
        LOG_INFO("client %u: build %d turned away", p.id, build);
        drop(p, "old build");
        return;
    }
    p.hello = true;
}

// The game sends its report once it has entered. Reports wait for the next second's tick and are
// stored together, so a flood costs the event loop one write a second at most.
void GameServer::crash_report(Player& p, std::string_view report) {
    if (!p.entered || p.crash_stored) return;
    // Marked before the limits, so a refused report is not tried again on the same connection.
    p.crash_stored = true;
    // The queue limit is checked first, so a full queue does not use up the address's token.
    if (pending_crashes_.size() >= kCrashReportsPending ||
        !crash_by_address_.take(p.address_key, players_.now())) {
        LOG_DEBUG("client %u: crash report not taken", p.id);
        return;
    }
    std::string text(report.substr(0, kCrashReportLimit));
    // Each byte outside 0x20..0x7E, every non-ASCII byte included, becomes '?'.
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '?';
    pending_crashes_.push_back(
        {p.user ? p.account : 0, p.address, p.address_key, std::move(text), unix_now()});
    LOG_INFO("client %u: crash report received (%zu bytes)", p.id, pending_crashes_.back().text.size());
}

void GameServer::store_crash_reports() {
    if (pending_crashes_.empty()) return;
    if (storage_.store_crash_reports(pending_crashes_) != StoreResult::Ok)
        LOG_WARN("%zu crash reports lost", pending_crashes_.size());
    // Cleared even when the store fails, so a failing store cannot make the queue grow.
    pending_crashes_.clear();
}

void GameServer::drop(Player& p, const char* why) {
    LOG_INFO("client %u disconnected: %s", p.id, why);
    // The home and its sessions end first, then the room is told LEAVE, and the player is removed
    // only after his connection is closed.
    end_home(p);
    presence_.leave(p);
    if (p.entered) online_changed_ = true;
    players_.close(p);
    players_.remove(p.id);
}

void GameServer::on_disconnect(ClientId id, TimePoint now) {
    Player* p = players_.find(id);
    // The connection is already gone here, so unlike drop no BYE is sent and nothing is closed.
    if (!p) return;
    players_.set_now(now);
    LOG_INFO("client %u disconnected%s%s", id, p->user ? ": " : "", p->user ? log_text(p->nick).c_str() : "");
    end_home(*p);
    presence_.leave(*p);
    if (p->entered) {
        online_changed_ = true;
        presence_.roster_changed();
    }
    players_.remove(id);
}

void GameServer::on_completion(const std::function<void()>& done, TimePoint now) {
    players_.set_now(now);
    done();
}

void GameServer::send_clock(Player& p) {
    const double seconds = clock_.seconds(players_.now());
    // The day is the floor of game seconds over 86400: 90061.25 s gives day 1, "90061.3" and the
    // rate to three places.
    players_.send(p, {"CLOCK", num(static_cast<int64_t>(std::floor(seconds / 86400))), decimal(seconds, 1),
                      decimal(clock_.rate(), 3)});
}

void GameServer::send_weather(Player& p) {
    const auto& v = weather_.values;
    players_.send(p, {"WEATHER", weather_kind_name(weather_.kind), num(v[0]), num(v[1]), num(v[2]), num(v[3]),
                      num(v[4]), num(v[5])});
}

void GameServer::set_clock_rate(double rate, TimePoint now) {
    players_.set_now(now);
    dialup_.settle_all(); // each settlement assumes one rate throughout
    clock_.set_rate(rate, now);
    // Every entered client gets the new CLOCK at once.
    players_.each([&](Player& p) {
        if (p.entered) send_clock(p);
    });
}

void GameServer::admit_user(Player& p, const Account& account, const std::string& token) {
    // One connection per account: an earlier one is told why it ends.
    std::vector<ClientId> earlier;
    players_.each([&](Player& o) {
        if (&o != &p && o.user && o.account == account.id) earlier.push_back(o.id);
    });
    for (ClientId id : earlier) {
        Player& o = *players_.find(id);
        players_.send(o, {"BYE", "other_login", "Ваш паспорт предъявили на другом компьютере."});
        drop(o, "logged in elsewhere");
    }
    // A switch to another account ends the old account's home before the new one is logged in.
    if (p.user && p.account != account.id) end_home(p);
    if (!homes_.log_in(p, account)) {
        // On failure the client gets BYE and is dropped before any identity field changes.
        fail_session(p);
        return;
    }
    // Only a new account, nick or appearance counts as a change, and only a change sends NAME to
    // the room.
    const bool changed =
        !p.user || p.account != account.id || p.nick != account.nick || p.appearance != account.appearance;
    p.user = true;
    p.account = account.id;
    p.nick = account.nick;
    p.appearance = account.appearance;
    players_.send(p, {"OK", "USER", num(account.id), account.nick, account.appearance, num(account.sex),
                      num(account.year), account.city, num(account.passport), num(account.entries), token});
    LOG_INFO("client %u entered as %s", p.id, log_text(account.nick).c_str());
    after_entry(p, changed);
}

void GameServer::admit_guest(Player& p, const std::string& guest_id) {
    // Only a user becoming a guest counts as a change; a guest entering again as a guest does not.
    const bool changed = p.user;
    end_home(p);
    if (p.user) {
        p.user = false;
        p.account = 0;
        p.nick.clear();
        p.appearance = "1.0.0.0.0.0";
    }
    players_.send(p, {"OK", "GUEST", guest_id, num(p.id)});
    LOG_INFO("client %u entered as a guest", p.id);
    after_entry(p, changed);
}

void GameServer::became_guest(Player& p) {
    LOG_INFO("client %u logged out: %s", p.id, log_text(p.nick).c_str());
    end_home(p);
    p.user = false;
    p.account = 0;
    p.nick.clear();
    p.appearance = "1.0.0.0.0.0";
    identity_changed(p);
}

// The new identity keeps the room only where it may be; the others there learn the new name.
void GameServer::identity_changed(Player& p) {
    // may_stay is checked before the NAME, so a player who must leave is not announced in his old
    // room.
    if (p.room && !presence_.may_stay(p)) presence_.leave(p);
    presence_.identity_changed(p);
}

void GameServer::fail_session(Player& p) {
    players_.send(p, {"BYE", "error", "Ошибка сервера. Попробуем подключиться ещё раз."});
    drop(p, "storage failure");
}

void GameServer::after_entry(Player& p, bool changed) {
    // CLOCK, WEATHER and WELCOME go out on every entry, a new login included; the ONLINE flag,
    // roster, chat history, greeting notice and own roster only on the first.
    const bool first = !p.entered;
    players_.set_entered(p);
    send_clock(p);
    send_weather(p);
    players_.send(p, {"WELCOME", "Dialgrad Veve", "DGC/1", num(players_.entered_count())});
    if (changed) identity_changed(p);
    if (first) {
        online_changed_ = true;
        presence_.roster_changed();
        chat_.send_history(p);
        chat_.notice(p, "Добро пожаловать в Dialgrad Veve! Сейчас в игре: " + num(players_.entered_count()) +
                            ".");
        presence_.send_roster(p);
    }
}

void GameServer::on_tick(uint64_t tick, TimePoint now) {
    players_.set_now(now);
    presence_.tick(tick);
    // tick counts tenths of a second, so the rest runs once a second.
    if (tick % 10 != 0) return;
    presence_.tick_roster(now);
    if (online_changed_ && seconds_between(last_online_, now) >= kOnlineGap) {
        online_changed_ = false;
        last_online_ = now;
        players_.broadcast({"ONLINE", num(players_.entered_count())});
    }
    dialup_.tick();
    sites_.tick();
    mail_.tick();
    messenger_.tick();
    homes_.tick();
    store_crash_reports();
    keep_alive(now);
    update_weather(now);
    // Once a minute the game clock is saved and the limiters and caches drop what they no longer
    // need.
    if (seconds_between(last_clock_save_, now) >= kClockSaveGap) {
        last_clock_save_ = now;
        save_clock(now);
        accounts_.prune(now);
        chat_.prune(now);
        web_.prune(now);
        crash_by_address_.prune(now);
    }
}

void GameServer::keep_alive(TimePoint now) {
    std::vector<std::pair<ClientId, const char*>> gone;
    // A client that has not entered within 30 s goes first, then one silent for 120 s; anyone else
    // who has been sent nothing for 45 s gets an ONLINE as a keep-alive.
    players_.each([&](Player& p) {
        if (!p.entered && seconds_between(p.connected, now) > kEntryTimeout) {
            gone.emplace_back(p.id, "did not enter");
        } else if (seconds_between(p.last_received, now) > kSilenceTimeout) {
            gone.emplace_back(p.id, "silent");
        } else if (seconds_between(p.last_sent, now) >= kKeepAliveGap) {
            players_.send(p, {"ONLINE", num(players_.entered_count())});
        }
    });
    // Dropped after the walk, since drop removes players from players_.
    for (const auto& [id, why] : gone) drop(*players_.find(id), why);
}

void GameServer::end_home(Player& p) {
    // Sessions close before the dial-up session and the home are logged out.
    sites_.end_session(p);
    end_line_sessions(p);
    dialup_.session_ended(p);
    homes_.log_out(p);
}

void GameServer::end_line_sessions(Player& p) {
    mail_.end_session(p);
    messenger_.end_session(p);
}

void GameServer::save_clock(TimePoint now) {
    if (storage_.save_game_clock(clock_.seconds(now)) != StoreResult::Ok) LOG_WARN("game clock not saved");
}

void GameServer::update_weather(TimePoint now) {
    const double seconds = clock_.seconds(now);
    const auto hour = static_cast<int64_t>(std::floor(seconds / 3600));
    // Weather is worked out once per game hour and sent to entered clients only when it differs
    // from the current one.
    if (hour == weather_hour_) return;
    weather_hour_ = hour;
    const Weather next = weather_at(seconds, settings_.weather_seed);
    if (next == weather_) return;
    weather_ = next;
    players_.each([&](Player& p) {
        if (p.entered) send_weather(p);
    });
}

void GameServer::shutdown(TimePoint now) {
    players_.set_now(now);
    // The clock, dial-up settlements, homes and pending crash reports are saved before clients are
    // told; entered clients get a notice, and every client gets BYE and is closed.
    save_clock(now);
    dialup_.settle_all();
    homes_.save_all();
    store_crash_reports();
    players_.each([&](Player& p) {
        if (p.entered) chat_.notice(p, "Сервер перезапускается. Игра переподключится сама.");
        players_.send(p, {"BYE", "quit", "Сервер остановлен на обслуживание."});
        players_.close(p);
    });
}
