#!/usr/bin/env bash
# The scripted runs under X against a local server: the airport tour ("/demo") plays to its end,
# registers a new account and leaves its log, report and pictures, while a scripted second player in
# the hall sees the game's player arrive and hears its chat line; the home tour ("/demohome") walks
# that citizen's flat, which the server then keeps; the computer tour ("/demoui") boots a fresh
# citizen's computer and uses its desktop; the files tour ("/demofs") uses Explorer and Notepad
# there; the dial-up tour ("/demonet") dials the free provider and connects; the games tour
# ("/demosel") plays Minesweeper and Solitaire; the publishing tour ("/demoftp") puts a site on the
# server over FTP and a second player reads it; the audit run ("/audit") writes audit.txt with a clean
# path check.
set -euo pipefail
game=$1
server=$2
here=$(dirname "$0")
work=$(mktemp -d)
server_pid=
peer_pid=
cleanup() {
  for p in $peer_pid $server_pid; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data" DIALGRAD_DOCUMENTS="$work/docs" DIALGRAD_MSGBOX_ANSWER=no
data="$work/data/DialgradRuvi"
fail() { echo "FAIL: $*" >&2; exit 1; }

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The server's own content, except that no provider is ever busy: the dial-up tour must connect.
# Every tour registers a citizen from this one address, more than the hourly limit allows.
cp -r "$here/../server/content" "$work/content"
sed -i 's/^busy = .*/busy = 0/' "$work/content/dialup.ini"
# The mother brings the modem at once, and the day starts at 10:00 (on a Tuesday): the tours run
# through her quiet late morning, before her telephone hour could take the line.
sed -i 's/^modem_gift = .*/modem_gift = 0/' "$work/content/home_economy.ini"
"$server" --listen "127.0.0.1:$port" --http-listen off --db "$work/server.db" --content "$work/content" \
  --clock-start 6948000 \
  --reg-per-hour 0 --log-level warn &
server_pid=$!
for _ in $(seq 50); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break; sleep 0.1; done
mkdir -p -m 0700 "$data"
printf '[net]\r\nhost=127.0.0.1\r\nport=%s\r\n' "$port" > "$data/settings.ini"

python3 "$here/e2e_peer.py" "$port" 45 "$work/peer.txt" &
peer_pid=$!
timeout 120 "$game" /demo || fail "the tour ended with status $?"
for f in demo.log gfx.txt shot01_title.bmp shot02_lobby.bmp shot03_bubbles.bmp shot04_chatbox.bmp shot05_sent.bmp \
         shot05b_wing.bmp shot06_outside.bmp shot07_snow.bmp shot08_apron.bmp shot09_ads.bmp shot09b_banner.bmp \
         shot10_dialog.bmp shot11_form.bmp shot12_stamp.bmp shot13_loading.bmp; do
  [ -s "$data/$f" ] || fail "the tour left no $f"
done
grep -q '^@shot13_loading.bmp: ' "$data/demo.log" || fail "demo.log lacks the last step"
nick=$(python3 - "$work/server.db" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT nick FROM accounts WHERE nick LIKE 'Тест%'").fetchall()
print(rows[0][0] if rows else "")
PY
)
[ -n "$nick" ] || fail "the tour registered no account"
grep -q "$nick" "$data/demo.log" || fail "demo.log (UTF-8, as the host's editors read it) does not name $nick"
grep -q "отчёт о графике" "$data/gfx.txt" || fail "gfx.txt is not readable UTF-8"
echo "ok: /demo registered $nick"
wait "$peer_pid" || true
peer_pid=
grep -q "^ENTER" "$work/peer.txt" || fail "the second player never saw the game's player enter"
grep -q "Всем привет! Я тут впервые" "$work/peer.txt" || fail "the second player never got the game's chat line"
echo "ok: a second player saw the game's player and its chat line"

# The home tour enters the flat as the citizen the airport tour registered (its session is saved).
timeout 120 "$game" /demohome || fail "the home tour ended with status $?"
for f in shot40_loading.bmp shot41_myroom.bmp shot42_living.bmp shot43_tv.bmp shot43a_tv_test_card.bmp \
         shot43b_tv_programme.bmp shot43c_tv_snow.bmp shot43d_lesson.bmp shot44_corridor.bmp \
         shot45_kitchen.bmp shot46_bath.bmp shot47_toilet.bmp shot48_mother.bmp shot49_piggy.bmp \
         shot50_fridge.bmp shot51_bed.bmp; do
  [ -s "$data/$f" ] || fail "the home tour left no $f"
done
grep -q '^end: ' "$data/demo.log" || fail "the home tour's demo.log lacks its end"
grep -q '^television picture, channel 5: ' "$data/demo.log" || fail "the home tour did not time the television"
homes=$(python3 - "$work/server.db" "$nick" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute("SELECT COUNT(*) FROM homes JOIN accounts ON accounts.id = homes.account "
                 "WHERE accounts.nick = ?", (sys.argv[2],)).fetchone()[0])
PY
)
[ "$homes" = 1 ] || fail "the server keeps no home for $nick"
echo "ok: /demohome"

