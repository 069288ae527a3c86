// crash.txt: written by the fatal-signal handler; its consequences (a safer video mode, the offer
// to send the report) are carried out at the next start from a marker the handler leaves.
#pragma once

#include "platform/platform.h"

#include <string>

struct AppState;

// The report's lines that come from the run's own strings, already in the host's text encoding:
// crash.txt is read outside the game, and the handler cannot convert.
struct CrashStrings {
    char video[512] = "?";       // the renderer line, "?" when there is none yet
    char pixel_format[256] = {}; // the pixel-format line
};
CrashStrings crash_strings(const AppState& app);

// Installs the handler; it reads the stage and the window size from `app`.
void crash_handler_install(const AppState& app);
// Once the data folder is known: where crash.txt and the marker go.
void crash_handler_set_folder(const AppState& app);
// After the pixel-format line or the renderer line of `app` has changed: the handler's copy of them.
void crash_handler_note_video(const AppState& app);
// Formats crash.txt's text (signal-safe: no allocation). Returns its length.
size_t format_crash_report(const AppState& app, const CrashStrings& strings, const plat::CrashFault& fault,
                           char* out, size_t size);
// Start-up, before the settings are read: applies the marker a crash of the previous run left.
void crash_apply_marker(AppState& app);
// Start-up: when a report is waiting, asks whether to send it after the next log-in.
void offer_crash_report(AppState& app);
