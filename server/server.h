// The game server's logic on the event loop: connections come and go, lines arrive, time ticks.
// Everything here runs on one thread; the network and the worker pool call in.
#pragma once

#include "accounts.h"
#include "chat.h"
#include "config.h"
#include "dialup.h"
#include "home.h"
#include "mail.h"
#include "messenger.h"
#include "players.h"
#include "presence.h"
#include "sites.h"
#include "web.h"
#include "world_clock.h"

#include "common/dgc.h"

#include <functional>
#include <string>

// The longest line a client may send, LF included: the game never sends more than 8,192 bytes.
constexpr size_t kClientLineLimit = 8448;

struct ServerSettings {
    UpdateOffer update;
    double clock_start = 6976800; // 20 November, 18:00
    double clock_rate = 10;
    uint32_t weather_seed = 2001;
    AccountSettings accounts;
    HomeEconomy home;
    DialupTable dialup;
    WebSites web;
    SiteSettings sites;
};

class GameServer final : private EntryHooks {
  public:
    GameServer(Transport& transport, Storage& storage, AsyncRunner& runner, const ReservedNicks& reserved,
               const ServerSettings& settings, TimePoint now);

    // `address_key` is what per-address limits count by (see address_key()).
    void on_connect(ClientId id, std::string address, std::string address_key, TimePoint now);
    bool has_client(ClientId id) { return players_.find(id) != nullptr; }
    // One received line without its LF.
    void on_line(ClientId id, std::string_view raw, TimePoint now);
    void on_disconnect(ClientId id, TimePoint now);
    // Every 100 ms; `tick` counts tenths of a second since the start.
    void on_tick(uint64_t tick, TimePoint now);
    // A finished job of the worker pool.
    void on_completion(const std::function<void()>& done, TimePoint now);

    // A new clock rate from now on; every client is told.
    void set_clock_rate(double rate, TimePoint now);
    double game_seconds(TimePoint now) const { return clock_.seconds(now); }
    // Says goodbye to everyone and saves the clock.
    void shutdown(TimePoint now);

  private:
    void dispatch(Player& p, const dgc::Line& line);
    void hello(Player& p, const dgc::Line& line);
    void crash_report(Player& p, std::string_view report);
    void store_crash_reports();
    void drop(Player& p, const char* why);
    void send_clock(Player& p);
    void send_weather(Player& p);
    void after_entry(Player& p, bool changed);
    void identity_changed(Player& p);
    void keep_alive(TimePoint now);
    void update_weather(TimePoint now);
    void save_clock(TimePoint now);
    // The account's session ends on this connection: what needs its line, the line, then its home.
    void end_home(Player& p);
    // The line is about to end or be replaced: what was done over it ends first.
    void end_line_sessions(Player& p);

    void admit_user(Player& p, const Account& account, const std::string& token) override;
    void admit_guest(Player& p, const std::string& guest_id) override;
    void became_guest(Player& p) override;
    void fail_session(Player& p) override;

    Storage& storage_;
    ServerSettings settings_;
    Players players_;
    Presence presence_;
    Chat chat_;
    Accounts accounts_;
    GameClock clock_;
    Homes homes_;
    Dialup dialup_;
    Web web_;
    Sites sites_;
    Mail mail_;
    Messenger messenger_;
    Weather weather_;
    int64_t weather_hour_ = -1;
    KeyedLimiter crash_by_address_;
    std::vector<CrashReport> pending_crashes_; // stored together once a second
    dgc::Decoder decoder_{kClientLineLimit};
    bool online_changed_ = false;
    TimePoint last_online_{};
    TimePoint last_clock_save_;
};