# The story tour: a fresh citizen is given the computer by the mother, watches the lesson, gets the
# modem, cables it (a wrong socket first), pulls the line, boots the computer, is sent to bed, caught
# at night and searches for the cable. The server must end with the computer given and the line up.
timeout 150 "$game" /demoerrand || fail "the story tour ended with status $?"
for f in shot120_surprise_wait.bmp shot121_gift.bmp shot122_given.bmp shot123_lesson.bmp \
         shot124_modem_back.bmp shot125_talk_menu.bmp shot126_how_are_you.bmp shot127_cabling_hint.bmp \
         shot128_wire.bmp shot129_booting.bmp shot130_bedtime.bmp shot131_caught.bmp shot132_search.bmp \
         shot133_searched.bmp; do
  [ -s "$data/$f" ] || fail "the story tour left no $f"
done
grep -q '^gave up waiting' "$data/demo.log" && fail "the story tour waited in vain: $(grep -B1 '^gave up' "$data/demo.log")"
story_nick=$(sed -n 's/^story of //p' "$data/demo.log" | tr -d '\r')
story=$(python3 - "$work/server.db" "$story_nick" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT onboard, lesson, modem, line FROM homes JOIN accounts ON accounts.id = homes.account "
    "WHERE accounts.nick = ?", (sys.argv[2],)).fetchone()
print(" ".join(map(str, row)) if row else "none")
PY
)
[ "$story" = "1 1 2 2" ] || fail "the server's home of $story_nick has onboard, lesson, modem, line = $story"
echo "ok: /demoerrand"

# The computer tour registers a fresh citizen, puts the computer on his desk, boots it and
# photographs the desktop, its menus and dialogs, then the monitor from the room.
timeout 120 "$game" /demoui || fail "the computer tour ended with status $?"
for f in shot60_bios.bmp shot61_desktop.bmp shot62_start.bmp shot63_context.bmp shot64_run.bmp \
         shot65_runerror.bmp shot66_datetime.bmp shot67_display.bmp shot68_desktop2.bmp shot69_room.bmp; do
  [ -s "$data/$f" ] || fail "the computer tour left no $f"
done
grep -q '^end: ' "$data/demo.log" || fail "the computer tour's demo.log lacks its end"
[ "$(python3 "$here/e2e_colour_share.py" "$data/shot60_bios.bmp")" -lt 5 ] || fail "the BIOS picture is not dark"
[ "$(python3 "$here/e2e_colour_share.py" "$data/shot61_desktop.bmp")" -gt 80 ] || fail "the desktop picture is not the desktop"
echo "ok: /demoui"

