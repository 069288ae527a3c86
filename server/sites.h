// Players' sites: the server's side of FTP publishing (the game's FTP client sends FTPOPEN, FTPLIST,
// FTPMKD, FTPDEL, FTPRMD, FTPGET, FTPPUT and FTPCLOSE; answers come as FTPLS, FTPDIR, FTPOK, FTPACK,
// FTPDATA and FTPERR with FTP reply codes in their texts) and the files the web serves at
// http://home.frinet.free/~nick/. The files are kept in the database; an upload in progress lives
// in its session's memory only, until its last byte is committed.
#pragma once

#include "accounts.h"
#include "dialup.h"
#include "players.h"
#include "storage.h"

#include "common/dgc.h"
#include "common/site_names.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SiteSettings {
    int64_t quota = 1048576; // bytes of files an account may keep
};

class Sites {
  public:
    static constexpr int64_t kFileLimit = 204800;
    static constexpr size_t kEntryLimit = 600;  // files and folders of one site: what the client caches
    static constexpr size_t kPieceBytes = 3000; // file bytes in one FTPDATA

    Sites(Players& players, Storage& storage, Accounts& accounts, const Dialup& dialup,
          const SiteSettings& settings)
        : players_(players), storage_(storage), accounts_(accounts), dialup_(dialup), settings_(settings) {}

    // A line whose name begins with FTP.
    void command(Player& p, const dgc::Line& line);
    // The client's account or connection has ended: so does its session, and an upload with it.
    void end_session(const Player& p) { sessions_.erase(p.id); }
    // Once a second: the sessions of lines that went down end.
    void tick();

  private:
    struct Session {
        int64_t account = 0;
        // The upload in progress (empty path: none): never listed, served or counted.
        std::string upload_path;
        int64_t upload_total = 0;
        std::string upload;
    };

    void open(Player& p, const dgc::Line& line);
    void list(Player& p, Session& s, std::string_view folder);
    void make_folder(Player& p, Session& s, std::string_view path);
    void remove(Player& p, Session& s, std::string_view path, bool folder, bool recursive);
    void get(Player& p, Session& s, std::string_view path);
    void put(Player& p, Session& s, const dgc::Line& line);
    // Whether a file of `size` bytes may be written at `path`: its folder exists, no folder is there
    // and the quota and the count of entries hold. FTPERR when not.
    bool room_for(Player& p, const std::vector<SiteEntry>& site, const std::string& path, int64_t size);
    bool line_up(const Player& p) const;
    // The path checked and lowered, or FTPERR.
    bool clean_path(Player& p, std::string_view path, site_names::Kind kind, std::string& clean);
    // The site, or FTPERR when the database cannot give it.
    bool load(Player& p, int64_t account, std::vector<SiteEntry>& site);
    void send_files(Player& p, const std::vector<SiteEntry>& site);
    void send_folder(Player& p, const std::vector<SiteEntry>& site, const std::string& folder);
    void error(Player& p, std::string_view text);

    Players& players_;
    Storage& storage_;
    Accounts& accounts_;
    const Dialup& dialup_;
    SiteSettings settings_;
    std::unordered_map<ClientId, Session> sessions_;
};

// [the web]

enum class SiteFile { Found, Folder, Missing, Failed };
// A file of the site of `nick` (any case) at `path` (lower case, no leading '/'), for the web: Folder
// when a folder is there instead. The sites of unknown and banned accounts are missing.
SiteFile find_site_file(Storage& storage, std::string_view nick, std::string_view path, std::string& bytes);