# The files tour works in the documents folder: Explorer renames and copies there, Notepad saves
# a text there; nothing is written anywhere else.
timeout 120 "$game" /demofs || fail "the files tour ended with status $?"
for f in shot70_icons.bmp shot71_table.bmp shot72_thumbs.bmp shot73_rename.bmp shot74_paste.bmp \
         shot75_menu.bmp shot76_properties.bmp shot77_notepad.bmp shot78_saveas.bmp shot79_reopened.bmp \
         shot80_find.bmp shot81_refused.bmp shot82_windows.bmp shot83_wallpaper.bmp; do
  [ -s "$data/$f" ] || fail "the files tour left no $f"
done
grep -q '^end: ' "$data/demo.log" || fail "the files tour's demo.log lacks its end"
sites="$work/docs/Dialgrad Veve/Мои сайты"
[ -s "$sites/Тур/дневник.txt" ] || fail "the rename did not reach the disk"
[ -s "$sites/Тур/Копия дневник.txt" ] || fail "the pasted copy is not on the disk"
[ ! -e "$sites/Тур/заметки.txt" ] || fail "the renamed file is still there under its old name"
printf 'Моя первая страничка о модемах.\r\nМодем 56K звонит в Интернет по телефону.' | iconv -f UTF-8 -t CP1251 |
  cmp -s - "$sites/модемы.txt" || fail "Notepad's saved text is not what was typed (CP1251, CR LF)"
[ -z "$(find "$work/docs" -name '*..*' -o -name '.~dg*')" ] || fail "a refused name or a temporary file was left"
echo "ok: /demofs"

# The dial-up tour dials the free provider; the server puts the line up at one of its speeds.
timeout 120 "$game" /demonet || fail "the dial-up tour ended with status $?"
for f in shot90_nomodem.bmp shot91_list.bmp shot92_free.bmp shot93_dialling.bmp shot94_checking.bmp \
         shot95_arriving.bmp shot96_arriving2.bmp shot97_page.bmp shot98_connected.bmp shot99_traymenu.bmp; do
  [ -s "$data/$f" ] || fail "the dial-up tour left no $f"
done
grep -Eq '^line: connected at (9600|12000|14400) bit/s' "$data/demo.log" ||
  fail "the modem did not connect: $(grep '^line: ' "$data/demo.log" || true)"
echo "ok: /demonet"

# The web tour browses the free provider's sites over that line, posts the guest book, downloads and
# installs a program, and is shown the off-line dialog and the page of an unanswered request.
timeout 180 "$game" /demoweb || fail "the web tour ended with status $?"
for f in shot100_portal.bmp shot101_soft.bmp shot102_download.bmp shot103_downloaded.bmp \
         shot104_installed.bmp shot105_guestbook.bmp shot106_typed.bmp shot107_posted.bmp \
         shot108_second.bmp shot109_favourite.bmp shot110_added.bmp shot111_history.bmp \
         shot112_favedit.bmp shot113_offline.bmp shot114_timeout.bmp shot115_measured.bmp \
         shot116_pagemenu.bmp shot117_saved.bmp shot118_options.bmp; do
  [ -s "$data/$f" ] || fail "the web tour left no $f"
done
grep -q '^PAGE http://www.frinet.free/soft.htm ' "$data/weblog.txt" || fail "weblog.txt lacks the programs page"
[ "$(grep -c '^PAGE http://gb.frinet.free/ ' "$data/weblog.txt")" -ge 2 ] || fail "the guest book's form was not posted"
grep -q '^  network .*img/logo.gif' "$data/weblog.txt" || fail "no picture came over the line"
grep -q '^ftpkur=1' "$data/settings.ini" || fail "the downloaded program was not installed"
[ -s "$work/docs/Dialgrad Veve/Картинки/к0.bmp" ] || fail "the page's picture was not saved into Картинки"
ls "$data/Temporary Internet Files"/cache*.htm > /dev/null 2>&1 || fail "no page went to the disk cache"
grep -q '^desk picture with a 20-KB page with ten pictures: ' "$data/demo.log" || fail "demo.log lacks the page's cost"
echo "ok: /demoweb"

# The games tour: Minesweeper in progress, lost, and won with a record kept in settings.ini; then
# Solitaire dealt, a card dragged, its options, and the bouncing cards of a won game.
timeout 120 "$game" /demosel || fail "the games tour ended with status $?"
for f in shot140_mines.bmp shot141_lost.bmp shot142_won.bmp shot143_champions.bmp shot144_deal.bmp \
         shot145_drag.bmp shot146_options.bmp shot147_bounce.bmp; do
  [ -s "$data/$f" ] || fail "the games tour left no $f"
done
python3 - "$data/settings.ini" <<'PY' || fail "the Minesweeper record did not reach settings.ini"
import sys
text = open(sys.argv[1], "rb").read().decode("cp1251")
section = text.split("[mines]", 1)[1].split("\n[", 1)[0]
keys = dict(line.strip().split("=", 1) for line in section.splitlines() if "=" in line)
assert keys["name0"] == "Тур" and int(keys["time0"]) < 999, keys
PY
[ "$(python3 "$here/e2e_colour_share.py" "$data/shot144_deal.bmp" green)" -gt 50 ] || fail "the deal shows no card table"
[ "$(python3 "$here/e2e_colour_share.py" "$data/shot147_bounce.bmp" white)" -gt 40 ] ||
  fail "the won game left no trail of cards"
grep -q "^desk picture with Solitaire's won animation, its trail full: " "$data/demo.log" ||
  fail "demo.log lacks the won animation's cost"
echo "ok: /demosel"

# The publishing tour sends a small site over FTP at the modem's pace, replaces its page, makes and
# deletes a folder, and opens the site in the browser; a scripted second player, on his own line,
# is then served the newer page from the server.
timeout 180 "$game" /demoftp || fail "the publishing tour ended with status $?"
for f in shot120_ftp.bmp shot121_login.bmp shot122_connected.bmp shot123_uploading.bmp \
         shot124_published.bmp shot125_replace.bmp shot126_replaced.bmp shot127_newfolder.bmp \
         shot128_infolder.bmp shot129_delete.bmp shot130_deleted.bmp shot131_site.bmp; do
  [ -s "$data/$f" ] || fail "the publishing tour left no $f"
done
grep -q '^ftp: 226 Готово: передано файлов — 3\.' "$data/demo.log" ||
  fail "the site was not published: $(grep '^ftp: ' "$data/demo.log" || true)"
grep -q '^ftp: 250 RMD /arhiv' "$data/demo.log" || fail "the folder was not deleted"
site=$(python3 - "$work/server.db" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "SELECT nick, path, size FROM site_files JOIN accounts ON accounts.id = site_files.account "
    "ORDER BY path").fetchall()
print(rows[0][0] if rows else "", " ".join("%s:%d" % (path, size) for _, path, size in rows))
PY
)
site_nick=${site%% *}
[ "${site#* }" = "about.htm:53 index.htm:319 zakat.bmp:9270" ] || fail "the server keeps another site: $site"
grep -q "^PAGE http://home.frinet.free/~$site_nick/ " "$data/weblog.txt" || fail "the browser did not open the site"
python3 "$here/e2e_peer.py" visit "$port" "http://home.frinet.free/~$site_nick/" "$work/visit.txt" ||
  fail "the second player could not open the site"
grep -q $'^WPAGE\t1\t.*\t200\t.*Страничка обновлена' "$work/visit.txt" ||
  fail "the second player was not served the newer page: $(head -c 300 "$work/visit.txt")"
echo "ok: /demoftp published the site of $site_nick"

timeout 60 "$game" /audit || fail "the audit ended with status $?"
grep -q '^PATHS checked 2 loops x 2000 samples + passenger routes vs [0-9]* boxes, 0 overlaps$' "$data/audit.txt" ||
  fail "the path check is not clean: $(grep '^PATHS' "$data/audit.txt")"
[ "$(grep -c '^1 ' "$data/audit.txt")" -gt 100 ] || fail "audit.txt lacks the airport's geometry"
echo "ok: /audit"
